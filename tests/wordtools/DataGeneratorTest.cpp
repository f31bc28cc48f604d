/*
 * Tests the generator that fills the playable word list and groups its anagrams. The fixture
 * creates the tables in fresh data files, addWords() or an import puts rows in, and runAnswers()
 * works through the rows still marked unused. A row taken up as representative gets subject 1 and
 * the answer list, and its anagrams are just marked used. The generator is one shared object, so
 * its databases and collected words have to be reset between tests.
 */
#include "wordtools/DataGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "data/DataTestSupport.h"
#include "data/RawDB.h"
#include "data/SpellWord.h"
#include "data/WordDB.h"

namespace {

using datatest::one;
using datatest::rows;
using datatest::sql;

class DataGeneratorTest : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        sql(data(WordDB::kFileName), datatest::kWordlistTable);
        sql(data(RawDB::kFileName), datatest::kRawTable);
    }
    // The databases are locals of the tests and the generator outlives them, so its pointers and
    // leftover words are cleared before the base class tears down.
    void TearDown() override {
        generator()->useDatabases(nullptr, nullptr);
        generator()->clearReturnedWords();
        DataTest::TearDown();
    }
    static DataGenerator* generator() { return DataGenerator::sharedDB(); }

    // Adds words to the list as the import leaves them (used 0 up to five letters).
    void addWords(std::initializer_list<const char*> words) {
        std::string statements;
        for (const char* w : words) {
            // So teapot, with 6 letters, goes in as used 1 and stare, with 5, as used 0. The text
            // is pasted into the statement unescaped, so a word with a single quote would break
            // it.
            const size_t n = std::strlen(w);
            statements += "insert into wordlist(word,len,cn,used,hard) values('" + std::string(w) + "'," +
                          std::to_string(n) + ",'x'," + (n > 5 ? "1" : "0") + ",1);";
        }
        sql(data(WordDB::kFileName), statements);
    }
    bool runAnswers() {
        WordDB words(WordDB::kFileName);
        generator()->useDatabases(&words, nullptr);
        const bool complete = generator()->generate_answer();
        // words is destroyed on return, so the shared generator must let go of it first.
        generator()->useDatabases(nullptr, nullptr);
        return complete;
    }
    std::vector<std::string> list(const std::string& columns) {
        // Ordered by wid, so expected lists can be written in the order the words were added.
        return rows(data(WordDB::kFileName), "select " + columns + " from wordlist order by wid;");
    }
    // Splits the list with SpellWord's own parser and sorts it, for tests that do not care in
    // which order the anagrams were found.
    static std::vector<std::string> sortedAnswers(const std::string& answer) {
        SpellWord w;
        w.setAnswerList(answer.c_str());
        std::sort(w.answers.begin(), w.answers.end());
        return w.answers;
    }
};

TEST_F(DataGeneratorTest, ImportTakesLetterOnlyWordsOfThreeLettersOrMore) {
    sql(data(RawDB::kFileName),
        "insert into ts_word_interpret(word,mean_cn,hard,accent) values"
        "('tea','n. 茶','2','ti:'),"
        "('teapot','n. 茶壶','3',''),"
        "('ox','n. 牛','1',''),"
        "('ice-cream','n. 冰淇淋','1',''),"
        "('ice cream','n. 冰淇淋','1',''),"
        "('café','n. 咖啡馆','1',''),"
        "('Tea','n. 茶（人名）','1',''),"
        "('nomean',NULL,'1',''),"
        "('nograde','n. 无',NULL,''),"
        "('odd','a. 奇怪的','hard',''),"
        "('quote','n. 引号 \"x\" 和 ''y''','4','');");
    WordDB words(WordDB::kFileName);
    RawDB raw(RawDB::kFileName);
    generator()->useDatabases(&words, &raw);
    generator()->generate();

    // Left out are ox for its length, the words with a hyphen, a space or an accented letter, and
    // the rows whose meaning or grade is NULL. A grade that is no number, as for odd, becomes 0.
    // Tea and tea both stay, since they differ in case.
    EXPECT_EQ(list("word,len,cn,used,hard,answer,subject"),
              (std::vector<std::string>{"tea|3|n. 茶|0|2||0", "teapot|6|n. 茶壶|1|3||0",
                                        "Tea|3|n. 茶（人名）|0|1||0", "odd|3|a. 奇怪的|0|0||0",
                                        "quote|5|n. 引号 \"x\" 和 'y'|0|4||0"}));
    EXPECT_TRUE(log_->contains("------------- START GENERATE  ------------"));
    EXPECT_TRUE(log_->contains("    0: word:tea cn:n. 茶"));
    EXPECT_TRUE(log_->contains("-------------  STOP GENERATE  ------------"));
}

