// Timers: calls per game second at any frame rate, re-scheduling, catch-up limits, and
// changes made from inside a callback.
#include "core/Scheduler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/EngineFixture.h"

namespace qe {
namespace {

// Records every callback it gets, so the tests can read how often and with what dt it was called.
// The count goes up before onTick runs, so a hook sees its own call counted: 1 on the first.
class Ticker : public Node {
public:
    static Ticker* create() { return make<Ticker>(); }
    void tick(float dt) {
        ++ticks;
        lastDt = dt;
        if (onTick)
            onTick(this);
    }
    void other(float) { ++others; }
    void update(float dt) override { updates.push_back(dt); }

    int ticks = 0;
    int others = 0;
    float lastDt = 0;
    std::vector<float> updates;
    std::function<void(Ticker*)> onTick;
};

class SchedulerTest : public testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        page_ = startPage();
        ticker_ = Ticker::create();
        page_->addChild(ticker_);
    }
    Scene* page_ = nullptr;
    // Not owned: the page's child list holds the reference. A test that takes the node off the
    // page keeps a RefPtr or stops using this pointer.
    Ticker* ticker_ = nullptr;
};

struct RateCase {
    int fps;
    int seconds;
};

// gtest finds this through the namespace of RateCase, so it must stay there; failures then show
// the rate and not raw bytes.
void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.fps << " fps for " << c.seconds << " s";
}

class SchedulerRateTest : public SchedulerTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(SchedulerRateTest, FiftyTicksPerGameSecondAtAnyFrameRate) {
    const auto [fps, seconds] = GetParam();
    ticker_->schedule(&Ticker::tick, 0.02f);
    for (int s = 1; s <= seconds; ++s) {
        // fps frames of 1/fps s make one game second, which holds 50 intervals of 0.02 s. At 7 fps
        // a frame of about 0.143 s owes seven calls and sometimes an eighth, so that case needs a
        // catch-up limit of at least 8.
        h().step(1.0f / static_cast<float>(fps), fps);
        // Exact equality after each second shows a tick lost to rounding in the second it happens;
        // 1/60 and 0.02 have no exact float value.
        EXPECT_EQ(ticker_->ticks, 50 * s) << fps << " fps after " << s << " s";
    }
    // The callback is passed its interval, not the frame's dt, which is about 0.033 s at 30 fps.
    EXPECT_FLOAT_EQ(ticker_->lastDt, 0.02f);
}

// The fps alone forms the test's name, and names within a suite must differ, so two cases cannot
// share an fps.
INSTANTIATE_TEST_SUITE_P(FrameRates, SchedulerRateTest,
                         ::testing::Values(RateCase{30, 10}, RateCase{60, 10}, RateCase{144, 10},
                                           RateCase{50, 3}, RateCase{7, 3}),
                         [](const auto& param) { return std::to_string(param.param.fps) + "fps"; });

TEST_F(SchedulerTest, TickComesOnlyOnceItsIntervalHasPassed) {
    ticker_->schedule(&Ticker::tick, 0.5f);
    h().step(0.49f);
    EXPECT_EQ(ticker_->ticks, 0);
    h().step(0.02f);
    EXPECT_EQ(ticker_->ticks, 1);
    // The 0.01 s over carries on: the next tick is due 0.49 s later.
    h().step(0.48f);
    EXPECT_EQ(ticker_->ticks, 1);
    h().step(0.02f);
    EXPECT_EQ(ticker_->ticks, 2);
}

TEST_F(SchedulerTest, SchedulingAgainOnlyChangesTheInterval) {
    ticker_->schedule(&Ticker::tick, 0.1f);
    h().step(0.05f);
    ticker_->schedule(&Ticker::tick, 0.02f);  // a second registration would double the ticks
    // The 0.05 s gathered under the first interval is kept: 0.05 + 0.05 = 0.1 s holds five
    // intervals of 0.02 s. Starting again from zero would give only two ticks.
    h().step(0.05f);
    // 0.1 s of game time in all, with the 0.02 s interval from the second call on.
    EXPECT_EQ(ticker_->ticks, 5);
    h().step(1);
    EXPECT_EQ(ticker_->ticks, 5 + Scheduler::kMaxCatchUpCalls);
}

TEST_F(SchedulerTest, DifferentMembersAreDifferentTimers) {
    ticker_->schedule(&Ticker::tick, 0.1f);
    ticker_->schedule(&Ticker::other, 0.25f);
    // Each of the two frames owes five calls at 0.1 s and two at 0.25 s, and the limit cuts
    // neither. The ten ticks match the constant only while it is 10.
    h().step(0.5f, 2);
    EXPECT_EQ(ticker_->ticks, Scheduler::kMaxCatchUpCalls);
    EXPECT_EQ(ticker_->others, 4);
    ticker_->unschedule(&Ticker::other);
    EXPECT_TRUE(ticker_->isScheduled(&Ticker::tick));
    EXPECT_FALSE(ticker_->isScheduled(&Ticker::other));
}

TEST_F(SchedulerTest, StalledFrameRunsAtMostTheCatchUpLimitAndDropsTheRest) {
    ticker_->schedule(&Ticker::tick, 0.02f);
    h().step(2);
    EXPECT_EQ(ticker_->ticks, Scheduler::kMaxCatchUpCalls);
    // Afterwards the rate is normal again, with no backlog.
    h().step(1.0f / 60, 60);
    EXPECT_EQ(ticker_->ticks, Scheduler::kMaxCatchUpCalls + 50);
}

