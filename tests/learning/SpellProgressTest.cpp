// The progress page's figures: days in a row, and what one read of the word book gives.
#include "learning/SpellProgress.h"

#include <gtest/gtest.h>

#include "learning/LearningTestSupport.h"

namespace {

// Counts a run of played days and reads a progress summary from a word book. The first test hands
// day lists straight to the counter, with day 100 as today. The second writes games and a missed
// word through the book, then reads them back in one call and checks the scores, the due words and
// the run.
TEST(SpellProgress, DaysInARow) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> days;
        int run;  // on day 100
    };
    const Case cases[] = {
        {"never played", {}, 0},
        {"only today", {100}, 1},
        {"three days up to today", {90, 98, 99, 100}, 3},
        {"up to yesterday: the run still holds", {97, 98, 99}, 3},
        {"last played two days ago", {97, 98}, 0},
        {"a gap breaks the run", {95, 96, 98, 99, 100}, 3},
        {"days after today (a clock set back) are not counted", {99, 100, 101}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spellDaysInARow(c.days, 100), c.run) << c.name;
}

class SpellProgressReadTest : public datatest::DataTest {};

TEST_F(SpellProgressReadTest, ReadsEachModesScoresTheBookAndTheRun) {
    SpellWordBook book(data(SpellWordBook::kFileName).string(), [](const std::string&) { return true; });
    ASSERT_TRUE(book.recordGame(3, 4, learningtest::noonOf(200)));
    ASSERT_TRUE(book.recordGame(3, 9, learningtest::noonOf(201)));
    ASSERT_TRUE(book.recordGame(11, 2, learningtest::noonOf(201)));
    ASSERT_TRUE(book.addMissed("tea", 3, learningtest::noonOf(201)));

    // Day 202 is the day after the last game. Mode 6 has no games but still gets an entry, so
    // results can be matched to the requested modes by index.
    const SpellProgress progress = SpellProgress::read(book, {3, 6, 11}, 202);
    ASSERT_EQ(progress.modes.size(), 3u);
    EXPECT_EQ(progress.modes[0].scores, (std::vector<int>{4, 9}));
    EXPECT_EQ(progress.modes[0].best(), 9);
    EXPECT_TRUE(progress.modes[1].scores.empty());
    EXPECT_EQ(progress.modes[1].best(), 0);
    EXPECT_EQ(progress.modes[2].type, 11);
    EXPECT_EQ(progress.book.words, 1);
    // Missed on day 201, the word is due one day later, on 202.
    EXPECT_EQ(progress.book.due, 1);
    // Days 200 and 201 count. The two games on 201 make one day, and having no game yet on 202
    // does not end the run.
    EXPECT_EQ(progress.daysInARow, 2);
}

}  // namespace
