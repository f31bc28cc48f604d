// The word book on a real SQLite file: what enters it and what leaves it, the order of the
// page, the scores of the progress page, and a file shared with another connection or
// found damaged.
#include "data/SpellWordBook.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "data/DataTestSupport.h"
#include "learning/LearningTestSupport.h"

namespace {

using learningtest::noonOf;

constexpr std::int64_t kDay = 20000;  // a day in 2024

class SpellWordBookTest : public datatest::DataTest {
protected:
    std::string bookPath() const { return data(SpellWordBook::kFileName).string(); }
    // Busy waits short enough for a test that holds the file.
    SpellWordBook open() {
        return SpellWordBook(bookPath(), [this](const std::string& w) { return list_.count(w) > 0; },
                             {.attempts = 3, .waitMs = 20});
    }
    std::vector<std::string> words(const SpellWordBook& book) const {
        std::vector<std::string> out;
        for (const auto& entry : book.entries())
            out.push_back(entry.word);
        return out;
    }

    std::set<std::string> list_{"tea", "oak", "apple", "river"};
};

TEST_F(SpellWordBookTest, MissedWordsAreKeptTheLastMissedFirst) {
    SpellWordBook book = open();
    ASSERT_TRUE(book.usable());
    EXPECT_TRUE(book.addMissed("tea", 3, noonOf(kDay)));
    EXPECT_TRUE(book.addMissed("oak", 8, noonOf(kDay) + 60));
    EXPECT_TRUE(book.addMissed("tea", 4, noonOf(kDay + 2)));

    EXPECT_EQ(words(book), (std::vector<std::string>{"tea", "oak"}));
    const auto tea = book.find("tea");
    ASSERT_TRUE(tea);
    EXPECT_EQ(tea->mode, 3) << "the mode it was first missed in";
    EXPECT_EQ(tea->firstMissed, noonOf(kDay));
    EXPECT_EQ(tea->lastMissed, noonOf(kDay + 2));
    EXPECT_EQ(tea->timesMissed, 2);
    EXPECT_EQ(tea->place, (SpellReviewSchedule::Place{1, kDay + 3, false}));

    // Another book on the same file (the next launch) reads the same.
    SpellWordBook again = open();
    EXPECT_EQ(words(again), words(book));
    EXPECT_EQ(again.find("oak")->timesMissed, 1);
}

// A first launch shows the book's counts on the menu: with nothing kept yet they are read
// without making a file, and the first change makes it; another connection's file is found
// at the next read.
TEST_F(SpellWordBookTest, ABookNobodyWroteMakesNoFileUntilTheFirstChange) {
    SpellWordBook book = open();
    EXPECT_TRUE(book.usable());
    EXPECT_EQ(book.counts(kDay).words, 0);
    EXPECT_TRUE(book.entries().empty());
    EXPECT_TRUE(book.playDays().empty());
    EXPECT_FALSE(datatest::fs::exists(bookPath()));

    SpellWordBook other = open();
    ASSERT_TRUE(other.addMissed("tea", 3, noonOf(kDay)));
    EXPECT_TRUE(datatest::fs::exists(bookPath()));
    EXPECT_EQ(words(book), std::vector<std::string>{"tea"}) << "the other's file, read once it is there";
    ASSERT_TRUE(book.recordGame(3, 5, noonOf(kDay)));
    EXPECT_EQ(other.lastScores(3), std::vector<int>{5});
}

TEST_F(SpellWordBookTest, WordsOutsideTheListNeverEnter) {
    SpellWordBook book = open();
    // A word the list dropped (or never held, as an offensive one) is refused.
    EXPECT_FALSE(book.addMissed("damn", 3, noonOf(kDay)));
    EXPECT_FALSE(book.restore({"damn", 3, 1, 1, 1, {}}));
    EXPECT_TRUE(book.entries().empty());
    EXPECT_TRUE(log_->contains("\"damn\" is not in the word list; not kept"));
}

TEST_F(SpellWordBookTest, WordsALaterListDroppedLeaveTheBookWithALogLine) {
    {
        SpellWordBook book = open();
        ASSERT_TRUE(book.addMissed("tea", 3, noonOf(kDay)));
        ASSERT_TRUE(book.addMissed("oak", 3, noonOf(kDay)));
    }
    list_.erase("oak");
    SpellWordBook book = open();
    EXPECT_EQ(words(book), (std::vector<std::string>{"tea"}));
    EXPECT_TRUE(log_->contains("\"oak\" is no longer in the word list; removed from the book"));
    EXPECT_EQ(datatest::one(bookPath(), "select count(*) from words"), "1") << "gone from the file too";
}

TEST_F(SpellWordBookTest, RemovedWordComesBackAsItWasOnUndo) {
    SpellWordBook book = open();
    ASSERT_TRUE(book.addMissed("tea", 5, noonOf(kDay)));
    ASSERT_TRUE(book.addMissed("tea", 5, noonOf(kDay + 1)));
    ASSERT_TRUE(book.recordReview("tea", true, kDay + 2));
    const SpellWordBook::Entry before = *book.find("tea");

    EXPECT_TRUE(book.remove("tea"));
    EXPECT_FALSE(book.find("tea"));
    EXPECT_FALSE(book.remove("tea")) << "nothing left to remove";
    EXPECT_TRUE(book.restore(before));
    const auto after = book.find("tea");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->timesMissed, before.timesMissed);
    EXPECT_EQ(after->firstMissed, before.firstMissed);
    EXPECT_EQ(after->place, before.place);
}

