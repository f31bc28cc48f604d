// The game pages' countdown on its own: ticks, the time bars' share, the early stop, the
// clock and the last-seconds signal, on both sides of each threshold.
#include "pagekit/SpellCountdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/RecordingAudioBackend.h"
#include "data/SpellMusic.h"
#include "scene/ColorLayer.h"
#include "testing/NamedCase.h"
#include "testing/StageTest.h"
#include "ui/Label.h"
#include "util/SpellPageStyle.h"

namespace {

// Drives a countdown tick by tick and checks what it feeds: two side bars, a clock label, a tick
// sound and a callback for the last seconds. The fixture attaches the bars and records the
// callbacks; a test then starts a budget given in ticks, steps it and compares the results. Fifty
// ticks make a second, so the last five seconds begin with 250 ticks left. The clock is attached
// by the tests that need it, before they start a budget.
constexpr float kHeight = 1000;

class SpellCountdownTest : public qe::StageTest {
protected:
    void SetUp() override {
        qe::StageTest::SetUp();
        left = qe::ColorLayer::create(qe::Color4B(kSpellBackgroundGrey, 255), 6, 0);
        right = qe::ColorLayer::create(qe::Color4B(kSpellBackgroundGrey, 255), 6, 0);
        page()->addChild(left);
        page()->addChild(right);
        // kHeight is the height the bars reach when the whole budget is used up.
        countdown.attachBars(left, right, kHeight);
        // The callback reads remainTicks itself, so a recorded pair also shows that the tick was
        // already taken off when the signal came.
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
    // Ticks left after the steps; negative once the countdown is stepped past its end.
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
    // The bars grow with the share used: 150 of 300 ticks give half of kHeight, and 330 of 300
    // give 1.1 times it, so the height is not capped at the end.
    EXPECT_NEAR(left->contentSize().height, c.barHeight, 0.01);
    EXPECT_EQ(right->contentSize(), left->contentSize());
    EXPECT_FLOAT_EQ(left->contentSize().width, 6 * spellLayoutScale());
    // Red from the last five seconds on.
    const qe::Color3B bars =
        c.remain <= 5 * SpellCountdown::kTicksPerSecond ? kSpellLastSecondsRed : qe::Color3B{255, 84, 60};
    EXPECT_EQ(left->color(), bars);
    EXPECT_EQ(right->color(), bars);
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
    // Without a start() there is no budget to take a share of, so the bars must stay at height 0,
    // even when ticks run.
    countdown.fillBars();
    EXPECT_FLOAT_EQ(left->contentSize().height, 0);
    steps(3);
    EXPECT_FLOAT_EQ(left->contentSize().height, 0);
}

TEST_F(SpellCountdownTest, StopEndsOnlyACountdownWithTicksLeft) {
    countdown.start(300, {0, 0, 0});
    steps(10);
    // stop() returns true only when it cuts off remaining ticks, here 290, and drops them to 0.
    // That is why the second call returns false.
    EXPECT_TRUE(countdown.stop());
    EXPECT_EQ(countdown.remainTicks, 0);
    EXPECT_FALSE(countdown.stop());
    countdown.start(300, {0, 0, 0});
    steps(300);
    // At exactly 0 the budget ran out by itself, so there is nothing to stop. Two ticks later the
    // call must also leave the -2 as it is and not reset it to 0.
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
    // These ticks end at 201, one short of the four-second mark, so there is no second signal yet.
    steps(49);
    EXPECT_EQ(signals.size(), 1u);
    steps(300);  // on to 0 and past it: nothing at 0 or below
    EXPECT_EQ(signals, (std::vector<Signal>{{250, 5}, {200, 4}, {150, 3}, {100, 2}, {50, 1}}));
}

TEST_F(SpellCountdownTest, AShortBudgetSignalsOnlyTheSecondsItHas) {
    // 120 ticks are 2.4 seconds. The marks at 100 and 50 are met after 20 and 70 steps; those for
    // 5, 4 and 3 seconds lie above the budget and are not made up for.
    countdown.start(120, {0, 0, 0});
    steps(120);
    EXPECT_EQ(signals, (std::vector<Signal>{{100, 2}, {50, 1}}));
    EXPECT_EQ(countdown.secondsLeft(), 0);
}

TEST_F(SpellCountdownTest, ANewBudgetSignalsAgainAndAnEarlyStopSignalsNothing) {
    countdown.start(300, {0, 0, 0});
    steps(60);
    // Stopped with 240 ticks left, the countdown drops to 0 without signalling the marks at 200,
    // 150, 100 and 50 that it jumps over.
    countdown.stop();
    EXPECT_EQ(signals, (std::vector<Signal>{{250, 5}}));
    signals.clear();
    // 260 lies just above the 250 mark, so ten steps reach it. The signal must come again although
    // the previous budget already gave it.
    countdown.start(260, {0, 0, 0});
    steps(10);
    EXPECT_EQ(signals, (std::vector<Signal>{{250, 5}}));
}

// The clock beside the score: whole seconds left, the theme's colour made readable until
// the last five seconds, then red with the bars and a soft tick as each of them begins;
// every check on both sides of its tick.
struct ClockCase : qe::NamedCase {
    int steps;
    const char* text;
    bool red;
    int tickSounds;
};

class SpellCountdownClock : public SpellCountdownTest, public ::testing::WithParamInterface<ClockCase> {
protected:
    int tickSounds() {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise, so other recorded audio calls do not
        // count.
        for (const std::string& call : h().audio().calls())
            n += call == "playEffect c/music/spl_tick.wav";
        return n;
    }
};

TEST_P(SpellCountdownClock, ShowsTheSecondsLeftAndTurnsRedInTheLastFive) {
    const ClockCase& c = GetParam();
    // The music object is shared, so the effects switch is set here and not assumed.
    SpellMusic::sharedMusic()->setMusicEffectOn(true);
    qe::Label* clock = qe::Label::create(" ", kSpellScoreFont, 64);
    page()->addChild(clock);
    countdown.attachClock(clock);
    EXPECT_EQ(clock->string(), " ") << "nothing before the first budget";
    countdown.start(300, {255, 84, 60});
    // Cleared after start(), so that only sounds made by the steps are counted.
    h().audio().clear();
    steps(c.steps);
    // Seconds are rounded up: 251 ticks left show 6, 250 show 5 and 1 shows 1. Below zero the text
    // stays at 0.
    EXPECT_EQ(clock->string(), c.text);
    EXPECT_EQ(clock->color(), c.red ? kSpellLastSecondsRed : spellTextOnPage({255, 84, 60}));
    EXPECT_EQ(left->color(), (c.red ? kSpellLastSecondsRed : qe::Color3B{255, 84, 60}));
    EXPECT_EQ(tickSounds(), c.tickSounds);
}

INSTANTIATE_TEST_SUITE_P(
    Seconds, SpellCountdownClock,
    ::testing::Values(ClockCase{{"Fresh"}, 0, " ", false, 0},  // the number comes with the first tick
                      ClockCase{{"OneTickIn"}, 1, "6", false, 0},
                      ClockCase{{"JustBeforeTheLastFive"}, 49, "6", false, 0},
                      ClockCase{{"TheLastFiveBegin"}, 50, "5", true, 1},
                      ClockCase{{"FourBegin"}, 100, "4", true, 2},
                      ClockCase{{"JustBeforeTheEnd"}, 299, "1", true, 5},
                      ClockCase{{"TheEnd"}, 300, "0", true, 5}, ClockCase{{"PastTheEnd"}, 330, "0", true, 5}),
    qe::CaseName());

TEST_F(SpellCountdownTest, ANewBudgetTakesTheClockAndBarsBackToTheThemeAndEffectsOffSilenceTheTick) {
    qe::Label* clock = qe::Label::create(" ", kSpellScoreFont, 64);
    page()->addChild(clock);
    countdown.attachClock(clock, "%3d", kSpellGreyDark, false);  // as the timed page shows it
    countdown.start(300, {30, 144, 255});
    steps(60);
    ASSERT_EQ(clock->color(), kSpellLastSecondsRed);
    countdown.start(300, {30, 144, 255});
    steps(1);
    // This clock rounds down, so 299 ticks show 5 where the default clock shows 6, padded to three
    // places. It reads 5 without being red, because the colour follows the ticks and 299 is still
    // above 250.
    EXPECT_EQ(clock->string(), "  5");
    EXPECT_EQ(clock->color(), kSpellGreyDark) << "a fixed colour stays";
    EXPECT_EQ(left->color(), (qe::Color3B{30, 144, 255}));

    SpellMusic::sharedMusic()->setMusicEffectOn(false);
    h().audio().clear();
    // Going from 299 down to 239 crosses the 250 mark, where a tick would sound with effects on.
    steps(60);
    EXPECT_TRUE(h().audio().calls().empty());
    // Switched back on because the shared setting outlives this test.
    SpellMusic::sharedMusic()->setMusicEffectOn(true);
}

}  // namespace
