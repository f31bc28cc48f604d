// The page stack: order of the stage calls with and without a fade, what a page on the
// stack below keeps and what a page that left loses, input during fades, the frame.
#include "core/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/CallBack.h"
#include "actions/Delay.h"
#include "actions/MoveBy.h"
#include "actions/Sequence.h"
#include "input/Touch.h"
#include "scene/FadeTransition.h"
#include "scene/Layer.h"
#include "support/EngineFixture.h"
#include "testing/NamedCase.h"

namespace qe {
namespace {

using Journal = std::vector<std::string>;

// A page that writes its stage calls into a journal and owns a touch- and key-enabled layer.
class Page : public Scene {
public:
    // The journal pointer has to be set before the page goes on stage, because note() dereferences
    // it in each stage call. The pad likewise gets its owner before it is added, since its input
    // handlers write through that pointer.
    static Page* create(std::string name, Journal& journal) {
        auto* page = make<Page>();
        page->name_ = std::move(name);
        page->journal_ = &journal;
        page->pad_ = PadLayer::create();
        page->pad_->owner = page;
        page->addChild(page->pad_);
        return page;
    }
    // The entering calls note after the base call and the leaving calls note before it, so a line
    // marks the page as fully entered or as not yet torn down.
    void onEnter() override {
        Scene::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        note("entered");
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }
    void note(const std::string& what) { journal_->push_back(name_ + " " + what); }

    // Turns the input it receives into journal lines under the page's name, so input and stage
    // calls can be compared in a single sequence.
    class PadLayer : public Layer {
    public:
        static PadLayer* create() { return make<PadLayer>(); }
        bool init() override {
            Layer::init();
            setTouchEnabled(true);
            setTouchMode(TouchMode::Targeted);
            setKeypadEnabled(true);
            return true;
        }
        // Returning true claims the touch; without that the later end or cancel would not reach
        // this layer.
        bool touchBegan(Touch& touch, const TouchEvent&) override {
            owner->note("touch");
            lastWorld = touch.location();
            lastView = touch.locationInView();
            return true;
        }
        void touchEnded(Touch&, const TouchEvent&) override { owner->note("touch ended"); }
        void touchCancelled(Touch&, const TouchEvent&) override { owner->note("touch cancelled"); }
        void keyBackClicked() override { owner->note("back"); }
        void keyMenuClicked() override { owner->note("menu"); }
        void keyBackspaceClicked() override { owner->note("backspace"); }
        void keyEnterClicked() override { owner->note("enter key"); }
        void keyTyped(char ch) override { owner->note(std::string("typed ") + ch); }
        Page* owner = nullptr;
        Vec2 lastWorld, lastView;
    };

