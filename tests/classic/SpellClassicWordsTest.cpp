// The classic word pool on real word lists, without a page: what a draw gives, that a game
// never repeats a word while its pool has another, and the bound once the pool is played.
#include "classic/SpellClassicWords.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/DataTestSupport.h"
#include "data/SpellWord.h"
#include "data/WordDB.h"

namespace {

// Draws words from small database lists written for each test and compares the distinct results
// with an exact set, so the order of random draws does not matter. listOf() writes the rows and
// opens a store on them, a pool is built over that store, and drawn() collects what repeated draws
// return.
struct Row {
    const char* word;
    int hard = 0;
    int subject = 1;
};

class SpellClassicWordsTest : public datatest::DataTest {
protected:
    // The fixture owns the store, and the next call destroys it, so the reference and any pool
    // over it must not be used beyond that.
    WordDB& listOf(const std::vector<Row>& words) {
        std::string rows = datatest::kWordlistTable;
        for (const Row& w : words) {
            const std::string text = w.word;
            // Each word is its own only answer: "sun" is stored with "sun;" and length 3. The text
            // goes into the SQL unescaped, so it must hold no apostrophe.
            rows += "insert into wordlist(word,answer,len,cn,hard,subject) values('" + text + "','" + text +
                    ";'," + std::to_string(text.size()) + ",'n.'," + std::to_string(w.hard) + "," +
                    std::to_string(w.subject) + ");";
        }
        // A new name each time, because the previous store is still open while this file is
        // written.
        const std::string file = "classic" + std::to_string(++lists_) + ".db";
        datatest::sql(data(file), rows);
        store_ = std::make_unique<WordDB>(file.c_str());
        return *store_;
    }
    // The texts of `draws` draws with `played` handed in each time; "" for a draw of none.
    std::set<std::string> drawn(SpellClassicWords& pool, const std::set<std::string>& played, int draws) {
        std::set<std::string> out;
        for (int i = 0; i < draws; ++i) {
            std::unique_ptr<SpellWord> word = pool.draw(played);
            // A null draw becomes "", so an expected {""} means that all draws gave none.
            out.insert(word ? word->word : "");
        }
        return out;
    }

private:
    std::unique_ptr<WordDB> store_;
    int lists_ = 0;
};

TEST_F(SpellClassicWordsTest, DrawsOnlyPlayableWordsOfTheGamesLength) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        int letters;
        std::set<std::string> played;
        std::set<std::string> expected;
    };
    // The third value of a row is its subject, and 0 makes it unplayable; the second is its
    // hardness.
    const std::vector<Case> cases = {
        {"other lengths stay out", {{"sun"}, {"tree"}, {"apple"}}, 4, {}, {"tree"}},
        {"an unplayable row stays out", {{"sun"}, {"tea", 0, 0}}, 3, {}, {"sun"}},
        {"a hard row stays out for a new player", {{"sun"}, {"tea", 9}}, 3, {}, {"sun"}},
        {"a played word is not drawn again", {{"sun"}, {"tea"}, {"oak"}}, 3, {"sun", "oak"}, {"tea"}},
        {"no word of the length gives none", {{"tree"}}, 3, {}, {""}},
        {"an empty list gives none", {}, 5, {}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpellClassicWords pool(listOf(c.rows), c.letters);
        EXPECT_EQ(drawn(pool, c.played, 20), c.expected);
    }
}

TEST_F(SpellClassicWordsTest, APlayedPoolGivesItsWordsAgainWithALogLine) {
    SpellClassicWords pool(listOf({{"sun"}, {"tea"}}), 3);
    // Both words must turn up within 20 draws; at even odds, one would be missed about twice in a
    // million runs.
    EXPECT_EQ(drawn(pool, {"sun", "tea"}, 20), (std::set<std::string>{"sun", "tea"}));
    EXPECT_EQ(logCapture_.count("has been played in this game"), 20u);
}

TEST_F(SpellClassicWordsTest, AFailingStoreGivesNone) {
    // The file opens but has no wordlist table, so the query itself fails, unlike the empty list
    // above.
    datatest::sql(data("broken.db"), "create table other(x integer);");
    WordDB store("broken.db");
    SpellClassicWords pool(store, 3);
    EXPECT_EQ(pool.draw({}), nullptr);
    // A played word must not turn the failure into a replay of the pool.
    EXPECT_EQ(pool.draw({"sun"}), nullptr);
}

}  // namespace
