// The game pages' countdown on its own: ticks, the time bars' share, the early stop and the
// last-seconds signal, on both sides of each threshold.
#include "pagekit/SpellCountdown.h"

#include <gtest/gtest.h>

#include <vector>

#include "scene/ColorLayer.h"
#include "testing/NamedCase.h"
#include "testing/StageTest.h"
#include "util/SpellLayout.h"

namespace {

constexpr float kHeight = 1000;

class SpellCountdownTest : public qe::StageTest {
protected:
    void SetUp() override {
        qe::StageTest::SetUp();
        left = qe::ColorLayer::create(qe::Color4B(kSpellBackgroundGrey, 255), 6, 0);
        right = qe::ColorLayer::create(qe::Color4B(kSpellBackgroundGrey, 255), 6, 0);
        page()->addChild(left);
        page()->addChild(right);
        countdown.attachBars(left, right, kHeight);
        countdown.onLastSeconds = [this](int seconds) {
            signals.push_back({countdown.remainTicks, seconds});
        };
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            countdown.step();
    }

    struct Signal {
        int ticksLeft;
        int seconds;
        bool operator==(const Signal&) const = default;
    };
    qe::ColorLayer* left = nullptr;
    qe::ColorLayer* right = nullptr;
    SpellCountdown countdown;
    std::vector<Signal> signals;
};

struct StepCase : qe::NamedCase {
    int budget;
    int steps;
    int remain;
    float barHeight;
};

class SpellCountdownStepTest : public SpellCountdownTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SpellCountdownStepTest, TicksAndBarsFollowTheShareUsedUp) {
    const StepCase& c = GetParam();
    countdown.start(c.budget, {255, 84, 60});
    steps(c.steps);
    EXPECT_EQ(countdown.remainTicks, c.remain);
    EXPECT_EQ(countdown.totalTicks, c.budget);
    EXPECT_NEAR(left->contentSize().height, c.barHeight, 0.01);
    EXPECT_EQ(right->contentSize(), left->contentSize());
    EXPECT_FLOAT_EQ(left->contentSize().width, 6 * spellLayoutScale());
    EXPECT_EQ(left->color(), (qe::Color3B{255, 84, 60}));
}

INSTANTIATE_TEST_SUITE_P(Budgets, SpellCountdownStepTest,
                         ::testing::Values(StepCase{{"Fresh"}, 750, 0, 750, 0},
                                           StepCase{{"OneTick"}, 750, 1, 749, kHeight / 750},
                                           StepCase{{"Half"}, 300, 150, 150, kHeight / 2},
                                           StepCase{{"RunOut"}, 300, 300, 0, kHeight},
                                           // A page that lets the tick run on (a classic row still judged).
                                           StepCase{{"PastZero"}, 300, 330, -30, kHeight * 1.1f}),
                         qe::CaseName());

TEST_F(SpellCountdownTest, NoBudgetLeavesTheBarsEmpty) {
    countdown.fillBars();
    EXPECT_FLOAT_EQ(left->contentSize().height, 0);
    steps(3);
    EXPECT_FLOAT_EQ(left->contentSize().height, 0);
}

TEST_F(SpellCountdownTest, StopEndsOnlyACountdownWithTicksLeft) {
    countdown.start(300, {0, 0, 0});
    steps(10);
    EXPECT_TRUE(countdown.stop());
    EXPECT_EQ(countdown.remainTicks, 0);
    EXPECT_FALSE(countdown.stop());
    countdown.start(300, {0, 0, 0});
    steps(300);
    EXPECT_FALSE(countdown.stop());
    steps(2);
    EXPECT_FALSE(countdown.stop());
    EXPECT_EQ(countdown.remainTicks, -2);
}

TEST_F(SpellCountdownTest, TheLastFiveSecondsAreSignalledAsEachBegins) {
    countdown.start(300, {0, 0, 0});
    steps(49);  // 251 ticks left: more than five seconds
    EXPECT_TRUE(signals.empty());
    steps(1);
    EXPECT_EQ(signals, (std::vector<Signal>{{250, 5}}));
    steps(49);
    EXPECT_EQ(signals.size(), 1u);
    steps(300);  // on to 0 and past it: nothing at 0 or below
    EXPECT_EQ(signals, (std::vector<Signal>{{250, 5}, {200, 4}, {150, 3}, {100, 2}, {50, 1}}));
}

TEST_F(SpellCountdownTest, AShortBudgetSignalsOnlyTheSecondsItHas) {
    countdown.start(120, {0, 0, 0});
    steps(120);
    EXPECT_EQ(signals, (std::vector<Signal>{{100, 2}, {50, 1}}));
    EXPECT_EQ(countdown.secondsLeft(), 0);
}

TEST_F(SpellCountdownTest, ANewBudgetSignalsAgainAndAnEarlyStopSignalsNothing) {
    countdown.start(300, {0, 0, 0});
    steps(60);
    countdown.stop();
    EXPECT_EQ(signals, (std::vector<Signal>{{250, 5}}));
    signals.clear();
    countdown.start(260, {0, 0, 0});
    steps(10);
    EXPECT_EQ(signals, (std::vector<Signal>{{250, 5}}));
}

}  // namespace
