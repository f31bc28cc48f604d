// When call-backs run, and that stopping actions (directly, by removing the node, or by a
// call-back) drops the ones that have not run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/CallBack.h"
#include "actions/Delay.h"
#include "actions/MoveBy.h"
#include "actions/Repeat.h"
#include "actions/RepeatForever.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "support/EngineFixture.h"
#include "testing/NamedCase.h"

namespace qe {
namespace {

// Puts one node on a started page and records the names of call-backs in calls_, in the order in
// which they run. Time passes only through h().step(), so a test decides exactly which frame a
// call-back falls into.
class ActionCallBackTest : public testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        page_ = startPage();
        node_ = Node::create();
        keepNode_ = node_;  // some cases take the node off its page
        page_->addChild(node_);
    }
    // what is copied into the call-back, since it runs long after note() has returned.
    CallBack* note(const std::string& what) {
        return CallBack::create([this, what] { calls_.push_back(what); });
    }
    Scene* page_ = nullptr;
    Node* node_ = nullptr;
    // The page holds the node only while it is a child; this reference keeps node_ valid after a
    // case removes it.
    RefPtr<Node> keepNode_;
    std::vector<std::string> calls_;
};

TEST_F(ActionCallBackTest, RunsInTheFrameWhereThePartsBeforeItEndAndSeesTheirEndState) {
    float xAtCall = -1;
    node_->runAction(Sequence::create(MoveBy::create(0.5f, {10, 0}), CallBack::create([&](Node* n) {
                                          xAtCall = n->position().x;
                                          calls_.push_back("done");
                                      }),
                                      MoveBy::create(0.5f, {0, 10})));
    h().step(0.49f);
    EXPECT_TRUE(calls_.empty());
    // At 0.51 s the first move is over and has been set to its exact end, so the call-back reads
    // 10 and not 10 * 0.51 / 0.5 = 10.2.
    h().step(0.02f);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_FLOAT_EQ(xAtCall, 10);
    // The part after the call-back already used the 0.01 s left over in that frame.
    EXPECT_NEAR(node_->position().y, 0.2f, 1e-4f);
}

TEST_F(ActionCallBackTest, CallBacksRunInSequenceOrder) {
    node_->runAction(Sequence::create(note("a"), note("b"), Delay::create(0.3f), note("c"),
                                      Delay::create(0.3f), note("d")));
    // A frame of no length still starts the sequence and runs the call-backs due at time 0, up to
    // the first delay.
    h().step(0);
    EXPECT_EQ(calls_, (std::vector<std::string>{"a", "b"}));
    h().step(0.29f);
    EXPECT_EQ(calls_.size(), 2u);
    // The total is now 0.31 s, just past the 0.3 s delay.
    h().step(0.02f);
    EXPECT_EQ(calls_, (std::vector<std::string>{"a", "b", "c"}));
    // One long frame crosses the last delay and the last call-back at once.
    h().step(5);
    EXPECT_EQ(calls_, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(node_->numberOfRunningActions(), 0);
}

TEST_F(ActionCallBackTest, ALongFrameRunsEveryDueCallBackOfARepeatOnce) {
    node_->runAction(Repeat::create(Sequence::create(Delay::create(0.1f), note("tick")), 3));
    // The three rounds end at 0.1, 0.2 and 0.3 s, all within this one frame, and each must still
    // call once. The rest of the second adds no fourth call.
    h().step(1);
    EXPECT_EQ(calls_.size(), 3u);
}

TEST_F(ActionCallBackTest, WithTheNodeGetsTheNodeItRunsOn) {
    Node* seen = nullptr;
    node_->runAction(CallBack::create([&](Node* n) { seen = n; }));
    h().step(0);
    EXPECT_EQ(seen, node_);
}

// One way of stopping an action. The ways capture nothing, so a plain function pointer holds them.
struct StopCase : NamedCase {
    void (*stop)(Node* node, Action* action);
};

class StoppedCallBackTest : public ActionCallBackTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppedCallBackTest, PendingCallBackNeverRuns) {
    Action* action = node_->runAction(Sequence::create(Delay::create(1), note("late")));
    // For the row that stops by tag; the other rows do not look at it.
    action->setTag(7);
    h().step(0.5f);
    // Stopped half way through the delay. The 2 s that follow go well past the moment the
    // call-back was due.
    GetParam().stop(node_, action);
    h().step(2);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(node_->numberOfRunningActions(), 0);
}