    PadLayer* pad_ = nullptr;

private:
    std::string name_;
    Journal* journal_ = nullptr;
};

// Pages made through page() share one journal, which is what makes the order of calls between two
// pages visible.
class DirectorTest : public testing::EngineFixture {
protected:
    Page* page(const std::string& name) { return Page::create(name, journal_); }
    // Starts page A and forgets its journal lines.
    Page* startA() {
        Page* a = page("A");
        director().runWithScene(a);
        // Page changes wait for the next frame, so a step of 0 s puts the page on stage without
        // advancing any action or timer.
        h().step(0);
        journal_.clear();
        return a;
    }
    // Began and ended are both queued before the step, so one frame delivers the whole tap.
    void tap(Vec2 viewPoint = {100, 100}) {
        director().dispatchTouchBegan(1, viewPoint);
        director().dispatchTouchEnded(1, viewPoint);
        h().step(0);
    }
    Journal journal_;
};

TEST_F(DirectorTest, FirstPageEntersAtTheNextFrame) {
    Page* a = page("A");
    director().runWithScene(a);
    EXPECT_TRUE(journal_.empty());
    EXPECT_EQ(director().runningScene(), nullptr);
    h().step(0);
    EXPECT_EQ(journal_, (Journal{"A enter", "A entered"}));
    EXPECT_EQ(director().runningScene(), a);
}

struct ChangeCase : NamedCase {
    // A plain function pointer, so the lambdas that fill it must not capture anything. The
    // incoming page or the fade around it is passed as b.
    void (*change)(Director& d, Scene* b);
    // Pages on the stack once the change is complete: 2 after a push, which keeps A below B, and 1
    // after a replace.
    std::size_t stackAfter;
};

class PageChangeTest : public DirectorTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(PageChangeTest, WithoutFadeTheOutgoingPageLeavesBeforeTheIncomingEnters) {
    startA();
    Page* b = page("B");
    GetParam().change(director(), b);
    EXPECT_TRUE(journal_.empty()) << "applied only at the next frame";
    h().step(0);
    EXPECT_EQ(journal_, (Journal{"A exitStart", "A exit", "B enter", "B entered"}));
    EXPECT_EQ(director().runningScene(), b);
    EXPECT_EQ(director().sceneCount(), GetParam().stackAfter);
}

TEST_P(PageChangeTest, ThroughAFadeTheIncomingEntersFirstAndTheOutgoingLeavesAtTheEnd) {
    startA();
    Page* b = page("B");
    // The fade is itself a Scene and goes through the same call as a bare page.
    GetParam().change(director(), FadeTransition::create(0.6f, b, {209, 206, 195}));
    h().step(0);
    EXPECT_EQ(journal_, (Journal{"A exitStart", "B enter"}));
    EXPECT_TRUE(director().isInTransition());
    // 0.59 s is just short of the 0.6 s fade, so no stage call is added. The next 0.02 s brings
    // the total to 0.61 s and ends it.
    h().step(0.59f);
    EXPECT_EQ(journal_.size(), 2u);
    h().step(0.02f);
    EXPECT_EQ(journal_, (Journal{"A exitStart", "B enter", "A exit", "B entered"}));
    EXPECT_FALSE(director().isInTransition());
    // The fade has given way to the page it carried: B itself is the running scene, and the fade
    // adds nothing to the stack count.
    EXPECT_EQ(director().runningScene(), b);
    EXPECT_EQ(director().sceneCount(), GetParam().stackAfter);
}

INSTANTIATE_TEST_SUITE_P(
    PushAndReplace, PageChangeTest,
    ::testing::Values(ChangeCase{"Push", [](Director& d, Scene* b) { d.pushScene(b); }, 2},
                      ChangeCase{"Replace", [](Director& d, Scene* b) { d.replaceScene(b); }, 1}),
    CaseName());

TEST_F(DirectorTest, FadeOfNoTimeCompletesInItsFirstFrame) {
    startA();
    director().replaceScene(FadeTransition::create(0, page("B")));
    h().step(0);
    // Even with no duration the order is that of a fade, B entering before A exits, and all four
    // calls fall into one frame.
    EXPECT_EQ(journal_, (Journal{"A exitStart", "B enter", "A exit", "B entered"}));
    EXPECT_FALSE(director().isInTransition());
}

TEST_F(DirectorTest, FadeCoversHalfWayAndShowsTheIncomingPageInTheSecondHalf) {
    startA();
    auto* fade = FadeTransition::create(1, page("B"), {209, 206, 195});
    director().pushScene(fade);
    h().step(0);
    h().step(0.25f);
    // The cover rises to 255 over the first 0.5 s and falls over the second. At 0.25 s it is half
    // way, 127.5 rounded to 128, and at 0.75 s it passes the same value on the way down.
    EXPECT_EQ(fade->coverOpacity(), 128);
    h().step(0.25f);
    EXPECT_EQ(fade->coverOpacity(), 255);
    h().step(0.25f);
    EXPECT_EQ(fade->coverOpacity(), 128);
}

TEST_F(DirectorTest, PagePushedOverLeavesTheStageAndReentersWhenTheTopIsPopped) {
    Page* a = startA();
    int ticks = 0;
    a->schedule(
        "tick", [&](float) { ++ticks; }, 0.1f);
    a->runAction(MoveBy::create(1, {100, 0}));
    // Half of the 1 s move is done here, which puts the page at x = 50 before it is covered.
    h().step(0.5f);
    director().pushScene(page("B"));
    h().step(0);
    EXPECT_FALSE(a->isRunning());
    // Taken after the frame that applied the push, so a tick in that frame cannot disturb the
    // comparison.
    const int ticksBefore = ticks;
    h().step(1);
    EXPECT_EQ(ticks, ticksBefore) << "ticks pause below the top page";
    EXPECT_FLOAT_EQ(a->position().x, 50) << "actions pause below the top page";
    journal_.clear();
    director().popScene();
    h().step(0);
    EXPECT_EQ(journal_, (Journal{"B exitStart", "B exit", "A enter", "A entered"}));
    // The move resumes where it stopped: the remaining 0.5 s takes x from 50 to 100. A restarted
    // or lost action would end elsewhere.
    h().step(0.5f);
    EXPECT_FLOAT_EQ(a->position().x, 100);
    EXPECT_GT(ticks, ticksBefore);
}

TEST_F(DirectorTest, PoppedPageNeverRunsItsPendingCallBacksOrTicks) {
    startA();
    Page* b = page("B");
    // With this reference the page survives the pop, so silence afterwards proves that its work
    // was cancelled and not merely destroyed with it. It also keeps b valid for the checks at the
    // end.
    RefPtr<Page> keep(b);  // even while something still holds the page
    director().pushScene(b);
    h().step(0);
    int calls = 0;
    b->runAction(Sequence::create(Delay::create(1), CallBack::create([&] { ++calls; })));
    b->pad_->runAction(Sequence::create(Delay::create(1), CallBack::create([&] { ++calls; })));
    b->pad_->schedule(
        "tick", [&](float) { ++calls; }, 0.5f);
    // 0.4 s is shorter than the 0.5 s tick and both 1 s delays, so everything is still pending at
    // the pop. The later 2 s would be enough to fire all of it.
    h().step(0.4f);
    director().popScene();
    h().step(0);
    h().step(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(b->numberOfRunningActions(), 0);
    EXPECT_FALSE(b->pad_->isScheduled("tick"));
}

TEST_F(DirectorTest, ReplacedPageKeepsAnimatingDuringTheFadeAndIsCleanedUpAfter) {
    Page* a = startA();
    RefPtr<Page> keep(a);
    // 100 points in 10 s is 10 a second, so x is 5 after half a second of fade. When the fade ends
    // at 1 s the move is far from finished, so a count of zero can only come from the cleanup.
    a->runAction(MoveBy::create(10, {100, 0}));
    director().replaceScene(FadeTransition::create(1, page("B")));
    h().step(0);
    h().step(0.5f);
    EXPECT_FLOAT_EQ(a->position().x, 5);
    h().step(0.6f);
    EXPECT_EQ(a->numberOfRunningActions(), 0);
}

TEST_F(DirectorTest, TouchesAndKeysAreNotDeliveredDuringAFade) {
    Page* a = startA();
    Page* b = page("B");
    director().pushScene(FadeTransition::create(1, b));
    h().step(0);
    journal_.clear();
    tap();
    director().dispatchKeyBack();
    h().step(0.5f);
    EXPECT_TRUE(journal_.empty());
    h().step(0.6f);
    // Drops the lines written when the fade ended, so that what follows is input alone.
    journal_.clear();
    tap();
    EXPECT_EQ(journal_, (Journal{"B touch", "B touch ended"}));
    (void)a;
}

TEST_F(DirectorTest, TouchHeldAcrossAPageChangeIsCancelledAndItsEndDropped) {
    for (const bool fade : {true, false}) {
        SCOPED_TRACE(fade ? "with a fade" : "without a fade");
        // Both rounds share one director, and startA() needs it without pages because runWithScene
        // is refused while pages run.
        director().reset();
        startA();
        director().dispatchTouchBegan(1, {10, 10});
        // Delivers the touch before the change is requested, so A's layer really holds it when the
        // page is covered.
        h().step(0);
        Page* b = page("B");
        // The cast gives both branches the type Scene*; a FadeTransition* and a Page* have no
        // common type for the conditional operator.
        director().pushScene(fade ? static_cast<Scene*>(FadeTransition::create(1, b)) : b);
        h().step(0);
        // The touch was already cancelled by the page change, so this end belongs to no one:
        // neither page notes a "touch ended".
        director().dispatchTouchEnded(1, {10, 10});
        h().step(2);
        const Journal expected =
            fade ? Journal{"A touch", "A touch cancelled", "A exitStart", "B enter", "A exit", "B entered"}
                 : Journal{"A touch", "A touch cancelled", "A exitStart", "A exit", "B enter", "B entered"};
        EXPECT_EQ(journal_, expected);
        journal_.clear();
    }
}

TEST_F(DirectorTest, OnlyTheTopPageGetsTouchesAndKeys) {
    startA();
    director().pushScene(page("B"));
    h().step(0);
    journal_.clear();
    tap();
    director().dispatchKeyBack();
    director().dispatchKeyMenu();
    director().dispatchKeyBackspace();
    director().dispatchKeyEnter();
    director().dispatchKeyTyped('Q');
    director().dispatchKeyTyped('7');
    h().step(0);
    EXPECT_EQ(journal_, (Journal{"B touch", "B touch ended", "B back", "B menu", "B backspace", "B enter key",
                                 "B typed Q", "B typed 7"}));
}

TEST_F(DirectorTest, OnlyLettersAndDigitsAreTyped) {
    startA();
    h().step(0);
    journal_.clear();
    // The space, hyphen, line break, full stop and the byte 0xe4 are dropped, leaving a, Z and 9.
    // That byte lies outside ASCII and is negative where char is signed.
    for (const char ch : std::string("a Z-9\n\xe4."))
        director().dispatchKeyTyped(ch);
    h().step(0);
    EXPECT_EQ(journal_, (Journal{"A typed a", "A typed Z", "A typed 9"}));
}

TEST_F(DirectorTest, ViewPointsBecomeWorldPointsWithYUp) {
    Page* a = startA();
    tap({30, 100});
    EXPECT_EQ(a->pad_->lastView, Vec2(30, 100));
    // View points count y down from the top and world points count it up from the bottom, so y
    // becomes the design height minus 100 while x stays.
    EXPECT_EQ(a->pad_->lastWorld, Vec2(30, appIdentity().designSize.height - 100));
}

TEST_F(DirectorTest, TouchLocationsTrackMovesFromTheStart) {
    // Copies the locations at each move, so after the frame it holds what the last move reported.
    struct Tracker : Layer {
        static Tracker* create() { return make<Tracker>(); }
        bool touchBegan(Touch&, const TouchEvent&) override { return true; }
        void touchMoved(Touch& t, const TouchEvent&) override {
            start = t.startLocation();
            previous = t.previousLocation();
            now = t.location();
        }
        Vec2 start, previous, now;
    };
    Scene* scene = startPage();
    auto* tracker = Tracker::create();
    tracker->setTouchMode(TouchMode::Targeted);
    tracker->setTouchEnabled(true);
    scene->addChild(tracker);
    // With a height of 1136 the three points become (0, 0), (5, 6) and (9, 16) in world points.
    // The start stays at the first, and previous is the first move's point although both moves
    // arrive within one frame.
    director().dispatchTouchBegan(4, {0, 1136});
    director().dispatchTouchMoved(4, {5, 1130});
    director().dispatchTouchMoved(4, {9, 1120});
    h().step(0);
    EXPECT_EQ(tracker->start, Vec2(0, 0));
    EXPECT_EQ(tracker->previous, Vec2(5, 6));
    EXPECT_EQ(tracker->now, Vec2(9, 16));
}

TEST_F(DirectorTest, TouchThatNeverEndedIsCancelledByTheNextOneWithItsId) {
    startA();
    director().dispatchTouchBegan(1, {10, 10});
    // The first touch with id 1 is still open, so it is cancelled before the new one begins.
    // Otherwise the layer would see two begins and a single end.
    director().dispatchTouchBegan(1, {20, 20});
    director().dispatchTouchEnded(1, {20, 20});
    director().dispatchTouchMoved(9, {20, 20});  // never began
    h().step(0);
    EXPECT_EQ(journal_, (Journal{"A touch", "A touch cancelled", "A touch", "A touch ended"}));
}

TEST_F(DirectorTest, PoppingTheLastPageEndsTheDirector) {
    startA();
    // Like other page changes the pop waits for the frame, so the director has not ended yet.
    director().popScene();
    EXPECT_FALSE(director().isEnded());
    h().step(0);
    EXPECT_EQ(journal_, (Journal{"A exitStart", "A exit"}));
    EXPECT_TRUE(director().isEnded());
    EXPECT_EQ(director().runningScene(), nullptr);
}

TEST_F(DirectorTest, EndingDuringAFadeTakesBothPagesDown) {
    Page* a = startA();
    // The two references keep the pages valid for the isRunning() checks after the director has
    // let go of them.
    RefPtr<Page> keepA(a);
    Page* b = page("B");
    RefPtr<Page> keepB(b);
    director().pushScene(FadeTransition::create(1, b));
    h().step(0);
    int calls = 0;
    a->schedule(
        "tick", [&](float) { ++calls; }, 0);
    b->schedule(
        "tick", [&](float) { ++calls; }, 0);
    journal_.clear();
    director().end();
    h().step(0.1f);
    // The incoming page leaves first. Neither page gets an exitStart here: A had its own when the
    // fade began, and B never reached "entered".
    EXPECT_EQ(journal_, (Journal{"B exit", "A exit"}));
    // Ticks in the frame that carries out end() are not judged; counting starts afresh for the
    // frame after it.
    calls = 0;
    h().step(0.1f);
    EXPECT_TRUE(director().isEnded());
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(director().sceneCount(), 0u);
}

TEST_F(DirectorTest, PageChangeRequestedDuringAFadeWaitsForItsEnd) {
    startA();
    Page* b = page("B");
    director().pushScene(FadeTransition::create(1, b));
    h().step(0);
    // The request is held until B has fully entered. At 1.1 s, past the 1 s fade, one frame
    // finishes the fade and then swaps B for C, so B gets its complete set of stage calls.
    director().replaceScene(page("C"));
    h().step(0.5f);
    EXPECT_TRUE(director().isInTransition());
    EXPECT_EQ(journal_, (Journal{"A exitStart", "B enter"}));
    h().step(0.6f);
    EXPECT_EQ(journal_, (Journal{"A exitStart", "B enter", "A exit", "B entered", "B exitStart", "B exit",
                                 "C enter", "C entered"}));
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFramesAndDoesNotCountTheTimeAway) {
    Page* a = startA();
    int ticks = 0;
    a->schedule(
        "tick", [&](float) { ++ticks; }, 0.1f);
    director().stopAnimation();
    h().step(1, 10);
    EXPECT_EQ(ticks, 0);
    director().startAnimation();
    // If these 30 s counted, the 0.1 s timer would fire here. It fires in the next step instead,
    // whose 0.1 s is the first time that reaches it.
    h().step(30);  // the frame that spans the time in the background counts as 0 s
    EXPECT_EQ(ticks, 0);
    h().step(0.1f);
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorTest, FrameRunsInputThenHooksThenActionsThenTimers) {
    Page* a = startA();
    journal_.clear();
    director().addFrameHook([&] { journal_.push_back("hook"); });
    a->runAction(CallBack::create([&] { journal_.push_back("action"); }));
    a->scheduleOnce(
        "once", [&](float) { journal_.push_back("timer"); }, 0);
    // The touch is dispatched last yet noted first, so the order comes from the phases of the
    // frame and not from the order of registration.
    director().dispatchTouchBegan(1, {1, 1});
    h().step(0.1f);
    EXPECT_EQ(journal_, (Journal{"A touch", "hook", "action", "timer"}));
}

TEST_F(DirectorTest, RemovedFrameHookRunsNoMore) {
    int calls = 0;
    const int id = director().addFrameHook([&] { ++calls; });
    h().step(0);
    director().removeFrameHook(id);
    h().step(0);
    EXPECT_EQ(calls, 1);
}

TEST_F(DirectorTest, ObjectsNobodyKeptAreReleasedAtTheEndOfTheFrame) {
    bool gone = false;
    // The object starts with the one reference from new, and autorelease() hands that to the pool.
    // Nothing else retains it, so emptying the pool at the end of the frame destroys it.
    auto* probe = new testing::GoneProbe(&gone);
    probe->autorelease();
    EXPECT_FALSE(gone);
    h().step(0);
    EXPECT_TRUE(gone);
}

TEST_F(DirectorTest, NeedsRedrawOnlyWhileSomethingCanChange) {
    Page* a = startA();
    h().step(0);
    EXPECT_FALSE(director().needsRedraw());
    a->setPosition(1, 0);
    EXPECT_TRUE(director().needsRedraw());
    h().step(0);
    EXPECT_FALSE(director().needsRedraw());
    // A delay moves nothing, but a running action is enough to ask for frames; after 0.6 s it has
    // finished and the request is gone.
    a->runAction(Delay::create(0.5f));
    EXPECT_TRUE(director().needsRedraw());
    h().step(0.6f);
    EXPECT_FALSE(director().needsRedraw());
    // Waiting input and a waiting page change also need a frame, since both are handled only
    // inside one.
    director().dispatchKeyMenu();
    EXPECT_TRUE(director().needsRedraw());
    h().step(0);
    director().pushScene(page("B"));
    EXPECT_TRUE(director().needsRedraw());
}

TEST_F(DirectorTest, BadRequestsAreRefusedWithALogLine) {
    // No page has been started yet, so popScene() meets an empty stack, while the other two are
    // refused for their null argument.
    director().pushScene(nullptr);
    director().replaceScene(nullptr);
    director().popScene();
    EXPECT_TRUE(log_->contains("pushScene needs a page"));
    EXPECT_TRUE(log_->contains("replaceScene needs a page"));
    EXPECT_TRUE(log_->contains("popScene with no page"));
    EXPECT_EQ(FadeTransition::create(1, nullptr), nullptr);
    startA();
    // runWithScene() is for the first page only; with A on stage the request is logged and
    // refused.
    director().runWithScene(page("again"));
    EXPECT_TRUE(log_->contains("runWithScene while pages run"));
}

}  // namespace
}  // namespace qe
