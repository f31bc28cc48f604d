/*
 * Converts between UTF-8 bytes and code points, and sorts code points into the classes used for
 * line breaking. decode() records where each code point sits in the source, and its entries cover
 * the input without gaps, malformed bytes included. The class tests are independent of each other,
 * and one character can belong to several.
 */
#include "base/Utf8.h"

namespace qe::utf8 {

std::vector<CodePoint> decode(std::string_view text) {
    std::vector<CodePoint> out;
    // No entry covers less than one byte, so the byte count is enough room.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        std::size_t len = 0;
        char32_t cp = 0;
        // The lead byte gives the length and the top bits. A stray continuation byte (0x80 to
        // 0xBF) or one from 0xF8 up matches no branch and leaves len at 0, which marks it
        // malformed.
        if (b0 < 0x80) {
            len = 1;
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            len = 2;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4;
            cp = b0 & 0x07;
        }
        // The length is checked before any continuation byte is read, so a sequence cut off by the
        // end of the text is rejected without reading past it.
        bool ok = len > 0 && i + len <= text.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            const auto bk = static_cast<unsigned char>(text[i + k]);
            if ((bk & 0xC0) != 0x80) {
                ok = false;
            } else {
                // Each continuation byte adds six bits: E4 B8 AD goes from 0x4 to 0x138 to 0x4E2D.
                cp = (cp << 6) | (bk & 0x3F);
            }
        }
        // Overlong forms and surrogates are as malformed as a cut sequence.
        if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
                   cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) {
            ok = false;
        }
        if (!ok) {
            // Only the lead byte is consumed, so the bytes after it are examined afresh: E4 41
            // gives U+FFFD and then 'A', while the overlong C0 80 gives two U+FFFD.
            out.push_back({0xFFFD, i, 1});
            ++i;
            continue;
        }
        out.push_back({cp, i, len});
        i += len;
    }
    return out;
}

// The size of the value picks one to four bytes, the inverse of decode(): U+00E9 becomes C3 A9,
// U+20AC becomes E2 82 AC, and U+1F600 becomes F0 9F 98 80.
void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The ranges include punctuation such as U+3001, so the two no-break tests still matter for
// characters accepted here. U+3000 is also a space to isSpace(), so the order in which a caller
// asks matters.
bool isCjk(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) ||  // Hangul Jamo
           (cp >= 0x2E80 && cp <= 0x2FDF) ||  // radicals
           (cp >= 0x3000 && cp <= 0x303F) ||  // CJK symbols and punctuation
           (cp >= 0x3040 && cp <= 0x30FF) ||  // kana
           (cp >= 0x3100 && cp <= 0x31FF) ||  // bopomofo, kana extensions
           (cp >= 0x3400 && cp <= 0x4DBF) ||  // extension A
           (cp >= 0x4E00 && cp <= 0x9FFF) ||  // unified ideographs
           (cp >= 0xAC00 && cp <= 0xD7AF) ||  // Hangul syllables
           (cp >= 0xF900 && cp <= 0xFAFF) ||  // compatibility ideographs
           (cp >= 0xFE30 && cp <= 0xFE4F) ||  // compatibility forms
           (cp >= 0xFF00 && cp <= 0xFFEF) ||  // full-width forms
           (cp >= 0x20000 && cp <= 0x3FFFF);  // supplementary ideographs
}

// The curly closing quotes U+201D and U+2019 are listed here and their opening partners in
// isNoBreakAfter(). Straight quotes, which both open and close, are in neither.
bool isNoBreakBefore(char32_t cp) {
    switch (cp) {
        case ',':
        case '.':
        case '!':
        case '?':
        case ';':
        case ':':
        case ')':
        case ']':
        case '}':
        case 0x3001:
        case 0x3002:  // 、。
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF01:
        case 0xFF1F:  // ，．！？
        case 0xFF1B:
        case 0xFF1A:
        case 0xFF09:
        case 0xFF3D:  // ；：）］
        case 0x300B:
        case 0x3009:
        case 0x300D:
        case 0x300F:  // 》〉」』
        case 0x3011:
        case 0x201D:
        case 0x2019:
        case 0x2026:  // 】”’…
            return true;
        default:
            return false;
    }
}

bool isNoBreakAfter(char32_t cp) {
    switch (cp) {
        case '(':
        case '[':
        case '{':
        case 0xFF08:
        case 0xFF3B:
        case 0x300A:
        case 0x3008:  // （［《〈
        case 0x300C:
        case 0x300E:
        case 0x3010:
        case 0x201C:  // 「『【“
        case 0x2018:  // ‘
            return true;
        default:
            return false;
    }
}

// A line break or a no-break space (U+00A0) does not count.
bool isSpace(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}

}  // namespace qe::utf8