// RemovedWithCleanup takes the node off its page, and keepNode_ lets the test still ask it for its
// action count.
INSTANTIATE_TEST_SUITE_P(
    AllWays, StoppedCallBackTest,
    ::testing::Values(StopCase{"StopAllActions", [](Node* n, Action*) { n->stopAllActions(); }},
                      StopCase{"StopAction", [](Node* n, Action* a) { n->stopAction(a); }},
                      StopCase{"StopActionByTag", [](Node* n, Action*) { n->stopActionByTag(7); }},
                      StopCase{"RemovedWithCleanup", [](Node* n, Action*) { n->removeFromParent(true); }},
                      StopCase{"Cleanup", [](Node* n, Action*) { n->cleanup(); }}),
    CaseName());

TEST_F(ActionCallBackTest, RemovedWithoutCleanupPausesAndResumesWhereItWas) {
    RefPtr<Node> keep(node_);
    node_->runAction(Sequence::create(MoveBy::create(1, {10, 0}), note("end")));
    h().step(0.5f);
    node_->removeFromParent(false);
    // These 2 s must not count: the move stands at 5, half of its 10, and goes on from there once
    // the node is back. The 0.6 s after that bring it to 1.1 s, past its end.
    h().step(2);
    EXPECT_FLOAT_EQ(node_->position().x, 5);
    EXPECT_TRUE(calls_.empty());
    page_->addChild(node_);
    h().step(0.6f);
    EXPECT_EQ(calls_, (std::vector<std::string>{"end"}));
}

TEST_F(ActionCallBackTest, CallBackThatStopsItsNodeDropsTheRestOfItsSequence) {
    node_->runAction(Sequence::create(note("first"), CallBack::create([](Node* n) { n->stopAllActions(); }),
                                      note("never")));
    // Still waiting in its delay when the call-back stops the node's actions, so its note must not
    // appear either.
    node_->runAction(Sequence::create(Delay::create(0.1f), note("other action, also stopped")));
    h().step(1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"first"}));
    EXPECT_EQ(node_->numberOfRunningActions(), 0);
}

// The child is removed with cleanup while its own spawn is being stepped. The other part of the
// spawn would be due five times in this 0.05 s frame, yet must not run once, neither here nor in
// the next frame.
TEST_F(ActionCallBackTest, CallBackThatRemovesItsOwnNodeFinishesSafely) {
    Node* child = Node::create();
    node_->addChild(child);
    child->runAction(
        Spawn::create(CallBack::create([](Node* n) { n->removeFromParent(true); }),
                      RepeatForever::create(Sequence::create(
                          Delay::create(0.01f), CallBack::create([this] { calls_.push_back("x"); })))));
    h().step(0.05f);
    h().step(0.05f);
    // Empties the release pool within the test, so that objects held only by it are freed before
    // the checks.
    ReleasePool::shared().drain();
    EXPECT_TRUE(node_->children().empty());
    EXPECT_TRUE(calls_.empty());
}

