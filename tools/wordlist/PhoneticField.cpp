#include "PhoneticField.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ContentReview.h"
#include "util/SpellIpa.h"

namespace wordlist {

namespace {

// ---- UTF-8 in and out ------------------------------------------------------------------------

// Code points of `text`; a malformed byte becomes U+FFFD, which no check accepts.
std::u32string decode(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        if (length == 0 || i + length > text.size()) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = ok && (next >> 6) == 2;
            code = (code << 6) | (next & 0x3F);
        }
        out += ok ? code : U'\uFFFD';
        i += ok ? length : 1;
    }
    return out;
}

std::string encode(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void replaceAll(std::u32string& text, std::u32string_view from, std::u32string_view to) {
    for (size_t at = text.find(from); at != std::u32string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// ---- the symbols -------------------------------------------------------------------------------

constexpr char32_t kPrimary = U'ˈ';
constexpr char32_t kSecondary = U'ˌ';
constexpr char32_t kLong = U'ː';

// The vowel letters of British English transcriptions, the synthesizer's ɐ included.
bool isVowel(char32_t c) {
    return std::u32string_view(U"aeiouæɑɒɔəɜɛɪʊʌɐ").find(c) != std::u32string_view::npos;
}

// Every symbol a shown transcription may hold.
bool isShownSymbol(char32_t c) {
    return isVowel(c) ||
           std::u32string_view(U"bdfhjklmnprstvwzðŋɡʃʒθˈˌː").find(c) != std::u32string_view::npos;
}

bool isConsonant(char32_t c) {
    return !isVowel(c) && c != kPrimary && c != kSecondary && c != kLong;
}

// Whether `text` holds an l, n or m that is a syllable of its own: after a consonant and before
// another or at the end ("ˈteibl", "ˈsevnθ").
bool hasSyllabicConsonant(std::u32string_view text) {
    for (size_t i = 1; i < text.size(); ++i) {
        const bool syllabic = (text[i] == U'l' || text[i] == U'n' || text[i] == U'm') &&
                              isConsonant(text[i - 1]) && (i + 1 == text.size() || isConsonant(text[i + 1]));
        if (syllabic)
            return true;
    }
    return false;
}

// Whether two vowel letters stand side by side ("ˈæktʃuəl"), which may be two syllables.
bool hasVowelPair(std::u32string_view text) {
    for (size_t i = 1; i < text.size(); ++i) {
        if (isVowel(text[i - 1]) && isVowel(text[i]))
            return true;
    }
    return false;
}

// Whether two syllables meet with no consonant between, parted by a length or stress mark only
// ("ˈaktʃuːəl", "ɹˈeɪdɪˌəʊ"): the synthesizer's way of writing what the dictionary may write
// as two vowel letters side by side.
bool hasSyllablesMeeting(std::u32string_view text) {
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        if (!isVowel(text[i]))
            continue;
        size_t next = i + 1;
        while (next < text.size() &&
               (text[next] == kLong || text[next] == kPrimary || text[next] == kSecondary))
            ++next;
        if (next > i + 1 && next < text.size() && isVowel(text[next]))
            return true;
    }
    return false;
}

// Syllables, as runs of vowel letters; a vowel after a length mark starts a new one ("iːə").
int vowelGroups(std::u32string_view text) {
    int groups = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isVowel(text[i]) && (i == 0 || !isVowel(text[i - 1])))
            ++groups;
    }
    return groups;
}

// The field's loose spellings of IPA symbols, one code point for another.
char32_t properSymbol(char32_t c) {
    switch (c) {
        case U'\'':
        case U'ˊ':
            return kPrimary;
        case U':':
            return kLong;
        case U'ә':  // Cyrillic schwa
            return U'ə';
        case U'g':
        case U'^':
            return U'ɡ';
        case U'є':  // Cyrillic ie
        case U'ε':  // Greek epsilon
            return U'ɛ';
        case U'ɚ':  // an American r-coloured schwa in a British field
            return U'ə';
        case U'\u00A0':
        case U'\t':
            return U' ';
        case U'（':
            return U'(';
        case U'）':
            return U')';
        default:
            return c;
    }
}

