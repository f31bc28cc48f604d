// Touch order by priority, claiming, swallowing, standard handlers, and handler changes
// made during a dispatch.
#include "input/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/RefPtr.h"
#include "input/Touch.h"
#include "input/TouchHandler.h"

namespace qe {
namespace {

using Journal = std::vector<std::string>;

// Writes each callback as "name phase" into a journal shared by all recorders of a test, so one
// list shows the order across handlers. `claims` is the answer given to began, and onBegan lets a
// test change the dispatcher from inside a dispatch.
class Recorder : public TouchHandler {
public:
    Recorder(std::string name, Journal& journal, bool claims = true)
        : name_(std::move(name)), journal_(journal), claims_(claims) {}
    bool touchBegan(Touch&, const TouchEvent&) override {
        // Written before the hook runs, so the call is on record even when the hook removes this
        // handler.
        journal_.push_back(name_ + " began");
        if (onBegan)
            onBegan();
        return claims_;
    }
    void touchMoved(Touch&, const TouchEvent&) override { journal_.push_back(name_ + " moved"); }
    void touchEnded(Touch&, const TouchEvent&) override { journal_.push_back(name_ + " ended"); }
    void touchCancelled(Touch&, const TouchEvent&) override { journal_.push_back(name_ + " cancelled"); }
    std::function<void()> onBegan;

private:
    std::string name_;
    Journal& journal_;
    bool claims_;
};

class TouchDispatcherTest : public ::testing::Test {
protected:
    // Plays a whole touch, with one Touch object passing through all three phases. Handlers that
    // did not claim it at Began should show up with no more than their began line.
    void tap() {
        RefPtr<Touch> touch(new Touch(1, {10, 10}, {10, 10}));
        // Gives up the reference that came with new and leaves the RefPtr as the owner for the
        // dispatches below.
        touch->release();
        dispatcher_.dispatch(TouchPhase::Began, *touch);
        touch->moveTo({12, 10}, {12, 10});
        dispatcher_.dispatch(TouchPhase::Moved, *touch);
        dispatcher_.dispatch(TouchPhase::Ended, *touch);
    }
    // Handlers are locals of the test bodies and are destroyed before this member, so nothing may
    // be dispatched once a test body has ended.
    TouchDispatcher dispatcher_;
    Journal journal_;
};

TEST_F(TouchDispatcherTest, SmallerPriorityFirstThenOrderOfArrival) {
    Recorder late("p5", journal_, false), first("p-10", journal_, false), zeroA("p0a", journal_, false),
        zeroB("p0b", journal_, false);
    // The handlers are added out of priority order, so the expected -10, 0, 0, 5 can only come
    // from sorting. The two at 0 keep the order in which they were added. None claims, so the
    // touch gets to all four.
    dispatcher_.addTargeted(&late, 5, false);
    dispatcher_.addTargeted(&zeroA, 0, false);
    dispatcher_.addTargeted(&first, -10, false);
    dispatcher_.addTargeted(&zeroB, 0, false);
    tap();
    EXPECT_EQ(journal_, (Journal{"p-10 began", "p0a began", "p0b began", "p5 began"}));
}

// All three recorders would claim, so any line from tile or all would mean that the touch had
// leaked past gate. Tile is added first to show that priority decides, not arrival.
TEST_F(TouchDispatcherTest, SwallowingClaimerHidesTheWholeTouchFromLaterHandlers) {
    Recorder gate("gate", journal_), tile("tile", journal_), all("all", journal_);
    dispatcher_.addTargeted(&tile, 1, true);
    dispatcher_.addTargeted(&gate, 0, true);
    dispatcher_.addStandard(&all, 0);
    tap();
    EXPECT_EQ(journal_, (Journal{"gate began", "gate moved", "gate ended"}));
}

TEST_F(TouchDispatcherTest, NonSwallowingClaimerSharesTheTouch) {
    Recorder watcher("watcher", journal_), menu("menu", journal_), all("all", journal_);
    // Watcher claims without swallowing, so menu is still asked. Menu does swallow, which keeps
    // the touch from the standard handler. Later phases go to both claimers in priority order.
    dispatcher_.addTargeted(&watcher, -255, false);
    dispatcher_.addTargeted(&menu, -128, true);
    dispatcher_.addStandard(&all, 0);
    tap();
    EXPECT_EQ(journal_, (Journal{"watcher began", "menu began", "watcher moved", "menu moved",
                                 "watcher ended", "menu ended"}));
}

TEST_F(TouchDispatcherTest, TouchNotClaimedAtBeganBringsNoMovesOrEnd) {
    Recorder passer("passer", journal_, false), later("later", journal_);
    // The swallow flag is true here but has no effect, because passer answers false to began.
    dispatcher_.addTargeted(&passer, 0, true);
    dispatcher_.addTargeted(&later, 1, true);
    tap();
    EXPECT_EQ(journal_, (Journal{"passer began", "later began", "later moved", "later ended"}));
}

TEST_F(TouchDispatcherTest, StandardHandlersGetWhatNoTargetedHandlerSwallowed) {
    // The standard recorder answers false to began and still gets the move and the end: for
    // standard handlers the answer decides nothing.
    Recorder passer("passer", journal_, false), all("all", journal_, false);
    dispatcher_.addStandard(&all, -1000);  // standard handlers come after targeted ones anyway
    dispatcher_.addTargeted(&passer, 0, true);
    tap();
    EXPECT_EQ(journal_, (Journal{"passer began", "all began", "all moved", "all ended"}));
}

TEST_F(TouchDispatcherTest, HandlerRemovedDuringDispatchGetsNothingMore) {
    Recorder first("first", journal_, false), second("second", journal_);
    // The removal happens while the same Began is still on its way to second, so the dispatcher
    // must notice it before the next call and not only at the next touch.
    first.onBegan = [&] { dispatcher_.remove(&second); };
    dispatcher_.addTargeted(&first, 0, false);
    dispatcher_.addTargeted(&second, 1, false);
    tap();
    EXPECT_EQ(journal_, (Journal{"first began"}));
}

TEST_F(TouchDispatcherTest, ClaimerRemovedMidTouchGetsNoEndAndTheTouchStaysSwallowed) {
    Recorder claimer("claimer", journal_), all("all", journal_);
    dispatcher_.addTargeted(&claimer, 0, true);
    dispatcher_.addStandard(&all, 0);
    RefPtr<Touch> touch(new Touch(1, {0, 0}, {0, 0}));
    touch->release();
    dispatcher_.dispatch(TouchPhase::Began, *touch);
    // Dispatching by hand instead of through tap() puts the removal between two phases. The
    // standard handler must not inherit the rest of a touch whose beginning it never saw.
    dispatcher_.remove(&claimer);
    dispatcher_.dispatch(TouchPhase::Moved, *touch);
    dispatcher_.dispatch(TouchPhase::Ended, *touch);
    EXPECT_EQ(journal_, (Journal{"claimer began"}));
}

TEST_F(TouchDispatcherTest, HandlerAddedDuringDispatchStartsWithTheNextTouch) {
    Recorder first("first", journal_, false), added("added", journal_, false);
    // Priority 5 puts the new handler behind the running one, where a dispatcher walking its live
    // list would still reach it during this touch.
    first.onBegan = [&] { dispatcher_.addTargeted(&added, 5, false); };
    dispatcher_.addTargeted(&first, 0, false);
    tap();
    EXPECT_EQ(journal_, (Journal{"first began"}));
    journal_.clear();
    // Without this the second tap would register `added` again from inside its own dispatch.
    first.onBegan = nullptr;
    tap();
    EXPECT_EQ(journal_, (Journal{"first began", "added began"}));
}

TEST_F(TouchDispatcherTest, HandlerRemovingItselfMidCallIsSafe) {
    Recorder self("self", journal_);
    // The handler returns true after it has been removed, and that late claim must not bring it
    // any moves or an end.
    self.onBegan = [&] { dispatcher_.remove(&self); };
    dispatcher_.addTargeted(&self, 0, true);
    tap();
    EXPECT_EQ(journal_, (Journal{"self began"}));
    EXPECT_FALSE(dispatcher_.contains(&self));
}

TEST_F(TouchDispatcherTest, RegisteringAgainReplacesTheRegistration) {
    Recorder a("a", journal_, false), b("b", journal_, false);
    dispatcher_.addTargeted(&a, 0, false);
    dispatcher_.addTargeted(&b, 1, false);
    // Moves a from 0 to 2, behind b. Had the old entry survived, a would appear twice.
    dispatcher_.addTargeted(&a, 2, false);
    tap();
    EXPECT_EQ(journal_, (Journal{"b began", "a began"}));
}

TEST_F(TouchDispatcherTest, ReregisteringMidTouchKeepsTheClaim) {
    Recorder claimer("claimer", journal_);
    // Changes its priority while claiming, as a layer does when its settings change.
    claimer.onBegan = [&] { dispatcher_.addTargeted(&claimer, 3, true); };
    dispatcher_.addTargeted(&claimer, 0, true);
    tap();
    EXPECT_EQ(journal_, (Journal{"claimer began", "claimer moved", "claimer ended"}));
    journal_.clear();
    claimer.onBegan = nullptr;
    RefPtr<Touch> touch(new Touch(2, {0, 0}, {0, 0}));
    touch->release();
    dispatcher_.dispatch(TouchPhase::Began, *touch);
    // This time the change falls between phases and alters both priority and swallowing. The end
    // still arrives, so the claim follows the handler and not its registration.
    dispatcher_.addTargeted(&claimer, 7, false);
    dispatcher_.dispatch(TouchPhase::Ended, *touch);
    EXPECT_EQ(journal_, (Journal{"claimer began", "claimer ended"}));
}

TEST_F(TouchDispatcherTest, CancelReachesTheClaimer) {
    Recorder claimer("claimer", journal_);
    dispatcher_.addTargeted(&claimer, 0, true);
    RefPtr<Touch> touch(new Touch(3, {0, 0}, {0, 0}));
    touch->release();
    dispatcher_.dispatch(TouchPhase::Began, *touch);
    // Cancelling also ends the claim, so the Ended dispatched next reaches nobody.
    dispatcher_.cancel(*touch);
    dispatcher_.dispatch(TouchPhase::Ended, *touch);
    EXPECT_EQ(journal_, (Journal{"claimer began", "claimer cancelled"}));
}

}  // namespace
}  // namespace qe
