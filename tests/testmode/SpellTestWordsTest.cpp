// The test word pool on real word lists, without a page: the bands, no word asked twice while
// the band has another, and the bounds of a draw on a used-up, empty or failing band.
#include "testmode/SpellTestWords.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/DataTestSupport.h"
#include "data/SPELL_GAME_TYPE.h"
#include "data/SpellWord.h"
#include "data/WordDB.h"

namespace {

class SpellTestWordsTest : public datatest::DataTest {
protected:
    // A list of (word, grade) rows; every grade from 0 to 10 once unless `rows` says otherwise.
    WordDB& listOf(const std::vector<std::pair<std::string, int>>& rows) {
        std::string sql = datatest::kWordlistTable;
        for (const auto& [word, grade] : rows) {
            sql += "insert into wordlist(word,len,cn,hard) values('" + word + "'," +
                   std::to_string(word.size()) + ",'n.'," + std::to_string(grade) + ");";
        }
        const std::string file = "test" + std::to_string(++lists_) + ".db";
        datatest::sql(data(file), sql);
        store_ = std::make_unique<WordDB>(file.c_str());
        return *store_;
    }
    // The words of a game of `draws` questions, each handed the ones asked before.
    static std::vector<std::string> game(SpellTestWords& pool, int draws) {
        std::set<std::string> asked;
        std::vector<std::string> order;
        for (int i = 0; i < draws; ++i) {
            std::unique_ptr<SpellWord> word = pool.draw(asked);
            order.push_back(word ? word->word : "");
            if (word)
                asked.insert(word->word);
        }
        return order;
    }

private:
    std::unique_ptr<WordDB> store_;
    int lists_ = 0;
};

// One word per grade 0 to 10, named after it.
const std::vector<std::pair<std::string, int>> kLadder = {{"zero", 0},  {"one", 1},  {"two", 2}, {"three", 3},
                                                          {"four", 4},  {"five", 5}, {"six", 6}, {"seven", 7},
                                                          {"eight", 8}, {"nine", 9}, {"ten", 10}};

TEST_F(SpellTestWordsTest, EachTypeAsksItsBandOnceBeforeAnyWordComesAgain) {
    struct Case {
        int type;
        std::set<std::string> band;
    };
    // 11 is no test type: it asks the hard band.
    const Case cases[] = {{SPELL_GAME_TEST_EASY, {"one", "two"}},
                          {SPELL_GAME_TEST_MEDIUM, {"four"}},
                          {SPELL_GAME_TEST_HARD, {"six", "seven", "eight", "nine"}},
                          {11, {"six", "seven", "eight", "nine"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SpellTestWords pool(listOf(kLadder), c.type);
        const std::vector<std::string> order = game(pool, static_cast<int>(c.band.size()));
        EXPECT_EQ(std::set<std::string>(order.begin(), order.end()), c.band);
        // The band is used up: the next word is one of it again.
        std::set<std::string> asked(c.band);
        std::unique_ptr<SpellWord> again = pool.draw(asked);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(c.band.count(again->word), 1u) << again->word;
        EXPECT_EQ(logCapture_.count("every word of the band was asked"), 1u);
        logCapture_.clear();
    }
}

TEST_F(SpellTestWordsTest, AQuestionIsAnsweredByItsWordOrOneOfTheSameShownMeaning) {
    struct Case {
        const char* asked;
        const char* typed;
        bool right;
    };
    // The list's table says horror shows fright's first sense and hurrah is hooray spelt
    // another way; it says nothing of scare, nor the other way round for hurray.
    const Case cases[] = {
        {"fright", "fright", true}, {"fright", "horror", true},  {"horror", "fright", true},
        {"fright", "scare", false}, {"hooray", "hurrah", true},  {"hurrah", "hurray", false},
        {"fright", "", false},      {"fright", "Fright", false}, {"hooray", "horror", false},
    };
    for (bool table : {true, false}) {
        WordDB& store = listOf({{"fright", 2}, {"horror", 6}, {"scare", 2}, {"hooray", 2}, {"hurrah", 4}});
        if (table) {
            datatest::sql(store.path(), std::string(datatest::kSameMeaningTable) +
                                            "insert into same_meaning values ('fright', 'horror'),"
                                            " ('horror', 'fright'), ('hooray', 'hurrah');");
        }
        SpellTestWords pool(store, SPELL_GAME_TEST_EASY);
        for (const Case& c : cases) {
            // A list copied before the table was shipped takes the asked word only.
            const bool right = c.right && (table || std::string(c.asked) == c.typed);
            EXPECT_EQ(pool.answers(c.asked, c.typed), right) << c.asked << " " << c.typed << " " << table;
        }
    }
}

TEST_F(SpellTestWordsTest, GradeBoundsOfEveryType) {
    struct Case {
        int type, lower, upper;
    };
    const Case cases[] = {{8, 0, 3}, {9, 3, 5}, {10, 5, 10}, {7, 5, 10}, {0, 5, 10}};
    for (const Case& c : cases) {
        int lower = -1, upper = -1;
        SpellTestWords::gradeBounds(c.type, lower, upper);
        EXPECT_EQ(lower, c.lower) << c.type;
        EXPECT_EQ(upper, c.upper) << c.type;
    }
}

TEST_F(SpellTestWordsTest, ABandThatGivesNoWordEndsItsDrawsBoundedly) {
    struct Case {
        const char* name;
        bool table;
        const char* line;
    };
    const Case cases[] = {{"no row in the band", true, "no test word has a grade between 3 and 5"},
                          {"a failing query", false, "no test word could be drawn between grades 3 and 5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        datatest::sql(data(c.table ? "band.db" : "band-broken.db"),
                      c.table ? std::string(datatest::kWordlistTable) +
                                    "insert into wordlist(word,len,cn,hard) values('one',3,'n.',1);"
                              : "create table other(x integer);");
        WordDB store(c.table ? "band.db" : "band-broken.db");
        SpellTestWords pool(store, SPELL_GAME_TEST_MEDIUM);
        EXPECT_EQ(pool.draw({}), nullptr);
        EXPECT_EQ(logCapture_.count(c.line), 1u);
        // Drawing again stays bounded.
        EXPECT_EQ(pool.draw({}), nullptr);
    }
}

}  // namespace
