#include "FramePacer.h"

#include <gtest/gtest.h>

namespace {

constexpr double kInterval = 1.0 / 60;

TEST(FramePacerTest, RunsAtTheIntervalAndSleepsUntilTheNextFrame) {
    FramePacer p;
    EXPECT_EQ(p.sleepMs(10.0, true), 0);
    EXPECT_DOUBLE_EQ(p.beginFrame(10.0, kInterval), kInterval);
    // 5 ms into the frame: sleep the 11.67 ms left, rounded up, and do not run early.
    EXPECT_EQ(p.sleepMs(10.005, true), 12);
    EXPECT_FALSE(p.due(10.005));
    EXPECT_TRUE(p.due(10.0 + kInterval));
    EXPECT_NEAR(p.beginFrame(10.0 + kInterval + 0.001, kInterval), kInterval + 0.001, 1e-9);
    // The schedule keeps its own beat: the late start does not push later frames back.
    EXPECT_FALSE(p.due(10.0 + 2 * kInterval - 1e-6));
    EXPECT_TRUE(p.due(10.0 + 2 * kInterval + 1e-9));
}

TEST(FramePacerTest, IdleSleepsUntilAnEventAndTheWaitIsNoGameTime) {
    FramePacer p;
    p.beginFrame(1.0, kInterval);
    p.idle();
    ASSERT_TRUE(p.restReached(2.0));  // the rest a second after the frame (test below)
    EXPECT_EQ(p.sleepMs(2.5, false), -1);
    // A tap after five idle seconds: the frame it starts is a nominal one.
    EXPECT_EQ(p.sleepMs(6.0, true), 0);
    EXPECT_DOUBLE_EQ(p.beginFrame(6.0, kInterval), kInterval);
    EXPECT_NEAR(p.beginFrame(6.0 + kInterval, kInterval), kInterval, 1e-9);
}

TEST(FramePacerTest, ComesToRestOnceAfterFramesThenSleepsUntilAnEvent) {
    FramePacer p;
    // No frame ran yet: nothing to rest from.
    EXPECT_EQ(p.sleepMs(0.0, false), -1);
    EXPECT_FALSE(p.restReached(5.0));
    for (double start : {10.0, 20.0}) {
        SCOPED_TRACE(start);
        p.beginFrame(start, kInterval);
        p.beginFrame(start + kInterval, kInterval);
        p.idle();
        // The idle sleep ends when the rest is reached, a second after the last frame.
        EXPECT_NEAR(p.sleepMs(start + kInterval + 0.2, false), 800, 1);
        EXPECT_FALSE(p.restReached(start + kInterval + 0.999));
        EXPECT_TRUE(p.restReached(start + kInterval + 1.0));
        // Once per rest: then the loop sleeps until the next event.
        EXPECT_FALSE(p.restReached(start + 5.0));
        EXPECT_EQ(p.sleepMs(start + 5.0, false), -1);
    }
    // A frame wanted is no rest, however long since the last one ran.
    p.beginFrame(30.0, kInterval);
    EXPECT_FALSE(p.restReached(40.0));
    EXPECT_EQ(p.sleepMs(40.0, true), 0);
}

TEST(FramePacerTest, AStallIsCappedAndNotCaughtUpInABurst) {
    FramePacer p;
    p.beginFrame(0.0, kInterval);
    EXPECT_DOUBLE_EQ(p.beginFrame(2.0, kInterval), FramePacer::kMaxFrameSeconds);
    EXPECT_FALSE(p.due(2.0 + kInterval / 2));  // the next frame is a whole interval on
    EXPECT_TRUE(p.due(2.0 + kInterval));
}

TEST(FramePacerTest, BlankFramesAtStartRunAtOnceUntilOneDrawsOrThereWereTooMany) {
    const struct {
        const char* name;
        int blankFrames;  // frames that draw nothing before one that draws
        int shownAt;      // the frame that counts as the first shown (1 = the first)
    } cases[] = {
        {"the first frame draws", 0, 1},
        {"a splash that draws nothing", 1, 2},
        {"the most blank frames run at once", FramePacer::kBlankStartFrames,
         FramePacer::kBlankStartFrames + 1},
        {"a page that never draws", 100, FramePacer::kBlankStartFrames + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer p;
        double t = 5.0;
        int frame = 0;
        bool shown = false;
        while (!shown) {
            ++frame;
            ASSERT_TRUE(p.due(t));
            EXPECT_DOUBLE_EQ(p.beginFrame(t, kInterval), kInterval);  // each a nominal frame
            shown = p.startFrameShown(frame > c.blankFrames);
            t += 0.002;  // a blank frame's own cost; the next one does not wait the interval
        }
        EXPECT_EQ(frame, c.shownAt);
        // From the first shown frame on, the loop keeps its pace.
        EXPECT_FALSE(p.due(t));
    }
}

}  // namespace