// The first variant of `text`, which holds proper symbols: variants are parted by ";", by a
// blank, by a comma before a blank, a stress or a "-", and by a dot before a blank or between
// two stressed variants. A dot that may also be a stress mark ("bæθ.bɑːθ", "ˈɛə.fɛə") is
// refused. A comma or dot at the start, or a comma inside a variant, marks secondary stress.
bool firstVariant(std::u32string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const char32_t next = i + 1 < text.size() ? text[i + 1] : U'\0';
        if (c == U';' || c == U' ')
            break;
        if ((c == U',' || c == U'.') && i == 0) {
            out += kSecondary;
            continue;
        }
        if (c == U',') {
            if (next == U' ' || next == kPrimary || next == U'-')
                break;
            out += kSecondary;
            continue;
        }
        if (c == U'.') {
            const bool stressedBoth = out.find(kPrimary) != std::u32string::npos &&
                                      text.find(kPrimary, i + 1) != std::u32string::npos;
            if (next == U' ' || stressedBoth)
                break;
            return false;
        }
        out += c;
    }
    text = std::move(out);
    return true;
}

}  // namespace

const char* refusalName(PhoneticRefusal refusal) {
    switch (refusal) {
        case PhoneticRefusal::None:
            return "accepted";
        case PhoneticRefusal::Empty:
            return "empty";
        case PhoneticRefusal::Variants:
            return "ambiguous variants";
        case PhoneticRefusal::Partial:
            return "a part of the word only";
        case PhoneticRefusal::Symbols:
            return "not IPA";
        case PhoneticRefusal::Stress:
            return "misplaced stress";
        case PhoneticRefusal::NoVowel:
            return "no vowel";
        case PhoneticRefusal::Disagrees:
            return "sounds unlike the word";
    }
    return "?";
}

PhoneticResult normalizePhonetic(std::string_view field) {
    auto refuse = [](PhoneticRefusal why) { return PhoneticResult{{}, why}; };
    std::u32string text = decode(field);
    // A run of backslashes is what is left of a damaged ɜ.
    std::u32string cleaned;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U'\\') {
            cleaned += properSymbol(text[i]);
        } else if (i == 0 || text[i - 1] != U'\\') {
            cleaned += U'ɜ';
        }
    }
    text = std::move(cleaned);
    const size_t first = text.find_first_not_of(U' ');
    if (first == std::u32string::npos)
        return refuse(PhoneticRefusal::Empty);
    text = text.substr(first, text.find_last_not_of(U' ') - first + 1);
    // Some fields come wrapped as "/.../" or "[...]".
    if (text.size() >= 2 && (text.front() == U'/' || text.front() == U'['))
        text.erase(0, 1);
    if (!text.empty() && (text.back() == U'/' || text.back() == U']'))
        text.pop_back();
    const std::u32string variants = text;
    if (!firstVariant(text))
        return refuse(PhoneticRefusal::Variants);
    // The British standard's a of "dance" where the field gives it as a later variant
    // ("dæns. dɑːns"); the northern æ comes first in many fields.
    for (size_t at = text.find(U'æ'); at != std::u32string::npos; at = text.find(U'æ', at + 1)) {
        std::u32string southern = text;
        southern.replace(at, 1, U"ɑː");
        if (variants.find(southern, text.size()) != std::u32string::npos) {
            text = std::move(southern);
            break;
        }
    }
    if (text.find(U'-') != std::u32string::npos)
        return refuse(PhoneticRefusal::Partial);
    // Optional sounds: a linking r and the h of "wh" go, the rest stays ("ˈæd(ə)l" -> ˈædəl).
    replaceAll(text, U"(r)", U"");
    replaceAll(text, U"(h)", U"");
    text.erase(std::remove_if(text.begin(), text.end(), [](char32_t c) { return c == U'(' || c == U')'; }),
               text.end());
    // A damaged ʊ reads as j where no vowel follows it, and always after ə (ˈbjldɒɡ, ˈtəjiŋ).
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U'j')
            continue;
        const bool vowelNext = i + 1 < text.size() && isVowel(text[i + 1]);
        if (!vowelNext || (i > 0 && text[i - 1] == U'ə'))
            text[i] = U'ʊ';
    }
    replaceAll(text, U"hw", U"w");
    replaceAll(text, U"əː", U"ɜː");
    replaceAll(text, U"ɒː", U"ɔː");
    if (text.empty() || !std::all_of(text.begin(), text.end(), isShownSymbol))
        return refuse(PhoneticRefusal::Symbols);
    // Two primary stresses are the older way of writing an even stress: the first is secondary.
    const auto primaries = std::count(text.begin(), text.end(), kPrimary);
    if (primaries > 2)
        return refuse(PhoneticRefusal::Stress);
    if (primaries == 2)
        text[text.find(kPrimary)] = kSecondary;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool mark = text[i] == kPrimary || text[i] == kSecondary;
        const char32_t next = i + 1 < text.size() ? text[i + 1] : U'\0';
        if (mark && (next == U'\0' || next == kPrimary || next == kSecondary || next == kLong))
            return refuse(PhoneticRefusal::Stress);
        if (text[i] == kLong && (i == 0 || !isVowel(text[i - 1])))
            return refuse(PhoneticRefusal::Symbols);
    }
    if (std::none_of(text.begin(), text.end(), isVowel))
        return refuse(PhoneticRefusal::NoVowel);
    return {encode(text), PhoneticRefusal::None};
}