TEST_F(SpellWordBookTest, CountsWordsDueAndLearned) {
    SpellWordBook book = open();
    for (const char* word : {"tea", "oak", "apple"})
        ASSERT_TRUE(book.addMissed(word, 3, noonOf(kDay)));
    EXPECT_EQ(book.counts(kDay).due, 0) << "a word missed today is due tomorrow";
    EXPECT_EQ(book.counts(kDay + 1).due, 3);

    ASSERT_TRUE(book.restore({"river", 3, 1, 1, 1, {SpellReviewSchedule::kBoxes, kDay + 1, false}}));
    ASSERT_TRUE(book.recordReview("river", true, kDay + 1));
    ASSERT_TRUE(book.recordReview("oak", true, kDay + 1));
    const SpellWordBook::Counts counts = book.counts(kDay + 1);
    EXPECT_EQ(counts.words, 4);
    EXPECT_EQ(counts.due, 2);
    EXPECT_EQ(counts.learned, 1);
    std::vector<std::string> due;
    for (const auto& entry : book.due(kDay + 1))
        due.push_back(entry.word);
    EXPECT_EQ(due, (std::vector<std::string>{"apple", "tea"}));
    EXPECT_FALSE(book.recordReview("pear", true, kDay + 1)) << "not in the book";
}

TEST_F(SpellWordBookTest, KeepsTheLatestThirtyScoresOfEachModeAndTheDaysPlayed) {
    SpellWordBook book = open();
    for (int game = 1; game <= 35; ++game)
        ASSERT_TRUE(book.recordGame(3, game, noonOf(kDay + game / 10)));
    ASSERT_TRUE(book.recordGame(11, 7, noonOf(kDay + 9)));

    std::vector<int> expected;
    for (int game = 6; game <= 35; ++game)
        expected.push_back(game);
    EXPECT_EQ(book.lastScores(3), expected);
    EXPECT_EQ(book.lastScores(11), std::vector<int>{7});
    EXPECT_TRUE(book.lastScores(4).empty());
    EXPECT_EQ(book.playDays(), (std::vector<std::int64_t>{kDay, kDay + 1, kDay + 2, kDay + 3, kDay + 9}));
}

// Another process holding the file for a moment is waited for; holding it longer than the
// bounded wait leaves the store unusable for the run, and the file untouched.
TEST_F(SpellWordBookTest, AFileHeldByAnotherConnectionIsNeverSetAside) {
    {
        SpellWordBook book = open();
        ASSERT_TRUE(book.addMissed("tea", 3, noonOf(kDay)));
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(bookPath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        SpellWordBook held = open();
        EXPECT_FALSE(held.usable());
        EXPECT_FALSE(held.addMissed("oak", 3, noonOf(kDay)));
        EXPECT_TRUE(log_->contains("a missed word is not kept"));
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);

    // Both open at once: each sees what the other wrote.
    SpellWordBook first = open();
    SpellWordBook second = open();
    ASSERT_TRUE(second.addMissed("oak", 3, noonOf(kDay) + 5));
    EXPECT_EQ(words(first), (std::vector<std::string>{"oak", "tea"}));
    sqlite3_close(other);
    EXPECT_FALSE(datatest::fs::exists(bookPath() + ".damaged-1"));
}

TEST_F(SpellWordBookTest, ADamagedFileIsSetAsideAndTheBookStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;  // the file's content; empty: `sql` makes it
        const char* sql;
    };
    const Case cases[] = {
        {"not a database", std::string(4096, 'x'), nullptr},
        {"words without the book's columns", "", "create table words(word text); pragma user_version = 1;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        datatest::fs::remove(bookPath());
        datatest::fs::remove(bookPath() + ".damaged-1");
        if (c.sql) {
            datatest::sql(bookPath(), c.sql);
        } else {
            std::ofstream(bookPath(), std::ios::binary) << c.bytes;
        }
        SpellWordBook book = open();
        EXPECT_TRUE(datatest::fs::exists(bookPath() + ".damaged-1"));
        EXPECT_TRUE(book.usable());
        EXPECT_TRUE(book.addMissed("tea", 3, noonOf(kDay)));
        EXPECT_EQ(words(book), std::vector<std::string>{"tea"});
    }
}

}  // namespace
