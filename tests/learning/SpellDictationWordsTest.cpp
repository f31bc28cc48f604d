// The listen-and-spell game's words on a real word list: the climb through the bands, the
// words it can ask, and the spellings that sound the same.
#include "learning/SpellDictationWords.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <set>
#include <string>
#include <vector>

#include "learning/LearningTestSupport.h"

namespace {

// Checks which words the listen-and-spell game asks and which answers it takes, against small word
// lists written for each test. The band follows from the number of words already asked, ten to a
// band: 9 asked still gives type 8 for the tenth word, 10 asked gives type 9 for the eleventh, and
// from 20 on it stays at type 10. The later tests draw words through next() and compare spellings
// through spellingsOf() and accepts().
TEST(SpellDictationWords, ClimbsTheThreeTestBands) {
    const std::pair<int, int> cases[] = {{0, 8}, {9, 8}, {10, 9}, {19, 9}, {20, 10}, {500, 10}};
    for (const auto& [asked, type] : cases)
        EXPECT_EQ(SpellDictationWords::bandOf(asked), type) << asked << " asked";
}

class SpellDictationWordsTest : public datatest::DataTest {
protected:
    // The file must be written before the store opens it. Names count up from list0.db, so a test
    // can hold several lists at once.
    WordDB& listOf(const std::vector<learningtest::ListWord>& words,
                   const std::vector<learningtest::ListWord>& phoneticOnly = {}) {
        const std::string name = "list" + std::to_string(stores_.size()) + ".db";
        learningtest::writeList(data(name), words, phoneticOnly);
        stores_.push_back(std::make_unique<WordDB>(name.c_str()));
        return *stores_.back();
    }
    // Held by pointer, so a reference handed out by listOf stays valid when a further list makes
    // the vector grow.
    std::vector<std::unique_ptr<WordDB>> stores_;
};

TEST_F(SpellDictationWordsTest, AsksOnlyWordsWithATranscriptionAndNoneTwiceWhileTheBandHasMore) {
    // Easy band: grades 1 and 2; medium: 4; hard: 6 to 9.
    WordDB& store = listOf({{"tea", 1, "tiː"},
                            {"oak", 2, "əʊk"},
                            {"acts", 1, nullptr},
                            {"ant", 2, "ænt"},
                            {"vivid", 4, "ˈvɪvɪd"},
                            {"zeal", 8, "ziːl"}});
    // Fixes the random sequence, so the draw is the same on every run.
    srand48(3);
    SpellDictationWords words(store);
    std::vector<std::string> asked;
    // Ten draws from three usable words must repeat some, so only the first three are checked for
    // being different.
    for (int i = 0; i < SpellDictationWords::kWordsPerBand; ++i)
        asked.push_back(words.next()->word);
    // Three easy words with a sound, each once before any comes again.
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.begin() + 3),
              (std::set<std::string>{"tea", "oak", "ant"}));
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "acts"), 0) << "no transcription: never asked";
    EXPECT_EQ(words.next()->word, std::string("vivid")) << "the eleventh word is medium";
    // These are draws 12 to 21, and the last of them already falls in the hard band. The check
    // below makes draw 22, which is the count asked() returns.
    for (int i = 0; i < SpellDictationWords::kWordsPerBand; ++i)
        words.next();
    EXPECT_EQ(words.next()->word, std::string("zeal")) << "from the twenty-first the hard band";
    EXPECT_EQ(words.asked(), 22);
}

TEST_F(SpellDictationWordsTest, AnEmptyBandGivesWayToTheNextAndNoWordAtAllToNone) {
    // The first draw wants the easy band, which is empty here, so the grade 8 word is given and
    // the log names type 8.
    SpellDictationWords words(listOf({{"zeal", 8, "ziːl"}}));
    EXPECT_EQ(words.next()->word, std::string("zeal"));
    EXPECT_TRUE(log_->contains("no word with a transcription in the band of type 8"));

    SpellDictationWords none(listOf({{"acts", 1, nullptr}}));
    EXPECT_EQ(none.next(), nullptr);
}

TEST_F(SpellDictationWordsTest, EverySpellingThatSoundsTheSameIsAccepted) {
    // "wright" has a transcription but is no word of the list: not accepted.
    WordDB& store = listOf({{"right", 1, "raɪt"},
                            {"write", 1, "raɪt"},
                            {"rite", 6, "raɪt"},
                            {"their", 1, "ðeə"},
                            {"there", 1, "ðeə"},
                            {"tea", 1, "tiː"},
                            {"acts", 1, nullptr}},
                           {{"wright", 0, "raɪt"}});
    SpellDictationWords words(store);
    struct Case {
        const char* asked;
        std::vector<std::string> spellings;
    };
    // The expected lists are in alphabetical order, and the comparison depends on it. "rite" is of
    // grade 6, so spellings are gathered across bands; "acts" has no transcription and is matched
    // by itself alone.
    const Case cases[] = {
        {"write", {"right", "rite", "write"}},
        {"there", {"their", "there"}},
        {"tea", {"tea"}},
        {"acts", {"acts"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const std::vector<std::string> spellings = words.spellingsOf(c.asked);
        EXPECT_EQ(spellings, c.spellings);
        EXPECT_TRUE(SpellDictationWords::accepts(spellings, c.asked));
    }
    EXPECT_FALSE(SpellDictationWords::accepts(words.spellingsOf("right"), "wright"));
    // Sharing the first letters is not enough: the whole word has to match.
    EXPECT_FALSE(SpellDictationWords::accepts(words.spellingsOf("right"), "rights"));
    EXPECT_FALSE(SpellDictationWords::accepts(words.spellingsOf("tea"), "Tea")) << "tiles type lower case";
}

}  // namespace
