/*
 * Checks time stamp formatting and a stopwatch that keeps start times by event id and reports
 * elapsed processor time in milliseconds. The stopwatch tests share one utility object, so a start
 * time can outlive its test; they call startTiming before stopTime on the same id. Results are
 * observed through return values, captured standard output and the captured log.
 */
#include "util/TimeUtility.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "base/Log.h"
#include "testing/LogCapture.h"

namespace {

class TimeUtilityTest : public ::testing::Test {
protected:
    // Must be declared before log_, whose initializer takes the sink from it.
    qe::LogCapture logCapture_;
    qe::MemoryLogSink* log_ = &logCapture_.sink();
};

TEST_F(TimeUtilityTest, TimeStampsPadAllFieldsButTheYearOrNone) {
    struct Case {
        int year, month, day, hour, minute, second;
        const char* padded;
        const char* plain;
    };
    const Case cases[] = {
        {2014, 3, 7, 9, 5, 3, "2014-03-07-09-05-03", "201437953"},
        {2026, 12, 31, 23, 59, 58, "2026-12-31-23-59-58", "20261231235958"},
        {2000, 1, 1, 0, 0, 0, "2000-01-01-00-00-00", "200011000"},
    };
    for (const Case& c : cases) {
        std::tm t{};
        // std::tm counts years from 1900 and months from 0, so March 2014 is stored as 114 and 2.
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = c.second;
        EXPECT_EQ(TimeUtility::formatTimeStamp(t), c.padded);
        // Without padding or separators the text can't be parsed back: 11 January and 1 November
        // both give "111" after the year.
        EXPECT_EQ(TimeUtility::formatTimeStamp2(t), c.plain);
    }
    // Nineteen characters fit the padded form: four for the year, ten for the other fields and
    // five hyphens.
    EXPECT_EQ(TimeUtility::sharedUtility()->time_stamp_string().size(), 19u);
}

TEST_F(TimeUtilityTest, EventIdsOutsideTheTableAreRefused) {
    auto* timer = TimeUtility::sharedUtility();
    // 10 is the nearest id above 9, which the next test times successfully; -1 covers the lower
    // side.
    for (int id : {10, -1, 42}) {
        testing::internal::CaptureStdout();
        timer->startTiming(id);
        const int result = timer->stopTime(id);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, -1) << id;
        EXPECT_NE(out.find("event id is too large, enlarge EVENT_ID_AMOUNT in TimeUtility.h"),
                  std::string::npos);
    }
    EXPECT_TRUE(log_->lines().empty());
}

TEST_F(TimeUtilityTest, StopMeasuresProcessorTimeFromTheLastStart) {
    auto* timer = TimeUtility::sharedUtility();
    timer->startTiming(9);
    const std::clock_t start = std::clock();
    // Spinning uses up processor time, which a sleep would not. The loop runs for 50 ms and begins
    // after startTiming, so the measured span encloses it.
    while (std::clock() - start < CLOCKS_PER_SEC / 20) {
    }
    const int first = timer->stopTime(9);
    EXPECT_GE(first, 50);
    EXPECT_TRUE(log_->contains("###EVENT9 : "));
    // The start stays, so a later stop measures at least as much.
    EXPECT_GE(timer->stopTime(9), first);
}

TEST_F(TimeUtilityTest, SleepingHardlyAdvancesTheClock) {
    auto* timer = TimeUtility::sharedUtility();
    timer->startTiming(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // A wall clock would report about 300 here; the bound of 150 leaves room for processor time
    // spent meanwhile.
    EXPECT_LT(timer->stopTime(0), 150);
}

TEST_F(TimeUtilityTest, SelfCheckPrintsTheTimeTwice) {
    testing::internal::CaptureStdout();
    TimeUtility::sharedUtility()->test1();
    const std::string out = testing::internal::GetCapturedStdout();
    // Just the labels are matched, since the printed time differs from run to run.
    EXPECT_NE(out.find("current time :"), std::string::npos);
    EXPECT_NE(out.find("time string:"), std::string::npos);
}

}  // namespace