TEST_F(ActionCallBackTest, CallBackThatStopsAnotherNodesActionsDropsThemInTheSameFrame) {
    Node* other = Node::create();
    page_->addChild(other);
    // node_ got its action first, so its call-back comes first in the frame and stops the other
    // one, which is due in that same frame.
    node_->runAction(CallBack::create([other] { other->stopAllActions(); }));
    other->runAction(note("other"));
    h().step(0);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(ActionCallBackTest, ActionStartedFromACallBackBeginsInTheNextFrame) {
    node_->runAction(CallBack::create([](Node* n) { n->runAction(MoveBy::create(1, {10, 0})); }));
    // The new action gets none of this frame's time, so x stays at 0; the next half second takes
    // it half way, to 5.
    h().step(0.5f);
    EXPECT_FLOAT_EQ(node_->position().x, 0);
    h().step(0.5f);
    EXPECT_FLOAT_EQ(node_->position().x, 5);
}

TEST_F(ActionCallBackTest, OffStageNodeHoldsItsActionsUntilItEnters) {
    Node* loose = Node::create();
    loose->runAction(Sequence::create(Delay::create(0.1f), note("ran")));
    // The second spent off stage does not use up the 0.1 s delay, which starts to run once the
    // node is on the page.
    h().step(1);
    EXPECT_TRUE(calls_.empty());
    page_->addChild(loose);
    h().step(0.2f);
    EXPECT_EQ(calls_, (std::vector<std::string>{"ran"}));
}

TEST_F(ActionCallBackTest, RunningActionKeepsItsTargetAlive) {
    bool gone = false;
    auto* probe = new testing::GoneProbe(&gone);
    page_->addChild(probe);
    // Gives up the reference that came with new, so the page alone holds the probe until the
    // action takes its own.
    probe->release();
    probe->runAction(Sequence::create(Delay::create(0.5f), note("end")));
    probe->removeFromParent(false);  // off stage, paused, but still referenced by its action
    h().step(0);
    EXPECT_FALSE(gone);
    // Drops the last reference, which destroys the probe during the call; the pointer must not be
    // used after this.
    probe->stopAllActions();
    EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace qe

namespace qe {
namespace {

using ActionManagerTest = testing::EngineFixture;

// The second runAction() is refused with a log line and leaves the first untouched: a gets its
// full 10 and b does not move.
TEST_F(ActionManagerTest, OneActionCannotRunOnTwoNodes) {
    Scene* page = startPage();
    Node* a = Node::create();
    Node* b = Node::create();
    page->addChild(a);
    page->addChild(b);
    Action* move = MoveBy::create(1, {10, 0});
    a->runAction(move);
    b->runAction(move);
    EXPECT_TRUE(log_->contains("already runs on a node"));
    h().step(1);
    EXPECT_FLOAT_EQ(a->position().x, 10);
    EXPECT_FLOAT_EQ(b->position().x, 0);
}

TEST_F(ActionManagerTest, FinishedActionCanRunAgain) {
    Scene* page = startPage();
    Node* a = Node::create();
    page->addChild(a);
    // Held here because the node lets go of an action that has finished.
    RefPtr<Action> move(MoveBy::create(1, {10, 0}));
    a->runAction(move);
    h().step(1.5f);
    // The move takes its start afresh from where the node is now: 10 from the first run plus half
    // of 10 makes 15.
    a->runAction(move);
    h().step(0.5f);
    EXPECT_FLOAT_EQ(a->position().x, 15);
}

TEST_F(ActionManagerTest, ActionsByTag) {
    Scene* page = startPage();
    Node* a = Node::create();
    page->addChild(a);
    // runAction() returns the action it was given, so the tag can be set after the start. No frame
    // is stepped here, so neither action can finish.
    Action* slow = a->runAction(MoveBy::create(10, {10, 0}));
    slow->setTag(3);
    a->runAction(Delay::create(10));
    EXPECT_EQ(a->getActionByTag(3), slow);
    EXPECT_EQ(a->numberOfRunningActions(), 2);
    a->stopActionByTag(3);
    EXPECT_EQ(a->getActionByTag(3), nullptr);
    EXPECT_EQ(a->numberOfRunningActions(), 1);
}

}  // namespace
}  // namespace qe

namespace qe {
namespace {

using ActionOrderTest = testing::EngineFixture;

// Call-backs of different nodes due in the same frame run in the order the nodes got
// their actions, not in an order that depends on where the nodes sit in memory.
TEST_F(ActionOrderTest, SameFrameCallBacksRunInOrderOfStart) {
    Scene* page = startPage();
    std::vector<int> order;
    std::vector<Node*> nodes;
    for (int i = 0; i < 64; ++i) {
        nodes.push_back(Node::create());
        page->addChild(nodes.back());
    }
    // Started in the reverse of the order in which the nodes were made and added, so neither child
    // order nor creation order can produce the expected result by chance.
    for (int i = 63; i >= 0; --i) {
        nodes[static_cast<std::size_t>(i)]->runAction(
            Sequence::create(Delay::create(0.5f), CallBack::create([&order, i] { order.push_back(i); })));
    }
    h().step(1);
    ASSERT_EQ(order.size(), 64u);
    // The node started first was number 63, so order[0] is 63 and order[63] is 0.
    for (std::size_t k = 0; k < order.size(); ++k)
        EXPECT_EQ(order[k], 63 - static_cast<int>(k));
}

}  // namespace
}  // namespace qe