TEST_F(DataGeneratorTest, AnagramsShareOneAnswerListOnTheFirstSelected) {
    addWords({"tea", "eat", "ate"});
    EXPECT_TRUE(runAnswers());
    const auto all = list("word,used,subject");
    EXPECT_EQ(all, (std::vector<std::string>{"tea|1|1", "eat|1|0", "ate|1|0"}));
    const std::string answer =
        one(data(WordDB::kFileName), "select answer from wordlist where word = 'tea';");
    // In table order, so the representative comes first (alphabetically it would be ate).
    EXPECT_EQ(answer, "tea;eat;ate;");
    EXPECT_EQ(one(data(WordDB::kFileName), "select answer from wordlist where word = 'eat';"), "");
    // The run asks again and again for the first row with used 0. Here tea comes first, and
    // marking eat and ate along with it leaves no further row to select.
    EXPECT_TRUE(log_->contains("sqlchar:select wid,word,used from wordlist where used = 0 limit 0,1;"));
    EXPECT_TRUE(log_->contains("wid:1 word:tea"));
}

TEST_F(DataGeneratorTest, EveryRowEndsUsedAndOnlyShortWordsArePlayable) {
    addWords({"ox", "cat", "star", "stare", "teapot", "strainer", "act", "rats", "tars"});
    EXPECT_TRUE(runAnswers());
    // ox was unused and is marked, but two letters are too few for a subject. teapot and strainer
    // came in as used, so they are never selected and get no answers. stare has no anagram here
    // and still becomes playable.
    EXPECT_EQ(list("word,used,subject"),
              (std::vector<std::string>{"ox|1|0", "cat|1|1", "star|1|1", "stare|1|1", "teapot|1|0",
                                        "strainer|1|0", "act|1|0", "rats|1|0", "tars|1|0"}));
    EXPECT_EQ(sortedAnswers(one(data(WordDB::kFileName), "select answer from wordlist where word = 'star';")),
              (std::vector<std::string>{"rats", "star", "tars"}));
    EXPECT_EQ(one(data(WordDB::kFileName), "select answer from wordlist where word = 'teapot';"), "");
}

TEST_F(DataGeneratorTest, MatchingIsExactAndCaseSensitive) {
    addWords({"Tea", "eat"});
    EXPECT_TRUE(runAnswers());
    // T and t count as different letters, so neither word is an ordering of the other and each
    // leads its own list.
    EXPECT_EQ(list("word,answer,subject"), (std::vector<std::string>{"Tea|Tea;|1", "eat|eat;|1"}));
}

TEST_F(DataGeneratorTest, OrderingsAreDistinct) {
    struct Case {
        const char* word;
        std::vector<std::string> orderings;
    };
    // Repeated letters reduce the count: aab has 3! / 2! = 3 orderings and aaa has one. They are
    // compared in this order, not as a set.
    const Case cases[] = {
        {"aab", {"aab", "aba", "baa"}},
        {"abc", {"abc", "acb", "bac", "bca", "cab", "cba"}},
        {"aaa", {"aaa"}},
    };
    for (const Case& c : cases) {
        generator()->combination(c.word);
        EXPECT_EQ(generator()->permutations, c.orderings) << c.word;
        // The recursive step on its own visits every ordering and keeps each once as well.
        std::string letters = c.word;
        // Cleared because perm() adds to the list. It works in place on a writable buffer, and its
        // last argument is the index of the last letter, not the length.
        generator()->permutations.clear();
        generator()->perm(letters.data(), 0, static_cast<int>(letters.size()) - 1);
        EXPECT_EQ(generator()->permutations, c.orderings) << c.word;
        EXPECT_EQ(letters, c.word) << "perm() restores its buffer";
    }
    // Five different letters: 5! = 120.
    generator()->combination("stone");
    EXPECT_EQ(generator()->permutations.size(), 120u);
}