namespace {

// Whether the vowel at `at` is in a stressed syllable: a stress mark stands before it with no
// vowel between, or the transcription has no primary mark at all and it is the first vowel.
bool inStressedSyllable(std::u32string_view text, size_t at) {
    for (size_t i = at; i-- > 0;) {
        if (text[i] == kPrimary || text[i] == kSecondary)
            return true;
        if (isVowel(text[i]))
            return false;
    }
    return text.find(kPrimary) == std::u32string_view::npos;
}

// Whether `word` is spelt as a form whose last i is the weak final i of "happy" ("cities",
// "sullied", "valleys", "taxis").
bool endsInWeakI(std::string_view word) {
    for (const std::string_view ending : {"ies", "ied", "ys", "yed", "eys", "is"}) {
        if (word.size() > ending.size() && word.substr(word.size() - ending.size()) == ending)
            return true;
    }
    return false;
}

}  // namespace

std::string modernNotation(std::string_view ipa, std::string_view word) {
    std::u32string text = decode(ipa);
    // Diphthongs first, so that their second letter is not taken for a short vowel; ɒi is the
    // dictionary's slip for ɔi ("bɒi").
    for (const auto& [from, to] : {std::pair<std::u32string_view, std::u32string_view>{U"ei", U"eɪ"},
                                   {U"ai", U"aɪ"},
                                   {U"au", U"aʊ"},
                                   {U"əu", U"əʊ"},
                                   {U"ɔi", U"ɔɪ"},
                                   {U"ɒi", U"ɔɪ"},
                                   {U"ɛə", U"eə"}})
        replaceAll(text, from, to);
    std::u32string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const char32_t next = i + 1 < text.size() ? text[i + 1] : U'\0';
        const bool vowelNext = isVowel(next);
        if (c == U'i' && next != kLong) {
            // The weak i of "happy" stays at the end and before a vowel, save in a stressed
            // syllable before ə, where it is the diphthong of "here".
            const bool diphthong = next == U'ə' && inStressedSyllable(text, i);
            const bool beforeEnding =
                i + 2 == text.size() && (next == U'z' || next == U'd' || next == U's') && endsInWeakI(word);
            const bool weak = next == U'\0' || (vowelNext && !diphthong) || beforeEnding;
            out += weak ? U'i' : U'ɪ';
        } else if (c == U'u' && next != kLong) {
            // Before a vowel the u of "actual" stays, save the diphthong of "tour", and so does
            // the weak u that ends a syllable before a stressed one ("huˈrei", "juˈnaitid").
            const bool diphthong = next == U'ə' && inStressedSyllable(text, i);
            const bool weak =
                (vowelNext && !diphthong) || next == U'\0' || next == kPrimary || next == kSecondary;
            out += weak ? U'u' : U'ʊ';
        } else if (c == U'ɔ' && next != kLong && next != U'ɪ') {
            out += U'ɒ';
        } else if (c == U'ɛ') {
            out += U'e';
        } else {
            out += c;
        }
    }
    return encode(out);
}

