// The dictionary's phonetic field as the IPA the result pages show, from real entries.
#include <gtest/gtest.h>

#include <string>

#include "PhoneticField.h"
#include "testing/NamedCase.h"

namespace wordlist {
namespace {

struct FieldCase : qe::NamedCase {
    const char* field;
    const char* ipa;  // empty: refused
    PhoneticRefusal refusal = PhoneticRefusal::None;
};

class PhoneticFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(PhoneticFieldTest, NormalizesOrRefuses) {
    const FieldCase& c = GetParam();
    const PhoneticResult result = normalizePhonetic(c.field);
    EXPECT_EQ(result.ipa, c.ipa) << c.field;
    EXPECT_EQ(result.refusal, c.refusal) << c.field << ": " << refusalName(result.refusal);
}

INSTANTIATE_TEST_SUITE_P(
    RealEntries, PhoneticFieldTest,
    ::testing::Values(
        // Stress, length, the Cyrillic schwa and the ASCII g.
        FieldCase{{"apple"}, "'æpl", "ˈæpl"}, FieldCase{{"tea"}, "ti:", "tiː"},
        FieldCase{{"picture"}, "'piktʃә", "ˈpiktʃə"}, FieldCase{{"agonise"}, "'ægәnaiz", "ˈæɡənaiz"},
        FieldCase{{"already_ipa"}, "əˈbeɪsiz", "əˈbeɪsiz"},
        FieldCase{{"acute_stress"}, "ˊbeibisæt", "ˈbeibisæt"},
        // Damaged characters: ^ for ɡ, backslashes for ɜ, j for ʊ, Cyrillic and Greek e for ɛ.
        FieldCase{{"caret_g"}, "'bæklɔ^", "ˈbæklɔɡ"},
        FieldCase{{"backslash_er"}, "'k\\\\\\\\:siŋ", "ˈkɜːsiŋ"},
        FieldCase{{"j_for_u_before_consonant"}, "'bjldɔ^", "ˈbʊldɔɡ"},
        FieldCase{{"j_for_u_after_schwa"}, "'tәjiŋ", "ˈtəʊiŋ"},
        FieldCase{{"j_kept_before_vowel"}, "'ju:njәn", "ˈjuːnjən"},
        FieldCase{{"cyrillic_ie"}, "'єәlain", "ˈɛəlain"}, FieldCase{{"greek_epsilon"}, "'kεәriŋ", "ˈkɛəriŋ"},
        // The older notation of ɜː, ɔː and of the w of "wh".
        FieldCase{{"schwa_long"}, "'vә:ʒәn", "ˈvɜːʒən"}, FieldCase{{"short_o_long"}, "bɒ:k", "bɔːk"},
        FieldCase{{"wh"}, "hwi:l", "wiːl"}, FieldCase{{"wh_inside"}, "'nәuhwєә", "ˈnəuwɛə"},
        // Variants: the first one.
        FieldCase{{"semicolon"}, "əb'dʒʊə; əb'dʒɔː", "əbˈdʒʊə"},
        FieldCase{{"comma_blank"}, "'ælaiz, ә'laiz", "ˈælaiz"}, FieldCase{{"dot_blank"}, "kæk. kɒk", "kæk"},
        // The British standard's a of "dance" wins where a later variant gives it.
        FieldCase{{"bath_vowel_variant"}, "dæns. dɑ:ns", "dɑːns"},
        FieldCase{{"bath_vowel_stressed"}, "'kæsl. 'kɑ:sl", "ˈkɑːsl"},
        FieldCase{{"bath_vowel_no_variant"}, "græs", "ɡræs"},
        FieldCase{{"dot_between_stressed"}, "ә'bju:s.ә'bju:z", "əˈbjuːs"},
        FieldCase{{"comma_before_stress"}, "'diŋ^i,'diŋi", "ˈdiŋɡi"},
        // Secondary stress written as a comma or a leading dot; two primaries are an even stress.
        FieldCase{{"leading_dot"}, ".æmpju'ti:", "ˌæmpjuˈtiː"},
        FieldCase{{"inner_comma"}, "'kʌt,aʊt", "ˈkʌtˌaʊt"},
        FieldCase{{"two_primaries"}, "'siks'ti:n", "ˌsiksˈtiːn"},
        // Optional sounds.
        FieldCase{{"linking_r"}, "ә'dæptә(r)", "əˈdæptə"}, FieldCase{{"optional_schwa"}, "'æd(ə)l", "ˈædəl"},
        FieldCase{{"optional_length"}, "'ʌn'ri(:)әl", "ˌʌnˈriːəl"},
        FieldCase{{"fullwidth_brackets"}, "fi（:）ls", "fiːls"},
        // Wrapping and blanks.
        FieldCase{{"slashes"}, "/fɜːtl/", "fɜːtl"},
        FieldCase{{"square_bracket_left_open"}, "['dʒi^iŋ", "ˈdʒiɡiŋ"},
        FieldCase{{"no_break_space"}, "\u00a0'glʌmli", "ˈɡlʌmli"},
        // Refused.
        FieldCase{{"empty"}, "", "", PhoneticRefusal::Empty},
        FieldCase{{"blank"}, "  ", "", PhoneticRefusal::Empty},
        FieldCase{{"dot_of_two_readings"}, "bæθ.bɑ:θ", "", PhoneticRefusal::Variants},
        FieldCase{{"dot_or_stress"}, "'εә.fεә", "", PhoneticRefusal::Variants},
        FieldCase{{"partial"}, "-lә(r)", "", PhoneticRefusal::Partial},
        FieldCase{{"other_scripts"}, "强dʌθ. 弱dәθ", "", PhoneticRefusal::Symbols},
        FieldCase{{"question_marks"}, "f?әd", "", PhoneticRefusal::Symbols},
        FieldCase{{"latin_c"}, "en'cleiv", "", PhoneticRefusal::Symbols},
        FieldCase{{"digits"}, "06,0melitin", "", PhoneticRefusal::Symbols},
        FieldCase{{"length_without_vowel"}, "ː", "", PhoneticRefusal::Symbols},
        FieldCase{{"broken_utf8"}, "t\xc3i:", "", PhoneticRefusal::Symbols},
        FieldCase{{"three_primaries"}, "'a'b'a", "", PhoneticRefusal::Stress},
        FieldCase{{"stress_at_end"}, "tiː'", "", PhoneticRefusal::Stress},
        FieldCase{{"no_vowel"}, "'ʃ", "", PhoneticRefusal::NoVowel}),
    qe::CaseName{});

// The dictionary's transcription against the speech library's British one.
struct AgreementCase : qe::NamedCase {
    const char* ipa;
    const char* synthesized;
    bool agrees;
};

class PhoneticAgreementTest : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(PhoneticAgreementTest, CatchesTheDictionarysSlips) {
    const AgreementCase& c = GetParam();
    EXPECT_EQ(agreesWithSynthesized(c.ipa, c.synthesized), c.agrees) << c.ipa << " / " << c.synthesized;
}

INSTANTIATE_TEST_SUITE_P(
    RealEntries, PhoneticAgreementTest,
    ::testing::Values(AgreementCase{{"same_word"}, "ˈpiktʃə", "pˈɪktʃə", true},
                      AgreementCase{{"syllabic_l"}, "ˈæpl", "ˈapəl", true},
                      AgreementCase{{"non_rhotic_and_glide"}, "məˈtjuə", "mətʃˈʊə", true},
                      AgreementCase{{"voicing_of_s"}, "əˈbizməl", "ɐbˈɪsməl", true},
                      AgreementCase{{"n_before_k"}, "ˈpænkeik", "pˈaŋkeɪk", true},
                      AgreementCase{{"doubled_consonant"}, "ˈædʒʌŋkt", "ˈaddʒʌŋkt", true},
                      AgreementCase{{"base_form_for_a_form"}, "əˈbeɪt", "ɐbˈeɪtɪd", false},
                      AgreementCase{{"wrong_consonant"}, "θis", "ðˈɪs", false},
                      AgreementCase{{"wrong_ending"}, "ˈmæksimən", "mˈaksɪməm", false},
                      AgreementCase{{"a_syllable_too_many"}, "ˈsnæɡid", "snˈaɡd", false},
                      // One fewer is right only where a consonant is the syllable.
                      AgreementCase{{"a_syllable_too_few"}, "ˈdiːzəm", "dˈiːɪzəm", false},
                      AgreementCase{{"syllabic_n_inside"}, "ˈsevnθ", "sˈɛvənθ", true},
                      AgreementCase{{"two_vowels_one_written_long"}, "ˈæktʃuəl", "ˈaktʃuːəl", true},
                      AgreementCase{{"two_vowels_parted_by_a_stress"}, "ˈreidiəu", "ɹˈeɪdɪˌəʊ", true},
                      // Vowels, folded: length, the letters of one vowel, reduced unstressed ones.
                      AgreementCase{{"older_and_newer_diphthongs"}, "ˈreidiəu", "ɹˈeɪdiəʊ", true},
                      AgreementCase{{"unstressed_vowel_reduced"}, "ˈɒbdʒɪkt", "ˈɒbdʒɛkt", true},
                      AgreementCase{{"vowel_of_poor"}, "pʊə", "pˈɔː", true},
                      AgreementCase{{"long_or_short_a_of_staff"}, "stɑːf", "stˈaf", true},
                      AgreementCase{{"long_or_short_o_of_salt"}, "sɔːlt", "sˈɒlt", true},
                      AgreementCase{{"weak_i_before_ou"}, "ˈkjʊəriəʊ", "kjˈʊəɹɪˌəʊ", true},
                      AgreementCase{{"wrong_vowel_of_manic"}, "ˈmeɪnɪk", "mˈanɪk", false},
                      AgreementCase{{"wrong_vowel_of_groping"}, "ˈɡrɒpɪŋ", "ɡɹˈəʊpɪŋ", false},
                      AgreementCase{{"long_e_for_air"}, "tʃeə", "tʃˈɛː", true},
                      AgreementCase{{"wrong_stressed_vowel"}, "ʃɒp", "ʃˈɪp", false},
                      AgreementCase{{"wrong_diphthong"}, "sməʊɡ", "smˈɒɡ", false}),
    qe::CaseName{});

// What the check does to a transcription the dictionary left without a stress.
struct StressCase : qe::NamedCase {
    const char* ipa;
    const char* synthesized;
    const char* shown;  // empty: refused
    PhoneticRefusal refusal = PhoneticRefusal::None;
};

class PhoneticStressTest : public ::testing::TestWithParam<StressCase> {};

TEST_P(PhoneticStressTest, TakesTheSynthesizersFirstSyllableStressOrRefuses) {
    const StressCase& c = GetParam();
    const PhoneticResult result = checkedAgainstSynthesized({c.ipa, PhoneticRefusal::None}, c.synthesized);
    EXPECT_EQ(result.ipa, c.shown);
    EXPECT_EQ(result.refusal, c.refusal) << refusalName(result.refusal);
}

INSTANTIATE_TEST_SUITE_P(
    RealEntries, PhoneticStressTest,
    ::testing::Values(StressCase{{"first_syllable"}, "fɔksiz", "fˈɒksɪz", "ˈfɔksiz"},
                      StressCase{{"starting_with_a_vowel"}, "aisiz", "ˈaɪsɪz", "ˈaisiz"},
                      StressCase{{"one_syllable_needs_none"}, "tiː", "tˈiː", "tiː"},
                      StressCase{{"secondary_at_the_start"}, "ˌʃəubiz", "ʃˈəʊbɪz", "ˈʃəubiz"},
                      StressCase{{"stressed_already"}, "əˈbjuːs", "ɐbjˈuːs", "əˈbjuːs"},
                      StressCase{{"later_syllable"}, "bəˈnɑːnə", "bɐnˈɑːnə", "bəˈnɑːnə"},
                      StressCase{{"later_syllable_unmarked"}, "əbaut", "ɐbˈaʊt", "", PhoneticRefusal::Stress},
                      StressCase{{"disagreeing"}, "ˈbeikid", "bˈeɪkt", "", PhoneticRefusal::Disagrees}),
    qe::CaseName{});

// The dictionary's older British symbols in today's notation.
struct NotationCase : qe::NamedCase {
    const char* word;
    const char* ipa;
    const char* modern;
};

class ModernNotationTest : public ::testing::TestWithParam<NotationCase> {};

TEST_P(ModernNotationTest, ConvertsTheOlderSymbols) {
    const NotationCase& c = GetParam();
    EXPECT_EQ(modernNotation(c.ipa, c.word), c.modern) << c.word << " " << c.ipa;
}

INSTANTIATE_TEST_SUITE_P(
    RealEntries, ModernNotationTest,
    ::testing::Values(
        // Diphthongs.
        NotationCase{{"ou"}, "old", "əuld", "əʊld"}, NotationCase{{"au"}, "house", "haus", "haʊs"},
        NotationCase{{"ai"}, "time", "taim", "taɪm"},
        NotationCase{{"ei_and_ou"}, "radio", "ˈreidiəu", "ˈreɪdiəʊ"},
        NotationCase{{"oi"}, "join", "dʒɔin", "dʒɔɪn"}, NotationCase{{"short_o_for_oi"}, "boy", "bɒi", "bɔɪ"},
        NotationCase{{"eə"}, "chair", "tʃɛə", "tʃeə"},
        NotationCase{{"iə_stressed"}, "period", "ˈpiəriəd", "ˈpɪəriəd"},
        NotationCase{{"iə_one_syllable"}, "here", "hiə", "hɪə"},
        NotationCase{{"uə_stressed"}, "tour", "tuə", "tʊə"}, NotationCase{{"aiə"}, "fire", "ˈfaiə", "ˈfaɪə"},
        // Short vowels; the long ones stay.
        NotationCase{{"short_i"}, "ship", "ʃip", "ʃɪp"}, NotationCase{{"short_u"}, "book", "buk", "bʊk"},
        NotationCase{{"short_o"}, "shop", "ʃɔp", "ʃɒp"}, NotationCase{{"e"}, "bed", "bɛd", "bed"},
        NotationCase{{"long_vowels"}, "court", "kɔːt", "kɔːt"},
        NotationCase{{"long_i_u"}, "tooth", "tuːθ", "tuːθ"},
        NotationCase{{"plural_ending"}, "buses", "ˈbʌsiz", "ˈbʌsɪz"},
        // The weak i of "happy" and the u of "actual".
        NotationCase{{"final_i"}, "happy", "ˈhæpi", "ˈhæpi"},
        NotationCase{{"i_of_cities"}, "cities", "ˈsitiz", "ˈsɪtiz"},
        NotationCase{{"i_of_sullied"}, "sullied", "ˈsʌlid", "ˈsʌlid"},
        NotationCase{{"i_of_rapid"}, "rapid", "ˈræpid", "ˈræpɪd"},
        NotationCase{{"i_before_unstressed_vowel"}, "medium", "ˈmiːdiəm", "ˈmiːdiəm"},
        NotationCase{{"u_before_unstressed_vowel"}, "actual", "ˈæktʃuəl", "ˈæktʃuəl"},
        NotationCase{{"u_before_a_stress"}, "united", "juˈnaitid", "juˈnaɪtɪd"},
        // Already modern, or partly.
        NotationCase{{"modern"}, "this", "ðɪs", "ðɪs"},
        NotationCase{{"modern_faced"}, "faced", "feɪst", "feɪst"},
        NotationCase{{"modern_lawyer"}, "lawyer", "ˈlɔːjə", "ˈlɔːjə"},
        NotationCase{{"mixed"}, "bilking", "ˈbilkɪŋ", "ˈbɪlkɪŋ"}),
    qe::CaseName{});

// The synthesizer's British transcription of a word the dictionary gives none, as the list
// shows it.
struct SynthesizedCase : qe::NamedCase {
    const char* word;
    const char* synthesized;
    const char* shown;  // empty: left to the synthesizer at run time
};

class FromSynthesizedTest : public ::testing::TestWithParam<SynthesizedCase> {};

TEST_P(FromSynthesizedTest, WritesTheListsNotation) {
    const SynthesizedCase& c = GetParam();
    EXPECT_EQ(fromSynthesized(c.synthesized, c.word), c.shown) << c.synthesized;
}

INSTANTIATE_TEST_SUITE_P(
    InflectedForms, FromSynthesizedTest,
    ::testing::Values(SynthesizedCase{{"one_syllable_unmarked_and_a"}, "acts", "ˈakts", "ækts"},
                      SynthesizedCase{{"diphthong_of_years"}, "years", "jˈiəz", "jɪəz"},
                      SynthesizedCase{{"reduced_vowel"}, "abated", "ɐbˈeɪtɪd", "əˈbeɪtɪd"},
                      SynthesizedCase{{"stress_moved"}, "repairs", "ɹɪpˈeəz", "rɪˈpeəz"},
                      SynthesizedCase{{"weak_i_kept"}, "cities", "sˈɪtiz", "ˈsɪtiz"},
                      SynthesizedCase{{"e_and_r"}, "dressed", "dɹˈɛst", "drest"},
                      SynthesizedCase{{"two_primaries"}, "uh-oh", "ˈʌˈəʊ", ""},
                      SynthesizedCase{{"not_english"}, "loch", "lˈɒx", ""},
                      SynthesizedCase{{"nothing"}, "x", "", ""}),
    qe::CaseName{});

TEST(StressAtSyllableStart, BeforeTheWholeOnsetAndNoneInOneSyllable) {
    const std::pair<const char*, const char*> cases[] = {
        // Inside the onset the word starts with: moved before it.
        {"kˈriːeɪt", "ˈkriːeɪt"},
        {"sˈtreŋθən", "ˈstreŋθən"},
        {"ˌʌndəˈstænd", "ˌʌndəˈstænd"},
        {"ˌtrænsˈfɔːm", "ˌtrænsˈfɔːm"},
        // Consonants no onset holds together stay before the mark.
        {"tʃˈriːə", "tʃˈriːə"},
        // Inside the word the consonants before a mark may end a prefix: it stays.
        {"ʌnˈjuːʒuəl", "ʌnˈjuːʒuəl"},
        {"mɪsˈtriːt", "mɪsˈtriːt"},
        {"ɪkˈspləʊd", "ɪkˈspləʊd"},
        {"ɪɡˈzɑːmpl", "ɪɡˈzɑːmpl"},
        {"ˈæpl", "ˈæpl"},
        {"ˈteɪbl", "ˈteɪbl"},
        {"əˈtʃiːv", "əˈtʃiːv"},
        // One syllable: no mark, wherever it stood.
        {"bˈluːd", "bluːd"},
        {"tˈreɪz", "treɪz"},
        {"ˈtæp", "tæp"},
        {"ˈfɪlmz", "fɪlmz"},
        {"ˈlaɪvn", "ˈlaɪvn"},
        {"ˈstreŋkθ", "streŋkθ"},
    };
    for (const auto& [ipa, placed] : cases)
        EXPECT_EQ(stressAtSyllableStart(ipa), placed) << ipa;
}

TEST(ReviewedPhonetics, TakesShownIpaAndRefusesTheRest) {
    ReviewedPhonetics reviewed;
    std::string error;
    ASSERT_TRUE(parseReviewedPhonetics("# comment\nthis  ðɪs\nbath  bɑːθ\n", reviewed, error)) << error;
    EXPECT_EQ(reviewed.at("this"), "ðɪs");
    EXPECT_EQ(reviewed.size(), 2u);
    // A loose spelling would be shown as it is, so the file must hold the IPA itself.
    EXPECT_FALSE(parseReviewedPhonetics("tea  ti:\n", reviewed, error));
    EXPECT_NE(error.find("tea"), std::string::npos) << error;
    EXPECT_FALSE(parseReviewedPhonetics("tea\n", reviewed, error));
    // The older notation would stand beside today's on screen.
    EXPECT_FALSE(parseReviewedPhonetics("ship  ʃip\n", reviewed, error));
    EXPECT_NE(error.find("ʃɪp"), std::string::npos) << error;
    // A stress mark inside an onset, or on a word of one syllable.
    EXPECT_FALSE(parseReviewedPhonetics("blued  bˈluːd\n", reviewed, error));
    EXPECT_NE(error.find("bluːd"), std::string::npos) << error;
    EXPECT_FALSE(parseReviewedPhonetics("create  kˈriːeɪt\n", reviewed, error));
    EXPECT_NE(error.find("ˈkriːeɪt"), std::string::npos) << error;
}

}  // namespace
}  // namespace wordlist
