// Checks on the word list the build ships: what the game relies on of every row.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/DataTestSupport.h"
#include "data/SpellWord.h"
#include "data/WordDB.h"

namespace {

using datatest::one;
using datatest::rows;
namespace fs = std::filesystem;

const fs::path kShipped = fs::path(QUORBLE_TEST_ASSET_DIR) / WordDB::kFileName;

class ShippedListTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp() makes GoogleTest skip the test body, so a missing file gives this
    // one message instead of a string of SQL errors.
    void SetUp() override { ASSERT_TRUE(fs::is_regular_file(kShipped)) << kShipped << " was not built"; }
    // The condition goes into the statement as it stands. The checks below mostly count the rows
    // that break a rule and expect 0.
    static int count(const std::string& where) {
        return std::stoi(one(kShipped, "select count(*) from wordlist where " + where + ";"));
    }
    // Uses the same parser as the word record, so the lists are checked in the form that record
    // holds.
    static std::vector<std::string> split(const std::string& answer) {
        SpellWord w;
        w.setAnswerList(answer.c_str());
        return w.answers;
    }
};

TEST_F(ShippedListTest, EveryWordFitsTheRecordAndHasAMeaning) {
    EXPECT_EQ(count("length(word) > 7 or length(word) < 3"), 0);
    // SQLite's length() counts characters for text but bytes for a blob, and the limit is in
    // bytes. It matters most for cn below, where a Chinese character usually takes 3 bytes in
    // UTF-8.
    EXPECT_EQ(count("length(cast(answer as blob)) > 127"), 0);
    EXPECT_EQ(count("length(cast(cn as blob)) > 511"), 0);
    EXPECT_EQ(count("cn is null or trim(cn) = ''"), 0);
    EXPECT_EQ(count("len != length(word)"), 0);
    // Matches a word with at least one character outside a to z, so capitals are refused as well.
    EXPECT_EQ(count("word glob '*[^a-z]*'"), 0);
    EXPECT_EQ(count("used != 1"), 0);
    EXPECT_EQ(count("hard is null or hard < 0 or hard > 10"), 0);
    EXPECT_EQ(count("instr(cn, '[网络]') > 0"), 0);
}

TEST_F(ShippedListTest, AnswerListsLeadWithTheirOwnWordAndHoldOnlyWordsOfTheList) {
    std::set<std::string> words;
    for (const auto& w : rows(kShipped, "select word from wordlist;"))
        words.insert(w);
    std::set<std::string> answered;
    for (const auto& row : rows(kShipped, "select word || '|' || answer from wordlist where subject = 1;")) {
        // The query joins word and answer with a bar, and the first bar is the cut. Words hold
        // just letters, so it cannot fall inside one.
        const std::string word = row.substr(0, row.find('|'));
        const std::string answer = row.substr(row.find('|') + 1);
        const auto answers = split(answer);
        // The classic result page shows the first answer on its tiles: it is the word asked.
        ASSERT_FALSE(answers.empty()) << word;
        EXPECT_EQ(answers.front(), word) << answer;
        // Sorted letters serve as the key for anagrams: tea and eat both become aet.
        std::string sorted = word;
        std::sort(sorted.begin(), sorted.end());
        for (const auto& a : answers) {
            EXPECT_TRUE(words.count(a)) << a << " in the answer list of " << word;
            std::string letters = a;
            std::sort(letters.begin(), letters.end());
            EXPECT_EQ(letters, sorted) << a << " is no anagram of " << word;
            // insert() gives false for a word seen before, so this catches a repeat within one
            // list as well as a word shared by two.
            EXPECT_TRUE(answered.insert(a).second) << a << " is in two answer lists";
        }
    }
    EXPECT_EQ(count("subject = 1 and (len < 3 or len > 5)"), 0);
}

TEST_F(ShippedListTest, NewPlayerHasEnoughBasicWordsOfEachClassicLength) {
    for (int length : {3, 4, 5}) {
        // hard < 2 means grades 0 and 1, checked for each length on its own, so plenty of short
        // words cannot hide a lack of long ones.
        EXPECT_GE(count("subject = 1 and hard < 2 and len = " + std::to_string(length)), 100) << length;
    }
}

TEST_F(ShippedListTest, EveryTestBandHoldsEnoughWords) {
    // The bounds are exclusive. In whole grades easy is 1 and 2, medium is 4 and hard is 6 to 9;
    // grades 3 and 5 belong to no band.
    const std::pair<const char*, const char*> bands[] = {{"easy", "hard > 0 and hard < 3"},
                                                         {"medium", "hard > 3 and hard < 5"},
                                                         {"hard", "hard > 5 and hard < 10"}};
    for (const auto& [name, where] : bands)
        EXPECT_GE(count(where), 500) << name;
}

class ShippedStoreTest : public datatest::DataTest {};

TEST_F(ShippedStoreTest, QueriesOnTheShippedListGiveWordsOfTheirBand) {
    // The list has to be in place before WordDB opens it by name.
    fs::copy_file(kShipped, asset(WordDB::kFileName));
    WordDB db(WordDB::kFileName);
    for (int length : {3, 4, 5}) {
        // The words are drawn at random, so each length is tried 20 times. The unique_ptr frees
        // the word that each query hands over.
        for (int i = 0; i < 20; ++i) {
            std::unique_ptr<SpellWord> w(db.getRandomWord(length));
            ASSERT_NE(w, nullptr) << length;
            EXPECT_EQ(w->len, length);
            EXPECT_TRUE(w->isRightAnswer(w->word)) << w->word;
            EXPECT_NE(w->cndesc[0], '\0');
            // SQLite returns a comparison as 1 or 0, so "1" means the grade is below 2.
            EXPECT_EQ(one(data(WordDB::kFileName),
                          "select hard < 2 from wordlist where wid = " + std::to_string(w->wid)),
                      "1");
        }
    }
    // The same bands as above, given as the exclusive limits getTestWord() takes: 3 and 5 must not
    // come back from the calls that name them.
    const std::pair<int, int> bands[] = {{0, 3}, {3, 5}, {5, 10}};
    for (const auto& [lower, upper] : bands) {
        std::unique_ptr<SpellWord> w(db.getTestWord(lower, upper));
        ASSERT_NE(w, nullptr);
        const int grade = std::stoi(
            one(data(WordDB::kFileName), "select hard from wordlist where wid = " + std::to_string(w->wid)));
        EXPECT_GT(grade, lower);
        EXPECT_LT(grade, upper);
        EXPECT_TRUE(db.isWordExist(w->word));
    }
}

}  // namespace