namespace {

// The consonant units of English onsets of two and three sounds (tʃ and dʒ are one unit).
bool legalOnset(const std::vector<std::u32string>& units) {
    if (units.size() <= 1)
        return units.empty() || units.front() != U"ŋ";
    static const std::u32string_view kOnsets[] = {
        U"pl", U"pr", U"pj",  U"bl",  U"br",  U"bj",  U"tr",  U"tw",  U"tj",  U"dr",  U"dw", U"dj", U"kl",
        U"kr", U"kw", U"kj",  U"ɡl",  U"ɡr",  U"ɡw",  U"ɡj",  U"fl",  U"fr",  U"fj",  U"θr", U"θw", U"ʃr",
        U"sp", U"st", U"sk",  U"sm",  U"sn",  U"sl",  U"sw",  U"sf",  U"sj",  U"mj",  U"nj", U"lj", U"hj",
        U"vj", U"zj", U"spl", U"spr", U"spj", U"str", U"stj", U"skr", U"skw", U"skj", U"skl"};
    std::u32string joined;
    for (const std::u32string& unit : units) {
        if (unit.size() > 1)
            return false;  // an affricate starts no cluster
        joined += unit;
    }
    return std::find(std::begin(kOnsets), std::end(kOnsets), joined) != std::end(kOnsets);
}

// The consonant unit that ends just before `end` (tʃ, dʒ or one symbol); empty when none does.
std::u32string unitBefore(std::u32string_view text, size_t end) {
    if (end == 0 || !isConsonant(text[end - 1]))
        return {};
    if (end >= 2 && ((text[end - 2] == U't' && text[end - 1] == U'ʃ') ||
                     (text[end - 2] == U'd' && text[end - 1] == U'ʒ')))
        return std::u32string(text.substr(end - 2, 2));
    return std::u32string(1, text[end - 1]);
}

// Syllables: runs of vowels, and an l, n or m after an obstruent and before another consonant
// or the end ("ˈteɪbl", "ˈlaɪvn"; not the m of "fɪlmz" or the n of "kɪln").
int syllables(std::u32string_view text) {
    int count = vowelGroups(text);
    for (size_t i = 1; i < text.size(); ++i) {
        const bool afterObstruent =
            isConsonant(text[i - 1]) &&
            std::u32string_view(U"lmnrŋjw").find(text[i - 1]) == std::u32string_view::npos;
        if ((text[i] == U'l' || text[i] == U'n' || text[i] == U'm') && afterObstruent &&
            (i + 1 == text.size() || isConsonant(text[i + 1])))
            ++count;
    }
    return count;
}

}  // namespace

std::string stressAtSyllableStart(std::string_view ipa) {
    std::u32string text = decode(ipa);
    if (syllables(text) <= 1) {
        std::erase_if(text, [](char32_t c) { return c == kPrimary || c == kSecondary; });
        return encode(text);
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != kPrimary && text[i] != kSecondary)
            continue;
        std::vector<std::u32string> onset;
        for (size_t j = i + 1; j < text.size() && isConsonant(text[j]); ++j)
            onset.emplace_back(1, text[j]);
        // Over the consonants before the mark when they start the word (bˈluːd): inside a word
        // they may end a prefix the mark follows on purpose (ʌnˈjuːʒuəl, mɪsˈtriːt).
        size_t to = i;
        while (to > 0 && isConsonant(text[to - 1]))
            --to;
        const bool wordStart = to == 0 || text[to - 1] == kPrimary || text[to - 1] == kSecondary;
        std::vector<std::u32string> before;
        for (size_t at = i; at > to;) {
            std::u32string unit = unitBefore(text, at);
            at -= unit.size();
            before.insert(before.begin(), std::move(unit));
        }
        before.insert(before.end(), onset.begin(), onset.end());
        if (wordStart && to < i && legalOnset(before)) {
            const char32_t mark = text[i];
            text.erase(i, 1);
            text.insert(to, 1, mark);
        }
    }
    return encode(text);
}

std::string fromSynthesized(std::string_view synthesized, std::string_view word) {
    const std::u32string text = decode(spellDictionaryIpa(synthesized));
    std::u32string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const char32_t next = i + 1 < text.size() ? text[i + 1] : U'\0';
        if (c == U'a' && next != U'ɪ' && next != U'ʊ' && next != kLong)
            out += U'æ';
        else if (c == U'ɛ')
            out += U'e';
        else if (c == U'ɐ')
            out += U'ə';
        else if (c == U'ɹ')
            out += U'r';
        else if (c == U'ɡ' || c == U'g')
            out += U'ɡ';
        else
            out += c;
    }
    // The library writes the diphthong of "years" iə, as the dictionary's older notation does.
    const std::string ipa = stressAtSyllableStart(modernNotation(encode(out), word));
    // What the list cannot show as it is (an x, two primary stresses) is left to the
    // synthesizer at run time.
    if (normalizePhonetic(ipa).ipa != ipa)
        return {};
    return ipa;
}

