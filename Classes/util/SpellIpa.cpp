/*
 * Moves stress marks in an IPA text by cutting it into sounds, shifting each mark left within that
 * list and joining the list again. sounds also makes the letter replacements, so the later steps
 * see the final spelling. For each mark, spellDictionaryIpa collects the consonants before it with
 * isConsonant and lets isOnset decide how many belong to the stressed syllable. The pieces are
 * views into the input or into literals, so the input must outlive the list.
 */
#include "util/SpellIpa.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr std::string_view kPrimary = "ˈ";
constexpr std::string_view kSecondary = "ˌ";

// The text as its sounds: one code point each, with the affricates tʃ and dʒ kept whole.
std::vector<std::string_view> sounds(std::string_view text) {
    std::vector<std::string_view> out;
    for (size_t i = 0; i < text.size();) {
        size_t end = i + 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so end stops at the next
        // character's first byte.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        const std::string_view sound = text.substr(i, end - i);
        const bool affricate =
            !out.empty() && ((out.back() == "t" && sound == "ʃ") || (out.back() == "d" && sound == "ʒ"));
        if (affricate) {
            // The view is widened one byte to the left to take in the t or d. Kept whole, tʃ
            // counts as one consonant; as two sounds, "ətʃˈiːv" would get its mark between t and
            // ʃ, because that pair is no listed onset.
            out.back() = text.substr(i - 1, end - i + 1);
        } else if (sound == "ᵻ") {
            out.push_back("ɪ");
        } else if (sound == "ɾ") {
            out.push_back("t");
        } else {
            out.push_back(sound);
        }
        i = end;
    }
    return out;
}

bool isConsonant(std::string_view sound) {
    static constexpr std::array<std::string_view, 27> kConsonants = {
        "p", "b", "t", "d", "k", "ɡ", "g", "f", "v", "θ", "ð",  "s",  "z", "ʃ",
        "ʒ", "h", "m", "n", "ŋ", "l", "r", "ɹ", "w", "j", "tʃ", "dʒ", "ʔ"};
    return std::find(kConsonants.begin(), kConsonants.end(), sound) != kConsonants.end();
}

bool isLiquidOrGlide(std::string_view sound) {
    return sound == "r" || sound == "ɹ" || sound == "l" || sound == "w" || sound == "j";
}

// Whether an English syllable can begin with `onset` (one to three consonants).
bool isOnset(const std::vector<std::string_view>& onset) {
    if (onset.size() == 1)
        return onset[0] != "ŋ" && onset[0] != "ʔ";
    if (onset.size() == 2) {
        const std::string_view first = onset[0];
        const std::string_view second = onset[1];
        if (first == "s")
            return second == "p" || second == "t" || second == "k" || second == "m" || second == "n" ||
                   second == "l" || second == "w" || second == "f" || second == "j";
        if (second == "j")
            return first != "ŋ" && first != "w" && first != "j" && !isLiquidOrGlide(first);
        if (second == "r" || second == "ɹ")
            return first == "p" || first == "b" || first == "t" || first == "d" || first == "k" ||
                   first == "ɡ" || first == "g" || first == "f" || first == "θ" || first == "ʃ";
        if (second == "l")
            return first == "p" || first == "b" || first == "k" || first == "ɡ" || first == "g" ||
                   first == "f";
        if (second == "w")
            return first == "t" || first == "d" || first == "k" || first == "ɡ" || first == "g" ||
                   first == "θ";
        return false;
    }
    // With three consonants only s, then p, t or k, then a liquid or glide passes; longer runs are
    // refused.
    return onset.size() == 3 && onset[0] == "s" && (onset[1] == "p" || onset[1] == "t" || onset[1] == "k") &&
           isLiquidOrGlide(onset[2]);
}

}  // namespace

std::string spellDictionaryIpa(std::string_view ipa) {
    std::vector<std::string_view> text = sounds(ipa);
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != kPrimary && text[at] != kSecondary)
            continue;
        // Walks back over the unbroken run of consonants before the mark; a vowel, a space or
        // another mark ends it.
        size_t first = at;
        while (first > 0 && isConsonant(text[first - 1]))
            --first;
        const bool wordStart = first == 0 || text[first - 1] == " ";
        size_t start = at;
        if (wordStart) {
            start = first;
        } else {
            // Tries the longest run first and drops consonants from the left until one fits. In
            // "ɪkstɹˈiːm" the run k s t ɹ fails and s t ɹ passes, so the mark lands after k. If
            // nothing fits, as with a lone ŋ, start stays at the mark's old place.
            for (size_t from = first; from < at; ++from) {
                if (isOnset({text.begin() + static_cast<long>(from), text.begin() + static_cast<long>(at)})) {
                    start = from;
                    break;
                }
            }
        }
        const std::string_view mark = text[at];
        text.erase(text.begin() + static_cast<long>(at));
        // start is never beyond at, so erasing first does not shift it. The list keeps its length
        // and what followed the mark keeps its index, so the loop neither skips a sound nor meets
        // this mark again.
        text.insert(text.begin() + static_cast<long>(start), mark);
    }
    std::string out;
    for (const std::string_view sound : text)
        out += sound;
    return out;
}
