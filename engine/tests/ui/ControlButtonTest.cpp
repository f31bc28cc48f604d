/*
 * Drives a button through simulated touches on a 320 x 320 stage and checks the events it raises,
 * the picture it shows and the size it takes. The fixture writes two plain tiles to disk, and
 * tile() builds a button from them whose handler appends each event's name to a shared list.
 * takeEvents() hands that list over and empties it, so an expectation covers just the events since
 * the previous call. Blocker layers placed before and after the button in priority show who
 * receives a touch.
 */
#include "ui/ControlButton.h"

#include "core/Director.h"
#include "scene/Scene.h"
#include "testing/EngineHarness.h"
#include "testing/StageTest.h"
#include "tests/render/RenderFixture.h"

using qe::Color4B;
using qe::ControlButton;
using qe::ControlEvent;
using qe::ControlState;
using qe::Size;
using qe::Vec2;
using qe::testing::near;

namespace {

// Opaque red and opaque blue, so that reading one pixel tells which of the two backgrounds is
// being drawn.
const Color4B kNormal{255, 0, 0, 255};
const Color4B kPressed{0, 0, 255, 255};

// A targeted handler at a chosen priority that claims (and swallows) every touch.
class Blocker : public qe::Layer {
public:
    // Lower numbers are asked first: in the priority test a Blocker at 0 gets the touch before the
    // button does, and one at 2 gets only what the button leaves.
    static Blocker* create(int priority) {
        auto* b = qe::make<Blocker>();
        b->setTouchMode(qe::TouchMode::Targeted);
        b->setTouchPriority(priority);
        b->setTouchEnabled(true);
        return b;
    }
    // Returning true claims the touch; the count tells whether it came this far at all.
    bool touchBegan(qe::Touch&, const qe::TouchEvent&) override {
        ++began;
        return true;
    }
    int began = 0;
};

// Events are compared as words, so a failed expectation prints a readable sequence. The "?" is
// reached only by a value outside the listed cases.
std::string name(ControlEvent e) {
    switch (e) {
        case qe::kControlEventTouchDown:
            return "down";
        case qe::kControlEventTouchDragInside:
            return "drag-inside";
        case qe::kControlEventTouchDragOutside:
            return "drag-outside";
        case qe::kControlEventTouchDragEnter:
            return "drag-enter";
        case qe::kControlEventTouchDragExit:
            return "drag-exit";
        case qe::kControlEventTouchUpInside:
            return "up-inside";
        case qe::kControlEventTouchUpOutside:
            return "up-outside";
        case qe::kControlEventTouchCancel:
            return "cancel";
    }
    return "?";
}

// Eight bits for the eight events that name() spells out, so one handler registered with this mask
// hears them all.
constexpr unsigned kAllEvents = 0xFF;

class ControlButtonTest : public qe::StageTest {
protected:
    // Points the harness at the folder that SetUp() fills, which is why a picture can be named by
    // the short path "c/tile.png".
    qe::EngineHarness::Options harnessOptions() const override {
        return {.viewSize = {320, 320}, .assetRoot = assets_.root().string()};
    }
    // The order matters: the pictures are on disk before the base set-up starts, and page() is
    // called only once that set-up is done.
    void SetUp() override {
        assets_.writePicture("c/tile.png", 60, 60, kNormal);
        assets_.writePicture("c/tile_p.png", 60, 60, kPressed);
        StageTest::SetUp();
        scene_ = page();
    }

    // A letter tile: a 60 x 60 picture, not resized to its title, centred on `at`.
    ControlButton* tile(Vec2 at) {
        auto* button = ControlButton::create(qe::Label::create("A", "fonts/Copperplate.ttf", 40),
                                             qe::NineSlice::create("c/tile.png"));
        button->setBackgroundForState(qe::NineSlice::create("c/tile_p.png"), ControlState::Highlighted);
        button->setTitleColorForState({232, 228, 216}, ControlState::Normal);
        button->setTitleColorForState({209, 206, 195}, ControlState::Highlighted);
        button->setTitleAnchor({0.5f, 0.38f});
        // Keeps the button at the picture's 60 x 60. With adjusting on, the size would follow the
        // title plus margins, and the coordinates used in the touch tests would no longer hold.
        button->setAdjustBackgroundImage(false);
        button->setPosition(at);
        button->addHandler(kAllEvents,
                           [this](ControlButton*, ControlEvent e) { events_.push_back(name(e)); });
        scene_->addChild(button);
        // Runs a frame with the tile in the scene, so that a test can read its pixels or touch it
        // straight away.
        h().step();
        return button;
    }
    std::vector<std::string> takeEvents() { return std::exchange(events_, {}); }