TEST_F(DataGeneratorTest, LetterTestAcceptsAsciiLettersOnly) {
    // Empty text passes, as it has no letter that fails, so the minimum length has to be checked
    // apart from this test. Null is refused.
    const std::pair<const char*, bool> cases[] = {{"tea", true},        {"Tea", true},   {"", true},
                                                  {"ice-cream", false}, {"a b", false},  {"café", false},
                                                  {"x1", false},        {nullptr, false}};
    for (const auto& [text, letters] : cases) {
        EXPECT_EQ(DataGenerator::is_english_char(text), letters) << (text ? text : "null");
    }
}

TEST_F(DataGeneratorTest, SameTextTwiceIsMarkedWithoutASecondRepresentative) {
    addWords({"tea", "eat", "tea"});
    EXPECT_TRUE(runAnswers());
    // The second tea, wid 3, adds nothing to the answers but has to be marked, or it would be
    // selected later and become a subject itself.
    EXPECT_EQ(list("word,used,subject"), (std::vector<std::string>{"tea|1|1", "eat|1|0", "tea|1|0"}));
    EXPECT_EQ(sortedAnswers(one(data(WordDB::kFileName), "select answer from wordlist where wid = 1;")),
              (std::vector<std::string>{"eat", "tea"}));
}

TEST_F(DataGeneratorTest, DuplicateFoundBeforeTheCurrentRowStillMarksIt) {
    // The earlier "tea" was processed before; the anagram query returns it first, so the
    // current row's own record is the one dropped as a duplicate.
    addWords({"tea", "eat", "tea"});
    sql(data(WordDB::kFileName), "update wordlist set used = 1 where wid = 1;");
    EXPECT_TRUE(runAnswers());
    // wid 2 is the first unused row and becomes the subject. wid 1 is an anagram but was used
    // before, so it gets none, and wid 3 is marked although its text repeats that of wid 1.
    EXPECT_EQ(list("wid,used,subject"), (std::vector<std::string>{"1|1|0", "2|1|1", "3|1|0"}));
}

TEST_F(DataGeneratorTest, RowThatCannotBeMarkedStopsTheRun) {
    addWords({"cat", "eat", "dog"});
    // Makes SQLite refuse the mark for eat alone. The run has to stop there: the row would stay
    // unused, and the same query would return it forever. That is why dog is never reached.
    sql(data(WordDB::kFileName),
        "create trigger refuse before update of used on wordlist when old.word = 'eat'"
        " begin select raise(abort, 'refused'); end;");
    testing::internal::CaptureStdout();
    const bool complete = runAnswers();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(complete);
    EXPECT_NE(out.find("FAILED error:refused"), std::string::npos);
    EXPECT_TRUE(log_->contains("wid:2 could not be marked as used; the answer run stops"));
    EXPECT_EQ(list("word,used"), (std::vector<std::string>{"cat|1", "eat|0", "dog|0"}));
}

TEST_F(DataGeneratorTest, ReturnedWordsKeepEachTextOnce) {
    auto make = [](int wid, const char* text) {
        auto* w = new SpellWord();
        w->wid = wid;
        w->setWord(text);
        return w;
    };
    generator()->addReturnedWord(make(1, "tea"));
    generator()->addReturnedWord(make(2, "eat"));
    generator()->addReturnedWord(make(3, "tea"));
    // A fatal check, since index 1 is read next. The third record repeats the text tea, so it
    // stays out of the list and only its wid is kept.
    ASSERT_EQ(generator()->returnedWords.size(), 2u);
    EXPECT_STREQ(generator()->returnedWords[1]->word, "eat");
    EXPECT_EQ(generator()->droppedWids, (std::vector<int>{3}));
    generator()->clearReturnedWords();
    EXPECT_TRUE(generator()->returnedWords.empty());
    EXPECT_TRUE(generator()->droppedWids.empty());
}

}  // namespace
