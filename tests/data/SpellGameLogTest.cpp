/*
 * Checks how the number of right words per word length, kept in the shared settings, decides the
 * highest grade open to the player. A test either writes the count with setCount or raises it with
 * playGameOnce and then reads count and ceiling back through the singleton, so the settings are
 * the state that links the steps. Reopening the settings shows what a new launch would find.
 */
#include "data/SpellGameLog.h"

#include <gtest/gtest.h>

#include <climits>

#include "DataTestSupport.h"

namespace {

using datatest::DataTest;

class SpellGameLogTest : public DataTest {
protected:
    // The key is built from the length, so 3 gives SPELL_KEY_GAME3_TIMES. There is no flush here:
    // the value lives in the open settings until something writes them out.
    void setCount(int length, int count) {
        qe::Settings::shared().setInt("SPELL_KEY_GAME" + std::to_string(length) + "_TIMES", count);
    }
};

TEST_F(SpellGameLogTest, FreshInstallGivesCeilingTwoForEveryLength) {
    auto* log = SpellGameLog::sharedLog();
    for (int length : {3, 4, 5}) {
        EXPECT_EQ(log->getGameTimes(length), 0);
        EXPECT_EQ(log->getGameMaxHardLevel(length), 2) << length;
    }
    EXPECT_TRUE(log_->contains("wordlen:3 time:0"));
}

TEST_F(SpellGameLogTest, CeilingFollowsTheTableOnBothSidesOfEachStep) {
    struct Case {
        int length;
        int count;
        int ceiling;
    };
    // The counts sit on both sides of each step: for length 3, a count of 4 still gives 2 and 5
    // gives 3, then 19 stays at 3 and 20 gives 4. The last step of each length jumps to 50.
    const Case cases[] = {
        {3, 4, 2},    {3, 5, 3},   {3, 19, 3},  {3, 20, 4},  {3, 29, 4},  {3, 30, 5},   {3, 49, 5},
        {3, 50, 50},  {4, 9, 2},   {4, 10, 3},  {4, 49, 3},  {4, 50, 4},  {4, 79, 4},   {4, 80, 5},
        {4, 99, 5},   {4, 100, 6}, {4, 199, 6}, {4, 200, 7}, {4, 299, 7}, {4, 300, 9},  {4, 499, 9},
        {4, 500, 50}, {5, 9, 2},   {5, 10, 3},  {5, 29, 3},  {5, 30, 4},  {5, 49, 4},   {5, 50, 5},
        {5, 119, 5},  {5, 120, 6}, {5, 199, 6}, {5, 200, 7}, {5, 299, 7}, {5, 300, 50}, {5, 100000, 50},
    };
    for (const Case& c : cases) {
        setCount(c.length, c.count);
        EXPECT_EQ(SpellGameLog::sharedLog()->getGameMaxHardLevel(c.length), c.ceiling)
            << c.length << " letters, count " << c.count;
    }
}

TEST_F(SpellGameLogTest, OtherLengthsAreUnlimitedAndUncounted) {
    auto* log = SpellGameLog::sharedLog();
    EXPECT_EQ(log->getGameMaxHardLevel(6), 50);
    EXPECT_EQ(log->getGameTimes(6), 0);
    EXPECT_EQ(log->getGameMinHardLevel(3), 0);
    EXPECT_EQ(log->getGameMinHardLevel(6), 0);
}

TEST_F(SpellGameLogTest, RightWordIsCountedAndWrittenOutAtOnce) {
    auto* log = SpellGameLog::sharedLog();
    // One below the first step for length 3, so a single right word brings the count to 5 and
    // lifts the ceiling from 2 to 3.
    setCount(3, 4);
    EXPECT_TRUE(log->playGameOnce(3));
    EXPECT_TRUE(log_->contains("play game3 once: 5"));
    EXPECT_EQ(log->getGameMaxHardLevel(3), 3);
    // What was flushed is what a restart reads.
    qe::Settings::shared().reopen();
    EXPECT_EQ(log->getGameTimes(3), 5);
    EXPECT_EQ(log->getGameTimes(4), 0);
}

// The stored count is outside input: a file may hold the largest int, and counting the next
// right word must neither wrap to a negative count nor overflow.
TEST_F(SpellGameLogTest, CountAtTheLargestIntStaysThere) {
    auto* log = SpellGameLog::sharedLog();
    setCount(4, INT_MAX);
    EXPECT_TRUE(log->playGameOnce(4));
    EXPECT_EQ(log->getGameTimes(4), INT_MAX);
    EXPECT_EQ(log->getGameMaxHardLevel(4), 50);
    qe::Settings::shared().reopen();
    EXPECT_EQ(log->getGameTimes(4), INT_MAX);
}

}  // namespace
