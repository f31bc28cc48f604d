/*
 * Drives a KvMenu with simulated touches to check what counts as a drag, which handlers see a
 * touch and which buttons the factories accept. The menu keeps a moved flag for the touch it
 * tracks and activates the button when the finger lifts. ModePage then reads that flag and the
 * shared SpellTouch gate to decide whether the tap starts anything. A start closes the gate, and
 * it stays closed until somebody opens it, so tests that expect a second start have to reopen it
 * first.
 */
#include "input/TouchPriority.h"
#include "widgets/KvMenu.h"

#include <gtest/gtest.h>

#include <vector>

#include "WidgetStage.h"
#include "input/Touch.h"
#include "input/TouchHandler.h"
#include "ui/ImageButton.h"
#include "ui/ScrollView.h"
#include "widgets/SpellTouch.h"

namespace {

constexpr qe::Vec2 kButtonAt{320, 600};
constexpr const char* kPicture = "c/game2/game_btn_red.png";

// A mode-button handler as the menu page writes it: a drag or a closed gate is no start.
class ModePage : public qe::Node {
public:
    static ModePage* create() { return qe::make<ModePage>(); }
    // Every call adds to activations and movedSeen, even one that is then ignored, so a test can
    // tell a tap the page refused from a tap that never arrived. Closing the gate before returning
    // is what makes the next tap fail the check.
    void modeTapped(qe::MenuItem*) {
        ++activations;
        movedSeen.push_back(menu->moved);
        if (menu->moved || !SpellTouch::sharedInstance()->usable)
            return;
        SpellTouch::sharedInstance()->setUsable(false);
        ++starts;
    }
    // Must point to the menu that holds the tapped button, since modeTapped reads it without a
    // null check. The scroll view test sets it to its inner menu for that reason.
    KvMenu* menu = nullptr;
    int activations = 0;
    int starts = 0;
    std::vector<bool> movedSeen;
};

// A targeted handler that records which touches reach it.
class Witness : public qe::TouchHandler {
public:
    Witness(int priority, bool swallows) {
        qe::Director::shared().touchDispatcher().addTargeted(this, priority, swallows);
    }
    ~Witness() override { qe::Director::shared().touchDispatcher().remove(this); }
    bool touchBegan(qe::Touch&, const qe::TouchEvent&) override {
        ++began;
        return claim;
    }
    int began = 0;
    // The answer touchBegan gives. While it is false the witness counts the touch but does not
    // claim it, so the touch goes on even if the witness was registered as swallowing.
    bool claim = false;
};

class KvMenuTest : public WidgetStage {
protected:
    // The order matters: the base sets up the stage that page() belongs to, modes must exist
    // before the button that names it as target, and modes can be given the menu only once that is
    // built.
    void SetUp() override {
        WidgetStage::SetUp();
        SpellTouch::sharedInstance()->setUsable(true);
        modes = ModePage::create();
        page()->addChild(modes);
        button = qe::ImageButton::create(kPicture, kPicture, modes, &ModePage::modeTapped);
        button->setPosition(kButtonAt);
        menu = KvMenu::create(button, nullptr);
        modes->menu = menu;
        page()->addChild(menu);
        h().step(0);
    }
    void TearDown() override {
        // The gate is a shared instance that outlives the fixture, so a start in one test would
        // otherwise leave it closed for whatever runs next.
        SpellTouch::sharedInstance()->setUsable(true);
        WidgetStage::TearDown();
    }
    ModePage* modes = nullptr;
    qe::ImageButton* button = nullptr;
    KvMenu* menu = nullptr;
};

TEST_F(KvMenuTest, TravelOfThreeWholePointsOnEitherAxisIsADrag) {
    struct Case {
        qe::Vec2 travel;
        bool moved;
    };
    // Each axis is judged alone and fractions are dropped: 2.9 counts as 2 and is no drag, while 3
    // is. That is why {2.9, 2.9} passes as a tap although the straight distance is about 4.1.
    const Case cases[] = {
        {{2, 2}, false}, {{-2, -2}, false}, {{2.9f, 0}, false}, {{0, -2.9f}, false}, {{2.9f, 2.9f}, false},
        {{3, 0}, true},  {{-3, 0}, true},   {{0, 3}, true},     {{0, -3}, true},     {{40, 0}, true},
    };
    for (const Case& c : cases) {
        h().touchDown(kButtonAt);
        h().touchMove(kButtonAt + c.travel);
        EXPECT_EQ(c.moved, menu->moved) << "travel " << c.travel.x << ", " << c.travel.y;
        h().touchUp(kButtonAt + c.travel);
    }
    // The first case closes the gate and nothing reopens it here, so the test counts activations,
    // which go on regardless, and not starts.
    EXPECT_EQ(std::size(cases), modes->movedSeen.size()) << "every touch ended on the button it began on";
}

// A host may deliver the lift with no move before it (a quick flick between two frames, a
// mouse that jumped): where the finger lifts counts as travel too.
TEST_F(KvMenuTest, ALiftAwayFromTheStartIsADragEvenWithoutAMove) {
    struct Case {
        qe::Vec2 lift;
        bool moved;
    };
    const Case cases[] = {
        {{0, 0}, false}, {{2, -2}, false}, {{0, 3}, true}, {{-3, 0}, true}, {{0, 60}, true}};
    for (const Case& c : cases) {
        h().touchDown(kButtonAt);
        h().touchUp(kButtonAt + c.lift);
        // This reads the value the handler saw, so the menu has to take the lift position into
        // account before it activates the button.
        EXPECT_EQ(c.moved, modes->movedSeen.back()) << "lift " << c.lift.x << ", " << c.lift.y;
        SpellTouch::sharedInstance()->setUsable(true);  // as the game page does when it enters
    }
    EXPECT_EQ(2, modes->starts) << "only the lifts within the allowance start a game";
}

TEST_F(KvMenuTest, RuleTruncatesTowardZeroBeforeComparing) {
    // The differences are 2.99 and -2.99, which truncate to 2 and -2. Rounding down would turn the
    // second into -3 and report a drag. In the last case -3.5 truncates to -3, which is enough.
    EXPECT_FALSE(KvMenu::travelled({100, 100}, {102.99f, 97.01f}));
    EXPECT_TRUE(KvMenu::travelled({100, 100}, {100, 103}));
    EXPECT_TRUE(KvMenu::travelled({100, 100}, {96.5f, 100}));
}

TEST_F(KvMenuTest, DragOffTheButtonStillActivatesItWithMovedSet) {
    h().touchDown(kButtonAt);
    h().touchMove(kButtonAt + qe::Vec2(0, 300));
    h().touchUp(kButtonAt + qe::Vec2(0, 300));
    ASSERT_EQ(1, modes->activations);
    EXPECT_TRUE(modes->movedSeen[0]);
    EXPECT_EQ(0, modes->starts) << "the page ignores a dragged tap";
    // The logged y runs from the top: the lift at 900 is written as 1136 - 900 = 236. In the next
    // test a lift at 600 gives 536.
    EXPECT_TRUE(h().log().contains("KvMenu touch ended:1 pos:320.00,236.00"));
}

TEST_F(KvMenuTest, NewTouchClearsMovedLeftByADrag) {
    h().touchDown(kButtonAt);
    h().touchMove(kButtonAt + qe::Vec2(50, 0));
    h().touchUp(kButtonAt + qe::Vec2(50, 0));
    h().touchDown(kButtonAt);
    // Checked while the finger is still down, so the flag must be cleared when the touch begins
    // and not when it ends.
    EXPECT_FALSE(menu->moved);
    h().touchUp(kButtonAt);
    EXPECT_EQ((std::vector<bool>{true, false}), modes->movedSeen);
    EXPECT_TRUE(h().log().contains("KvMenu touch ended:0 pos:320.00,536.00"));
}

TEST_F(KvMenuTest, TouchOutsideEveryButtonGoesOnToLaterHandlers) {
    // Priority 10 places this witness after the menu. It sees the touch only if the menu declines
    // it.
    Witness later(10, true);
    h().tap({40, 40});
    EXPECT_EQ(1, later.began);
    EXPECT_EQ(0, modes->activations);
}

TEST_F(KvMenuTest, ComesAfterHandlersOfSmallerPriorityAndSwallowsFromLargerOnes) {
    // Handlers run from the smallest priority upwards. Those at -255 and -128 see the touch before
    // the menu and leave it unclaimed; the one at 2 would come after the menu and gets nothing.
    Witness scrollLike(-255, false);
    Witness ordinaryMenuLike(-128, false);
    Witness tileLike(2, false);
    h().tap(kButtonAt);
    EXPECT_EQ(1, scrollLike.began);
    EXPECT_EQ(1, ordinaryMenuLike.began);
    EXPECT_EQ(0, tileLike.began) << "the menu swallows what it claims";
    EXPECT_EQ(1, modes->activations);
}

TEST_F(KvMenuTest, InsideAScrollViewTheViewScrollsAndTheTapIsIgnored) {
    // The fixture's own menu is taken off the page so that only the button inside the scroll view
    // can answer the touch.
    menu->removeFromParent();
    qe::ScrollView* scroll = qe::ScrollView::create({640, 400});
    scroll->setDirection(qe::ScrollDirection::Vertical);
    scroll->setTouchPriority(qe::TouchPriority::kScrollView);
    // The view must follow the drag without keeping the touch to itself, or the menu inside it
    // would never activate its button.
    scroll->setSwallowsTouches(false);
    scroll->setScrollContentSize({640, 1200});
    scroll->setPosition(0, 400);
    auto* listed = qe::ImageButton::create(kPicture, kPicture, modes, &ModePage::modeTapped);
    listed->setPosition(320, 100);
    KvMenu* inner = KvMenu::create(listed, nullptr);
    inner->setPosition(0, 0);
    scroll->addChild(inner);
    modes->menu = inner;
    page()->addChild(scroll);
    h().step(0);

    const qe::Vec2 start = scroll->convertToWorldSpace({320, 100});
    const qe::Vec2 before = scroll->contentOffset();
    h().touchDown(start);
    // Six moves of 10 points, one per frame at 60 frames a second, make 60 points in all, far
    // beyond the allowance for a tap.
    for (int i = 1; i <= 6; ++i) {
        h().advance(1.0 / 60);
        h().touchMove(start + qe::Vec2(0, 10.0f * i));
    }
    h().touchUp(start + qe::Vec2(0, 60));
    EXPECT_NE(before.y, scroll->contentOffset().y) << "the scroll view saw the drag";
    ASSERT_EQ(1, modes->activations);
    EXPECT_TRUE(modes->movedSeen[0]);
    EXPECT_EQ(0, modes->starts);
}

TEST_F(KvMenuTest, GateRefusesASecondStartUntilTheGamePageReopensIt) {
    h().tap(kButtonAt);
    EXPECT_EQ(1, modes->starts);
    EXPECT_FALSE(SpellTouch::sharedInstance()->usable);
    h().tap(kButtonAt);
    EXPECT_EQ(2, modes->activations);
    EXPECT_EQ(1, modes->starts) << "a second tap during the page switch starts nothing";
    SpellTouch::sharedInstance()->setUsable(true);  // the game page has entered the stage
    h().tap(kButtonAt);
    EXPECT_EQ(2, modes->starts);
}

TEST_F(KvMenuTest, FactoriesTakeTheButtonsUpToTheFirstNullInOrder) {
    auto* a = qe::ImageButton::create(kPicture, kPicture);
    auto* b = qe::ImageButton::create(kPicture, kPicture);
    auto* c = qe::ImageButton::create(kPicture, kPicture);
    // The list ends at the null, so c is dropped here and is free to go into the next menu. The
    // z-order of a button is its place in the list, which makes b 1.
    KvMenu* listed = KvMenu::create(a, b, nullptr, c);
    EXPECT_EQ((std::vector<qe::MenuItem*>{a, b}), listed->items());
    EXPECT_EQ(1, b->zOrder());
    KvMenu* withRest = KvMenu::createWithItems(c, {});
    EXPECT_EQ((std::vector<qe::MenuItem*>{c}), withRest->items());
    // A null array gives an empty menu and not a null pointer.
    KvMenu* empty = KvMenu::createWithArray(nullptr);
    ASSERT_NE(nullptr, empty);
    EXPECT_TRUE(empty->items().empty());
    EXPECT_FALSE(empty->moved);
    EXPECT_TRUE(empty->cascadesOpacity());
    EXPECT_EQ(qe::Vec2(0, 0), empty->position()) << "buttons are laid out in the parent's points";
}

}  // namespace
