// The speech library's IPA as dictionaries write it: stress marks at the start of their
// syllables, no reduced-vowel or flap symbols.
#include "util/SpellIpa.h"

#include <gtest/gtest.h>

#include "testing/NamedCase.h"

namespace {

// The braces around the name in a row such as {{"no_mark"}, "ðə", "ðə"} fill the base class; the
// two texts follow in declaration order, so swapping these fields would silently swap input and
// expectation.
struct StressCase : qe::NamedCase {
    // A stress mark here stands directly before its vowel, as in "stɹˈiːt".
    const char* synthesized;
    // The mark moves left over the consonants that can open the syllable, so "stɹˈiːt" becomes
    // "ˈstɹiːt". Inside a word it may stop earlier: "æmnˈiːʒə" becomes "æmˈniːʒə", because "mn"
    // opens no syllable.
    const char* shown;
};

class SpellIpaTest : public ::testing::TestWithParam<StressCase> {};

// Symbols are replaced as well as moved: "kˈaɪɾᵻd" becomes "ˈkaɪtɪd", with "t" for the flap and
// "ɪ" for the reduced vowel. Text without a mark, and empty text, must come back unchanged.
TEST_P(SpellIpaTest, WritesItAsDictionariesDo) {
    EXPECT_EQ(spellDictionaryIpa(GetParam().synthesized), GetParam().shown);
}

// The library's own transcriptions, American voice.
INSTANTIATE_TEST_SUITE_P(LibraryOutput, SpellIpaTest,
                         ::testing::Values(StressCase{{"one_consonant_at_the_start"}, "tˈiː", "ˈtiː"},
                                           StressCase{{"vowel_at_the_start"}, "ˈæpəl", "ˈæpəl"},
                                           StressCase{{"cluster_at_the_start"}, "stɹˈiːt", "ˈstɹiːt"},
                                           StressCase{{"affricate_kept_whole"}, "tʃˈiːz", "ˈtʃiːz"},
                                           StressCase{{"one_consonant_inside"}, "ɐbˈaʊt", "ɐˈbaʊt"},
                                           StressCase{{"onset_of_three"}, "ɪkstɹˈiːm", "ɪkˈstɹiːm"},
                                           StressCase{{"onset_of_two"}, "ɛkspˈɛɹɪmənt", "ɛkˈspɛɹɪmənt"},
                                           StressCase{{"no_onset_of_two"}, "æmnˈiːʒə", "æmˈniːʒə"},
                                           StressCase{{"consonant_and_j"}, "ɐdjˈuːs", "ɐˈdjuːs"},
                                           StressCase{{"ng_never_starts"}, "sˈɪŋɚ", "ˈsɪŋɚ"},
                                           StressCase{{"primary_and_secondary"}, "ˌɛnɪmˈɔːɹ", "ˌɛnɪˈmɔːɹ"},
                                           StressCase{{"secondary_late"}, "ɹˈeɪdɪˌoʊ", "ˈɹeɪdɪˌoʊ"},
                                           StressCase{{"two_words"}, "ɡˈʊd bˈaɪ", "ˈɡʊd ˈbaɪ"},
                                           StressCase{{"reduced_vowel_and_flap"}, "kˈaɪɾᵻd", "ˈkaɪtɪd"},
                                           StressCase{{"no_mark"}, "ðə", "ðə"},
                                           StressCase{{"empty"}, "", ""}),
                         qe::CaseName{});

}  // namespace