    qe::testing::TestAssets assets_;
    qe::Scene* scene_ = nullptr;
    std::vector<std::string> events_;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(ControlButtonTest, ReportsEachPhaseOfATouchAndIsHighlightedWhilePressed) {
    ControlButton* b = tile({160, 160});  // covers 130..190 on both axes
    EXPECT_EQ(b->contentSize(), Size(60, 60));
    // Five points in from the lower-left corner at (130, 130), away from the letter in the middle,
    // so the colour read is the background's.
    EXPECT_TRUE(near(h().pixelAt({135, 135}), kNormal));

    h().touchDown({150, 150});
    EXPECT_EQ(takeEvents(), Events{"down"});
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_EQ(b->titleLabel()->color(), qe::Color3B(209, 206, 195));
    EXPECT_TRUE(near(h().pixelAt({135, 135}), kPressed));
    h().touchMove({155, 150});
    EXPECT_EQ(takeEvents(), Events{"drag-inside"});
    // x = 250 is past the right edge at 190. The one move reports two events, and the crossing
    // comes before the drag.
    h().touchMove({250, 150});
    EXPECT_EQ(takeEvents(), (Events{"drag-exit", "drag-outside"}));
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_TRUE(near(h().pixelAt({135, 135}), kNormal));
    // Still outside, so there is no second "drag-exit": crossings are reported once, drags on each
    // move.
    h().touchMove({260, 150});
    EXPECT_EQ(takeEvents(), Events{"drag-outside"});
    // Coming back inside mirrors leaving: the crossing first, then the drag, and the highlight
    // returns without a new touch.
    h().touchMove({170, 170});
    EXPECT_EQ(takeEvents(), (Events{"drag-enter", "drag-inside"}));
    EXPECT_TRUE(b->isHighlighted());
    h().touchUp({170, 170});
    EXPECT_EQ(takeEvents(), Events{"up-inside"});
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_EQ(b->titleLabel()->color(), qe::Color3B(232, 228, 216));
}

TEST_F(ControlButtonTest, EndsOutsideOrCancelled) {
    tile({160, 160});
    h().touchDown({150, 150});
    // The touch jumps from inside to outside with no move between, so no drag or exit event is
    // expected before "up-outside".
    h().touchUp({20, 20});
    EXPECT_EQ(takeEvents(), (Events{"down", "up-outside"}));

    // The system takes the touch away: cancelled, no activation.
    auto& director = qe::Director::shared();
    // This call bypasses the harness and takes y from the top: 150 up from the bottom of a 320
    // high view is 170 down. The same 7 is passed to both calls so that the cancel belongs to the
    // touch just begun.
    director.dispatchTouchBegan(7, {150, 320 - 150});
    h().step();
    director.dispatchTouchCancelled(7, {150, 320 - 150});
    h().step();
    EXPECT_EQ(takeEvents(), (Events{"down", "cancel"}));

    // A touch that begins off the button is none of its business, even if it slides on.
    h().touchDown({20, 20});
    h().touchMove({160, 160});
    h().touchUp({160, 160});
    EXPECT_EQ(takeEvents(), Events{});
}

TEST_F(ControlButtonTest, ClaimsAtPriorityOneAndSwallows) {
    tile({160, 160});
    Blocker* after = Blocker::create(2);
    scene_->addChild(after);
    h().step();
    // This point lies over the button and also within reach of the Blocker, so a count of 0 there
    // shows that the button swallowed the touch.
    h().tap({160, 160});
    EXPECT_EQ(takeEvents(), (Events{"down", "up-inside"}));
    EXPECT_EQ(after->began, 0);
    // Off the button, the touch goes unclaimed at priority 1 and travels on to priority 2.
    h().tap({20, 20});
    EXPECT_EQ(after->began, 1);

    // A cover at priority 0 (a pause layer) takes the touch first.
    Blocker* cover = Blocker::create(0);
    scene_->addChild(cover);
    h().step();
    h().tap({160, 160});
    EXPECT_EQ(takeEvents(), Events{});
    EXPECT_EQ(cover->began, 1);
}

TEST_F(ControlButtonTest, TakesNoTouchWhenDisabledHiddenScaledToNothingOrOffStage) {
    ControlButton* b = tile({160, 160});
    struct Case {
        const char* what;
        std::function<void()> apply, undo;
    };
    const Case cases[] = {
        {"disabled", [&] { b->setEnabled(false); }, [&] { b->setEnabled(true); }},
        {"hidden", [&] { b->setVisible(false); }, [&] { b->setVisible(true); }},
        {"scaled to 0", [&] { b->setScale(0); }, [&] { b->setScale(1); }},
    };
    // Each round first makes the button untouchable and then restores it. The second tap proves
    // that the silence came from the applied state and not from a button that had stopped working.
    for (const Case& c : cases) {
        c.apply();
        h().step();
        h().tap({160, 160});
        h().tap({5, 5});  // where a stand-in transform would put it
        EXPECT_EQ(takeEvents(), Events{}) << c.what;
        c.undo();
        h().step();
        h().tap({160, 160});
        EXPECT_EQ(takeEvents(), (Events{"down", "up-inside"})) << c.what;
    }
    // The pointer is not used after this, because nothing in the test holds a reference that would
    // keep the button alive.
    b->removeFromParent();
    h().step();
    h().tap({160, 160});
    EXPECT_EQ(takeEvents(), Events{});
}

TEST_F(ControlButtonTest, SizesToItsBackgroundOrToItsTitle) {
    // Not adjusted: the background's own size times its scale, whatever the title.
    auto* bg = qe::NineSlice::create("c/tile.png");
    bg->setScale(1.5f);
    auto* fixed = ControlButton::create(qe::Label::create("a long title", "fonts/Copperplate.ttf", 40), bg);
    fixed->setAdjustBackgroundImage(false);
    // 60 x 1.5 = 90 on each side. The scale goes into the button's size, while the background's
    // own content size stays 60.
    EXPECT_EQ(fixed->contentSize(), Size(90, 90));
    EXPECT_EQ(bg->contentSize(), Size(60, 60));

    // A background scaled after it was handed over still sets the size (and the hit area).
    auto* late = qe::NineSlice::create("c/tile.png");
    // A button without a title is allowed; its size comes from the background alone.
    auto* lateButton = ControlButton::create(nullptr, late);
    lateButton->setAdjustBackgroundImage(false);
    late->setScale(0.5f);
    lateButton->setPosition(160, 160);
    int downs = 0;
    lateButton->addHandler(qe::kControlEventTouchDown, [&](ControlButton*, ControlEvent) { ++downs; });
    scene_->addChild(lateButton);
    // At half scale the button covers 145..175, so x = 185 misses it, though it would hit the
    // unscaled 130..190. The tap comes before contentSize() is asked, so the hit test itself has
    // to notice the late scale.
    h().tap({185, 160});  // inside 60 x 60, outside 30 x 30
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(lateButton->contentSize(), Size(30, 30));
    h().tap({170, 160});
    EXPECT_EQ(downs, 1);

    // Adjusted: the title plus margins, at least the preferred size.
    auto* bg2 = qe::NineSlice::create("c/tile.png");
    auto* grown = ControlButton::create(qe::Label::create("a long title", "fonts/Copperplate.ttf", 40), bg2);
    const Size title = grown->titleLabel()->contentSize();
    // Adjusting is on unless switched off. The margins add 48 to the width and 24 to the height in
    // total, and the background is stretched to match.
    EXPECT_EQ(grown->contentSize(), Size(title.width + 48, title.height + 24));
    EXPECT_EQ(bg2->contentSize(), grown->contentSize());
    // Each axis is decided separately: 1000 exceeds the title's width and wins, while 10 is less
    // than the title's height plus 24 and is ignored.
    grown->setPreferredSize({1000, 10});
    EXPECT_EQ(grown->contentSize(), Size(1000, title.height + 24));

    // Per-state titles fall back to the normal one.
    grown->setTitleForState("B", ControlState::Normal);
    grown->setTitleForState("pressed", ControlState::Highlighted);
    EXPECT_EQ(grown->titleLabel()->string(), "B");
    EXPECT_EQ(grown->titleForState(ControlState::Disabled), "B");
    // Highlighting swaps the text as well; the state's own title replaces "B" in the same label.
    grown->setHighlighted(true);
    EXPECT_EQ(grown->titleLabel()->string(), "pressed");
}

TEST_F(ControlButtonTest, AHandlerMayRemoveTheButton) {
    struct Page {
        // The sender arrives as a plain Ref, so the cast relies on this method being registered
        // with a ControlButton only.
        void pressed(qe::Ref* sender, ControlEvent) {
            ++count;
            static_cast<ControlButton*>(sender)->removeFromParent();
        }
        int count = 0;
    } page;
    qe::RefPtr<ControlButton> b(tile({160, 160}));  // kept to look at it afterwards
    // Only the touch-down is subscribed, so the button is detached while that touch is still being
    // delivered.
    b->addTarget(&page, &Page::pressed, qe::kControlEventTouchDown);
    h().touchDown({160, 160});
    EXPECT_EQ(page.count, 1);
    EXPECT_EQ(b->parent(), nullptr);
    // The rest of the same touch and then a fresh tap arrive after the removal; neither may call
    // the handler again.
    h().touchUp({160, 160});
    h().tap({160, 160});
    EXPECT_EQ(page.count, 1);
}