TEST_F(SchedulerTest, UnschedulingItselfInsideTheCallbackStopsAtOnce) {
    ticker_->onTick = [](Ticker* t) { t->unschedule(&Ticker::tick); };
    ticker_->schedule(&Ticker::tick, 0.02f);
    h().step(0.1f);  // five are due in this frame; only the first runs
    h().step(1);
    EXPECT_EQ(ticker_->ticks, 1);
}

TEST_F(SchedulerTest, ReschedulingItselfInsideTheCallbackKeepsOneTimer) {
    ticker_->onTick = [](Ticker* t) { t->schedule(&Ticker::tick, 0.1f); };
    ticker_->schedule(&Ticker::tick, 0.1f);
    h().step(0.05f, 20);
    EXPECT_EQ(ticker_->ticks, 10);
}

TEST_F(SchedulerTest, CallbackScheduledFromACallbackStartsNextFrame) {
    // Interval 0 means a call in every frame. The starter runs in the second frame too, but
    // scheduling the same member again adds no timer, so only one tick is counted.
    ticker_->schedule(
        "starter", [this](float) { ticker_->schedule(&Ticker::tick, 0); }, 0);
    h().step(0.1f);
    EXPECT_EQ(ticker_->ticks, 0);
    h().step(0.1f);
    EXPECT_EQ(ticker_->ticks, 1);
}

TEST_F(SchedulerTest, EveryFrameCallbackGetsTheFrameDt) {
    ticker_->scheduleUpdate();
    h().step(0.016f);
    h().step(0.033f);
    ticker_->unscheduleUpdate();
    h().step(0.016f);
    EXPECT_EQ(ticker_->updates, (std::vector<float>{0.016f, 0.033f}));
}

TEST_F(SchedulerTest, ScheduleOnceRunsOnceAfterItsDelay) {
    int calls = 0;
    ticker_->scheduleOnce(
        "later", [&](float) { ++calls; }, 0.3f);
    h().step(0.29f);
    EXPECT_EQ(calls, 0);
    h().step(0.02f);
    EXPECT_EQ(calls, 1);
    h().step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ticker_->isScheduled("later"));
}

TEST_F(SchedulerTest, PausedWhileTheNodeIsOffStage) {
    RefPtr<Ticker> keep(ticker_);
    ticker_->schedule(&Ticker::tick, 0.1f);
    // With false the timers stay, paused; `keep` stops the removal from destroying the node.
    ticker_->removeFromParent(false);
    h().step(1);
    EXPECT_EQ(ticker_->ticks, 0);
    EXPECT_FALSE(director().needsRedraw()) << "a paused timer is no reason to draw";
    page_->addChild(ticker_);
    // The second spent off stage is not owed: only this 0.1 s counts, so one tick comes and no
    // catch-up.
    h().step(0.1f);
    EXPECT_EQ(ticker_->ticks, 1);
}

TEST_F(SchedulerTest, RemovalWithCleanupDropsTheTimers) {
    RefPtr<Ticker> keep(ticker_);
    ticker_->schedule(&Ticker::tick, 0.1f);
    ticker_->removeFromParent(true);
    page_->addChild(ticker_);
    h().step(1);
    EXPECT_EQ(ticker_->ticks, 0);
}

TEST_F(SchedulerTest, NodeThatRemovesItselfFromItsOwnCallbackLivesUntilItReturns) {
    bool stillReadable = false;
    ticker_->onTick = [&](Ticker* t) {
        t->removeFromParent(true);
        // The page held the only reference; the scheduler keeps the node alive here.
        stillReadable = t->ticks == 1;
    };
    ticker_->schedule(&Ticker::tick, 0.02f);
    // The pointer would dangle once the node has removed itself.
    ticker_ = nullptr;
    // Five calls are due, but the removal must end them after the first; a second would set
    // stillReadable to false.
    h().step(0.1f);
    EXPECT_TRUE(stillReadable);
    EXPECT_TRUE(page_->children().empty());
    h().step(0.1f);
}

TEST_F(SchedulerTest, CallbackThatRemovesAnotherNodeStopsThatNodesTimersInTheSameFrame) {
    Ticker* victim = Ticker::create();
    page_->addChild(victim);
    ticker_->onTick = [victim](Ticker*) { victim->removeFromParent(true); };
    ticker_->schedule(&Ticker::tick, 0);
    victim->schedule(&Ticker::tick, 0);
    h().step(0.1f);
    // The victim is not read here: its removal gave up the page's reference, so the pointer may
    // dangle.
    EXPECT_EQ(ticker_->ticks, 1);
}

TEST_F(SchedulerTest, DestroyedNodeLeavesNoTimerBehind) {
    {
        Ticker* loose = Ticker::create();
        loose->schedule(&Ticker::tick, 0);
        ReleasePool::shared().drain();  // the only reference goes
    }
    EXPECT_FALSE(director().scheduler().hasActiveCallbacks());
    h().step(0.1f);  // a timer left behind would call into the freed node
}

}  // namespace
}  // namespace qe