namespace {

// A vowel of a transcription folded to what two right British transcriptions agree on: length
// goes, the synthesizer's and the dictionary's letters for one vowel meet, and the diphthongs
// are one unit each. Reduced vowels are told apart so the comparison can let them pass.
enum class VowelClass { Reduced, Strut, I, E, A, Ah, O, Or, U, Er, Ei, Ai, Oi, Ou, Au, Ia, Ea, Ua };

struct Nucleus {
    VowelClass vowel;
    bool stressed;
};

std::vector<Nucleus> nuclei(std::u32string_view text) {
    static const std::pair<std::u32string_view, VowelClass> kUnits[] = {
        {U"aɪə", VowelClass::Ai},    {U"aʊə", VowelClass::Au},    {U"eɪ", VowelClass::Ei},
        {U"ei", VowelClass::Ei},     {U"aɪ", VowelClass::Ai},     {U"ai", VowelClass::Ai},
        {U"ɔɪ", VowelClass::Oi},     {U"ɔi", VowelClass::Oi},     {U"əʊ", VowelClass::Ou},
        {U"əu", VowelClass::Ou},     {U"oʊ", VowelClass::Ou},     {U"aʊ", VowelClass::Au},
        {U"au", VowelClass::Au},     {U"ɪə", VowelClass::Ia},     {U"iə", VowelClass::Ia},
        {U"eə", VowelClass::Ea},     {U"ɛə", VowelClass::Ea},     {U"ʊə", VowelClass::Ua},
        {U"uə", VowelClass::Ua},     {U"ɜ", VowelClass::Er},      {U"ə", VowelClass::Reduced},
        {U"ɐ", VowelClass::Reduced}, {U"ᵻ", VowelClass::Reduced}, {U"ʌ", VowelClass::Strut},
        {U"i", VowelClass::I},       {U"ɪ", VowelClass::I},       {U"e", VowelClass::E},
        {U"ɛ", VowelClass::E},       {U"æ", VowelClass::A},       {U"a", VowelClass::A},
        {U"ɑ", VowelClass::Ah},      {U"ɒ", VowelClass::O},       {U"o", VowelClass::O},
        {U"ɔ", VowelClass::O},       {U"ʊ", VowelClass::U},       {U"u", VowelClass::U}};
    std::vector<Nucleus> out;
    bool stressed = text.find(kPrimary) == std::u32string_view::npos;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == kPrimary || text[i] == kSecondary) {
            stressed = true;
            ++i;
            continue;
        }
        bool matched = false;
        for (const auto& [unit, vowel] : kUnits) {
            if (text.substr(i, unit.size()) != unit)
                continue;
            // The ə of "radio" and "curio" starts the əʊ after it.
            const size_t end = i + unit.size();
            if (unit.size() == 2 && unit.back() == U'ə' && end < text.size() &&
                (text[end] == U'ʊ' || text[end] == U'u'))
                continue;
            i += unit.size();
            const bool isLong = i < text.size() && text[i] == kLong;
            i += isLong ? 1 : 0;
            // The long ɔ is a vowel of its own; a long ɛ is the synthesizer's eə.
            VowelClass folded = vowel;
            if (isLong && vowel == VowelClass::O)
                folded = VowelClass::Or;
            if (isLong && vowel == VowelClass::E)
                folded = VowelClass::Ea;
            out.push_back({folded, stressed});
            stressed = false;
            matched = true;
            break;
        }
        if (!matched) {
            if (isVowel(text[i]))
                stressed = false;
            ++i;
        }
    }
    return out;
}

bool sameVowel(const Nucleus& ours, const Nucleus& theirs) {
    if (ours.vowel == theirs.vowel)
        return true;
    auto either = [&](VowelClass a, VowelClass b) {
        return (ours.vowel == a && theirs.vowel == b) || (ours.vowel == b && theirs.vowel == a);
    };
    // Right British readings that differ: the vowel of "poor" and "pure", of "staff" and "bask"
    // (long in the south, short in the north), of "salt" and "cloth", of "bulwark" and "brusque",
    // and ʌ, ə, ɪ, i where one of the two reduces an unstressed syllable.
    if (either(VowelClass::Ua, VowelClass::Or) || either(VowelClass::Ua, VowelClass::U) ||
        either(VowelClass::A, VowelClass::Ah) || either(VowelClass::O, VowelClass::Or) ||
        either(VowelClass::Strut, VowelClass::U) || either(VowelClass::Strut, VowelClass::Reduced))
        return true;
    auto weak = [](VowelClass v) {
        return v == VowelClass::Reduced || v == VowelClass::I || v == VowelClass::Strut;
    };
    const bool reduced = weak(ours.vowel) || weak(theirs.vowel);
    return reduced && !(ours.stressed && theirs.stressed);
}

}  // namespace

