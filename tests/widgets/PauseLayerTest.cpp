/*
 * Checks that an invisible cover takes the taps meant for the page below it and gives them back
 * once it has left. The fixture stacks a letter tile and then the cover on one page; a counter
 * node, set as the tile's target, shows whether a tap got through. The cover reports its touches
 * and buttons on standard output, so the tests capture that stream around each action. Time is
 * advanced by hand to look at the page before and after the fade.
 */
#include "widgets/SpellPauseLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetStage.h"
#include "base/RefPtr.h"
#include "scene/ColorLayer.h"
#include "widgets/SpellLetterButton.h"

namespace {

class TapCounter : public qe::Node {
public:
    static TapCounter* create() { return qe::make<TapCounter>(); }
    void pressed(SpellLetterButton*) { ++taps; }
    int taps = 0;
};

constexpr qe::Vec2 kTileAt{320, 500};

// A page at time-up: a tile with its page, then the cover over both.
class PauseLayerTest : public WidgetStage {
protected:
    void SetUp() override {
        WidgetStage::SetUp();
        counter = TapCounter::create();
        page()->addChild(counter);
        tile = SpellLetterButton::create(SPELL_BTN_ORANGE2, 't', 0, 1);
        tile->setPosition(kTileAt);
        tile->setTarget(counter, &TapCounter::pressed);
        page()->addChild(tile);
        cover = SpellPauseLayer::create("Time is up!");
        page()->addChild(cover);
        h().step(0);
    }
    // Taps and returns what the tap printed.
    std::string tapAndCapture(qe::Vec2 world) {
        ::testing::internal::CaptureStdout();
        h().tap(world);
        return ::testing::internal::GetCapturedStdout();
    }
    TapCounter* counter = nullptr;
    SpellLetterButton* tile = nullptr;
    // Held, so the test can still look at it once it has left its parent.
    qe::RefPtr<SpellPauseLayer> cover;
};

TEST_F(PauseLayerTest, KeepsTheTextAndShowsNothing) {
    EXPECT_EQ("Time is up!", cover->message);
    // Zero opacity over the full window size: taps are blocked everywhere while the page stays
    // visible.
    EXPECT_EQ(0, cover->colorLayer->opacity());
    EXPECT_EQ(qe::Director::shared().winSize(), cover->colorLayer->contentSize());
}

TEST_F(PauseLayerTest, TakesATapMeantForATileAndPrintsOneLine) {
    // The tile is 500 points up, which is 1136 - 500 = 636 down. The comparison is exact, so a
    // second line for the same tap would fail it.
    const std::string printed = tapAndCapture(kTileAt);
    // View coordinates: y runs down from the top of the 1136-point view.
    EXPECT_EQ("pause layer touch:320.00 636.00", printed);
    EXPECT_EQ(0, counter->taps);
    EXPECT_FALSE(h().log().contains("slb but callback"));
}

TEST_F(PauseLayerTest, GivesTapsBackFourTenthsOfASecondAfterResume) {
    ::testing::internal::CaptureStdout();
    cover->onResumeBtn();
    // GoogleTest allows one stdout capture at a time, so this one has to end before
    // tapAndCapture() starts its own.
    EXPECT_EQ("--- on resume ----\n", ::testing::internal::GetCapturedStdout());
    // Just short of the 0.4 seconds, to show that a fading cover still holds the taps back.
    h().advance(0.38);
    EXPECT_EQ(page(), cover->parent());
    EXPECT_EQ("pause layer touch:320.00 636.00", tapAndCapture(kTileAt));
    EXPECT_EQ(0, counter->taps);
    // Counted from the start of the wait above. The tap in between takes no game time, so this is
    // exactly 0.4 seconds after the resume.
    h().advanceTo(0.4);
    EXPECT_EQ(nullptr, cover->parent());
    EXPECT_EQ("", tapAndCapture(kTileAt));
    EXPECT_EQ(1, counter->taps);
}

TEST_F(PauseLayerTest, EveryWayOutPrintsItsLineAndLeavesAfterTheFade) {
    struct Case {
        void (SpellPauseLayer::*button)();
        const char* line;
    };
    const Case cases[] = {
        {&SpellPauseLayer::onResumeBtn, "--- on resume ----\n"},
        {&SpellPauseLayer::onGameRestartBtn, "--- on game ruler ----\n"},
        {&SpellPauseLayer::onToMainPageBtn, " --- on to main page -----\n"},
    };
    for (const Case& c : cases) {
        // The reference keeps the layer alive after the fade has taken it off the page; without it
        // parent() could not be read at the end.
        qe::RefPtr<SpellPauseLayer> layer(SpellPauseLayer::create("x"));
        page()->addChild(layer);
        ::testing::internal::CaptureStdout();
        (layer.get()->*c.button)();
        EXPECT_EQ(c.line, ::testing::internal::GetCapturedStdout());
        // Waits are relative here because the clock runs on from one case to the next.
        h().advance(0.2);
        EXPECT_EQ(page(), layer->parent());
        h().advance(0.2);
        EXPECT_EQ(nullptr, layer->parent()) << c.line;
    }
}

TEST_F(PauseLayerTest, OffStageItHoldsNoTouchRegistration) {
    EXPECT_TRUE(qe::Director::shared().touchDispatcher().contains(cover));
    // The fixture's reference keeps the cover alive, so its registration has to end when it leaves
    // the stage, not when it is destroyed. No time is waited before the tap.
    cover->removeFromParent();
    EXPECT_FALSE(qe::Director::shared().touchDispatcher().contains(cover));
    h().tap(kTileAt);
    EXPECT_EQ(1, counter->taps);
}

}  // namespace
