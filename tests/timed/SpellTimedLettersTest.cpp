// The timed page's letter source on real word lists: refills from five-letter words, and
// the bounded draws when the list cannot give enough.
#include "timed/SpellTimedLetters.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/DataTestSupport.h"
#include "data/WordDB.h"

namespace {

class SpellTimedLettersTest : public datatest::DataTest {
protected:
    // A list of `words` (all playable, grade 0) in the writable directory.
    WordDB& listOf(const std::vector<std::string>& words) {
        std::string rows = datatest::kWordlistTable;
        int wid = 0;
        for (const std::string& w : words) {
            std::string quoted;  // SQL text: ' doubled
            for (char c : w)
                quoted += c == '\'' ? std::string("''") : std::string(1, c);
            rows += "insert into wordlist(wid,word,answer,len,cn,hard,subject) values(" +
                    std::to_string(++wid) + ",'" + quoted + "',''," + std::to_string(w.size()) +
                    ",'n.',0,1);";
        }
        datatest::sql(data("letters.db"), rows);
        store_ = std::make_unique<WordDB>("letters.db");
        return *store_;
    }
    int logged(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : log_->lines())
            n += line.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }
    static bool allLetters(const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    }

private:
    std::unique_ptr<WordDB> store_;
};

struct RefillCase {
    const char* name;
    std::vector<std::string> words;
    int count;
    const char* existing;
    const char* fromWords;  // the letters the words give, before any drawn by frequency
    int wordDraws;          // "try to add word" lines
    bool byFrequency;
};

class TimedRefill : public SpellTimedLettersTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(TimedRefill, GivesAtLeastTheLettersAskedForInBoundedDraws) {
    const RefillCase& c = GetParam();
    SpellTimedLetters letters(listOf(c.words));
    const std::string refill = letters.refillLetters(c.count, c.existing);
    EXPECT_GE(refill.size(), static_cast<std::size_t>(c.count));
    EXPECT_TRUE(allLetters(refill)) << refill;
    EXPECT_EQ(refill.substr(0, std::string(c.fromWords).size()), c.fromWords);
    EXPECT_EQ(logged("try to add word:"), c.wordDraws);
    EXPECT_EQ(logged("by letter frequency"), c.byFrequency ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, TimedRefill,
    ::testing::Values(
        RefillCase{"OneWordIsEnough", {"igloo"}, 3, "", "igloo", 1, false},
        RefillCase{"WordsUntilThereAreEnough", {"igloo"}, 5, "ooo", "igligl", 2, false},
        RefillCase{"NothingAskedDrawsNothing", {"igloo"}, 0, "", "", 0, false},
        RefillCase{"EmptyList", {}, 3, "abc", "", 0, true},
        // Every letter of the only word already stands on three other tiles: no draw can
        // ever add one.
        RefillCase{
            "WordsThatAddNothing", {"igloo"}, 2, "iiiggglllooo", "", SpellTimedLetters::kRefillTries, true},
        RefillCase{"WordsThatAreNotAllLetters", {"it's'"}, 2, "", "", 0, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SpellTimedLettersTest, StartingLettersAreTheFourWordsShuffled) {
    srand48(3);
    SpellTimedLetters letters(listOf({"cat", "bird"}));
    const std::string start = letters.startingLetters();
    std::string sorted = start;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, "aabbccddiirrtt");
    EXPECT_NE(start, "catcatbirdbird");
}

TEST_F(SpellTimedLettersTest, ASetUpWordOfTheWrongLengthIsNotTaken) {
    // The length column says 3, the text has five letters.
    datatest::sql(data("bad.db"), std::string(datatest::kWordlistTable) +
                                      "insert into wordlist(wid,word,answer,len,cn,hard,subject) values"
                                      "(1,'zebra','',3,'n.',0,1),(2,'bird','',4,'n.',0,1);");
    WordDB store("bad.db");
    const std::string start = SpellTimedLetters(store).startingLetters();
    EXPECT_EQ(start.size(), 14u);
    EXPECT_EQ(logged("which is not 3 letters long"), 2 * SpellTimedLetters::kWordTries);
    EXPECT_EQ(logged("no 3-letter word after"), 2);
}

TEST_F(SpellTimedLettersTest, FrequencyLettersFollowEnglishText) {
    srand48(11);
    std::array<int, 26> seen{};
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const char c = SpellTimedLetters::frequencyLetter();
        ASSERT_TRUE(c >= 'a' && c <= 'z') << static_cast<int>(c);
        ++seen[static_cast<std::size_t>(c - 'a')];
    }
    // e is the most common letter, then t; z and q are rare but not impossible.
    EXPECT_EQ(std::max_element(seen.begin(), seen.end()) - seen.begin(), 'e' - 'a');
    EXPECT_GT(seen['t' - 'a'], seen['a' - 'a']);
    EXPECT_NEAR(seen['e' - 'a'] / static_cast<double>(kDraws), 0.127, 0.01);
    EXPECT_LT(seen['z' - 'a'], kDraws / 200);
    EXPECT_GT(seen['j' - 'a'] + seen['q' - 'a'] + seen['x' - 'a'] + seen['z' - 'a'], 0);
}

}  // namespace