namespace {

std::u32string consonantSkeleton(std::u32string text) {
    replaceAll(text, U"ɹ", U"r");
    replaceAll(text, U"g", U"ɡ");
    replaceAll(text, U"tʃ", U"t");
    replaceAll(text, U"dʒ", U"d");
    std::u32string out;
    for (char32_t c : text) {
        if (std::u32string_view(U"pbtdkɡfvθðszʃʒmnŋlw").find(c) == std::u32string_view::npos)
            continue;
        c = c == U'z' ? U's' : c == U'ʒ' ? U'ʃ' : c == U'ŋ' ? U'n' : c;
        if (out.empty() || out.back() != c)
            out += c;
    }
    return out;
}

}  // namespace

bool agreesWithSynthesized(std::string_view ipa, std::string_view synthesized) {
    const std::u32string ours = decode(ipa);
    const std::u32string theirs = decode(synthesized);
    if (consonantSkeleton(ours) != consonantSkeleton(theirs))
        return false;
    // Vowel by vowel where both have as many; where a syllabic consonant or two vowels side by
    // side make the counts differ, the consonants alone decide.
    const std::vector<Nucleus> ourVowels = nuclei(ours);
    const std::vector<Nucleus> theirVowels = nuclei(theirs);
    if (ourVowels.size() == theirVowels.size() &&
        !std::equal(ourVowels.begin(), ourVowels.end(), theirVowels.begin(), sameVowel))
        return false;
    const int difference = vowelGroups(ours) - vowelGroups(theirs);
    if (difference == 0)
        return true;
    return difference == -1 &&
           (hasSyllabicConsonant(ours) || (hasVowelPair(ours) && hasSyllablesMeeting(theirs)));
}

PhoneticResult checkedAgainstSynthesized(PhoneticResult result, std::string_view synthesized) {
    if (result.refusal != PhoneticRefusal::None)
        return result;
    if (!agreesWithSynthesized(result.ipa, synthesized))
        return {{}, PhoneticRefusal::Disagrees};
    const std::u32string ours = decode(result.ipa);
    if (ours.find(kPrimary) != std::u32string::npos || vowelGroups(ours) < 2)
        return result;
    const std::u32string theirs = decode(synthesized);
    const size_t stress = theirs.find(kPrimary);
    const auto firstVowel = std::find_if(theirs.begin(), theirs.end(), isVowel) - theirs.begin();
    if (stress == std::u32string::npos || static_cast<std::ptrdiff_t>(stress) > firstVowel)
        return {{}, PhoneticRefusal::Stress};
    // A lone secondary mark at the start stands where the primary one belongs.
    result.ipa = encode(ours.front() == kSecondary ? kPrimary + ours.substr(1) : kPrimary + ours);
    return result;
}

namespace {

// Empty when every reviewed line holds IPA as it is shown, else what is wrong with the first
// that does not.
std::string checkReviewed(const ReviewedPhonetics& lines) {
    for (const auto& [word, ipa] : lines) {
        const PhoneticResult checked = normalizePhonetic(ipa);
        if (checked.ipa != ipa)
            return word + ": \"" + ipa + "\" is not IPA as it is shown (" + refusalName(checked.refusal) +
                   ")";
        if (const std::string modern = modernNotation(ipa, word); modern != ipa)
            return word + ": \"" + ipa + "\" is in the older notation (\"" + modern + "\")";
        if (const std::string placed = stressAtSyllableStart(ipa); placed != ipa)
            return word + ": \"" + ipa + "\" has a stress mark inside its syllable (\"" + placed + "\")";
    }
    return {};
}

}  // namespace

bool parseReviewedPhonetics(std::string_view text, ReviewedPhonetics& out, std::string& error) {
    ReviewedPhonetics lines;
    if (!parseFirstSenses(text, lines, error))
        return false;
    error = checkReviewed(lines);
    if (!error.empty())
        return false;
    out = std::move(lines);
    return true;
}

bool readReviewedPhonetics(const std::string& path, ReviewedPhonetics& out, std::FILE* err) {
    ReviewedPhonetics lines;
    if (!readFirstSenses(path, lines, err))
        return false;
    if (const std::string error = checkReviewed(lines); !error.empty()) {
        std::fprintf(err, "%s, %s\n", path.c_str(), error.c_str());
        return false;
    }
    out = std::move(lines);
    return true;
}

}  // namespace wordlist
