// Node geometry, drawing order, appearance cascading, the tree and the stage calls.
#include "scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/MoveTo.h"
#include "actions/RotateTo.h"
#include "render/OffscreenRenderer.h"
#include "scene/ColorLayer.h"
#include "scene/FadeTransition.h"
#include "scene/Layer.h"
#include "support/EngineFixture.h"
#include "testing/NamedCase.h"

namespace qe {
namespace {

using NodeTest = testing::EngineFixture;

// One row of the transform table. The `setup` member is a plain function pointer, so the lambdas
// below cannot capture and must work on the two nodes they are handed.
struct TransformCase : NamedCase {
    void (*setup)(Node* parent, Node* node);
    // A point in the node's own space; `world` is where the same point must land after the node's
    // and its parent's transforms.
    Vec2 local;
    Vec2 world;
};

class NodeTransformTest : public NodeTest, public ::testing::WithParamInterface<TransformCase> {};

// Checks both directions independently. The way back starts from the expected world point rather
// than the computed one, so an error in the forward transform cannot be cancelled by the same
// error in its inverse.
TEST_P(NodeTransformTest, LocalPointLandsInTheWorldAndBack) {
    const TransformCase& c = GetParam();
    Node* parent = Node::create();
    Node* node = Node::create();
    // The nodes are linked before the setup runs, so a case that touches only `n` still passes
    // through an untouched parent. The parent is on no stage; world space here is simply the space
    // above it.
    parent->addChild(node);
    c.setup(parent, node);
    const Vec2 world = node->convertToWorldSpace(c.local);
    EXPECT_NEAR(world.x, c.world.x, 1e-3f);
    EXPECT_NEAR(world.y, c.world.y, 1e-3f);
    const Vec2 back = node->convertToNodeSpace(c.world);
    EXPECT_NEAR(back.x, c.local.x, 1e-3f);
    EXPECT_NEAR(back.y, c.local.y, 1e-3f);
}

// The last argument turns each row's name into the test's suffix. GoogleTest needs these names to
// be unique and free of spaces, so a new row needs its own one-word name.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransformTest,
    ::testing::Values(
        TransformCase{"CentreAnchorPlacesTheMiddle",
                      [](Node*, Node* n) {
                          // The anchor sits at half the size, (50, 25), and that point is put at
                          // (200, 300). The corner therefore lands at (200 - 50, 300 - 25) = (150,
                          // 275).
                          n->setContentSize({100, 50});
                          n->setAnchorPoint({0.5f, 0.5f});
                          n->setPosition(200, 300);
                      },
                      {0, 0},
                      {150, 275}},
        TransformCase{"IgnoredAnchorPlacesTheCorner",
                      [](Node*, Node* n) {
                          // The same size and anchor as above, but with the anchor ignored nothing
                          // is subtracted from the position, so the corner itself lands at (10,
                          // 20).
                          n->setContentSize({100, 50});
                          n->setAnchorPoint({0.5f, 0.5f});
                          n->setIgnoreAnchorForPosition(true);
                          n->setPosition(10, 20);
                      },
                      {0, 0},
                      {10, 20}},
        TransformCase{"RotationIsClockwise", [](Node*, Node* n) { n->setRotation(90); }, {1, 0}, {0, -1}},
        TransformCase{"IgnoredAnchorStillPivotsOnTheAnchor",
                      [](Node*, Node* n) {
                          // Ignoring the anchor affects placement only. The corner starts at (0,
                          // 0) and the pivot is still the anchor at (5, 5), so half a turn carries
                          // the corner to the opposite side, (10, 10).
                          n->setContentSize({10, 10});
                          n->setAnchorPoint({0.5f, 0.5f});
                          n->setIgnoreAnchorForPosition(true);
                          n->setRotation(180);
                      },
                      {0, 0},
                      {10, 10}},
        TransformCase{"ScaleAroundTheAnchor",
                      [](Node*, Node* n) {
                          // The corner is (5, 5) away from the anchor. Doubling makes that (10,
                          // 10), and with the anchor held at (50, 50) the corner moves out to (40,
                          // 40).
                          n->setContentSize({10, 10});
                          n->setAnchorPoint({0.5f, 0.5f});
                          n->setPosition(50, 50);
                          n->setScale(2);
                      },
                      {0, 0},
                      {40, 40}},
        TransformCase{"ScalePerAxis", [](Node*, Node* n) { n->setScale(2, -1); }, {3, 4}, {6, -4}},
        TransformCase{"ParentTransformApplies",
                      [](Node* p, Node* n) {
                          // The node's transform applies first: (1, 1) + (10, 0) = (11, 1). The
                          // parent then doubles it to (22, 2) and moves it by (100, 100), giving
                          // (122, 102). The other order would give a different point.
                          p->setPosition(100, 100);
                          p->setScale(2);
                          n->setPosition(10, 0);
                      },
                      {1, 1},
                      {122, 102}}),
    [](const auto& param) { return std::string(param.param.name); });

// Each setter is followed by a read before the next group of changes. The reads matter: they give
// the cache a value that would be returned stale if a setter failed to invalidate it.
TEST_F(NodeTest, CachedTransformFollowsEveryChange) {
    Node* node = Node::create();
    // The anchor's offset is a fraction of the size, so with a zero size the anchor change below
    // would leave the transform as it was and prove nothing.
    node->setContentSize({10, 10});
    const Affine before = node->nodeToParentTransform();
    node->setAnchorPoint({1, 1});
    EXPECT_NE(node->nodeToParentTransform(), before);
    node->setAnchorPoint({0, 0});
    EXPECT_EQ(node->nodeToParentTransform(), before);
    node->setContentSize({20, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    // Half of 20 puts the anchor at (10, 10), and the position is still the origin, so that point
    // maps to (0, 0). An offset left over from the old size of 10 would miss it.
    EXPECT_EQ(node->nodeToParentTransform().apply({10, 10}), Vec2(0, 0));
    node->setScaleY(3);
    // The point is 10 above the anchor, and 10 * 3 = 30. The x distance from the anchor is zero,
    // so it stays at 0.
    EXPECT_EQ(node->nodeToParentTransform().apply({10, 20}), Vec2(0, 30));
}

// The child itself is not touched after its position is set, so every later change in its world
// position has to come from an ancestor or from a new parent.
TEST_F(NodeTest, CachedWorldTransformFollowsAncestorsAndReparenting) {
    Node* grandparent = Node::create();
    Node* parent = Node::create();
    Node* child = Node::create();
    grandparent->addChild(parent);
    parent->addChild(child);
    child->setPosition(1, 1);
    // This read also fills the child's cached world transform before the grandparent moves.
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(1, 1));
    grandparent->setPosition(10, 0);
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(11, 1));
    // The inverse has to follow the ancestor too: (11, 1) less the offsets 10 and 1 is the child's
    // origin.
    EXPECT_EQ(child->convertToNodeSpace({11, 1}), Vec2(0, 0));
    Node* elsewhere = Node::create();
    elsewhere->setPosition(0, 100);
    child->removeFromParent();
    // Without a parent, only the child's own position (1, 1) is left; the grandparent's 10 must be
    // gone.
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(1, 1));
    elsewhere->addChild(child);
    // The new parent's offset takes effect on attachment: (0, 100) + (1, 1) = (1, 101).
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(1, 101));
}

// The box encloses the rotated rectangle. A 40 by 20 node turned a quarter about its centre at
// (100, 100) becomes 20 wide and 40 high, so it starts at (100 - 10, 100 - 20) = (90, 80).
TEST_F(NodeTest, BoundingBoxIsInParentSpace) {
    Node* node = Node::create();
    node->setContentSize({40, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 100);
    node->setRotation(90);
    const Rect box = node->boundingBox();
    EXPECT_NEAR(box.minX(), 90, 1e-3f);
    EXPECT_NEAR(box.minY(), 80, 1e-3f);
    EXPECT_NEAR(box.size.width, 20, 1e-3f);
    EXPECT_NEAR(box.size.height, 40, 1e-3f);
}

TEST_F(NodeTest, LayersAndPagesAreWindowSizedAndPlacedByTheirCorner) {
    // The three types share one loop, so each expectation prints the engine class to tell which
    // one failed.
    for (Node* n : std::vector<Node*>{Layer::create(), Scene::create(), ColorLayer::create({1, 2, 3, 4})}) {
        EXPECT_TRUE(n->ignoresAnchorForPosition()) << n->engineClass();
        EXPECT_EQ(n->contentSize(), appIdentity().designSize) << n->engineClass();
        EXPECT_EQ(n->convertToWorldSpace({0, 0}), Vec2(0, 0)) << n->engineClass();
    }
    // An explicit size replaces the window size, and the four-part colour is split: the first
    // three parts become the node's colour and the fourth its opacity.
    auto* tinted = ColorLayer::create({1, 2, 3, 4}, 50, 60);
    EXPECT_EQ(tinted->contentSize(), Size(50, 60));
    EXPECT_EQ(tinted->color(), Color3B(1, 2, 3));
    EXPECT_EQ(tinted->opacity(), 4);
}

// Writes its name when drawn.
class Marker : public Node {
public:
    // The node keeps only the address of `out`, so the vector must outlive every draw. Markers of
    // one test share it, which is what makes their order visible.
    static Marker* create(std::string name, std::vector<std::string>& out) {
        auto* m = make<Marker>();
        m->name_ = std::move(name);
        m->out_ = &out;
        return m;
    }
    void draw(Renderer&, const Affine&) override { out_->push_back(name_); }
    std::function<void()> onDraw;

private:
    std::string name_;
    std::vector<std::string>* out_ = nullptr;
};

// GoogleTest builds a new fixture object for each test, so `drawn_` starts empty and no test sees
// another's draws.
class NodeDrawTest : public NodeTest {
protected:
    std::vector<std::string> drawn_;
    OffscreenRenderer renderer_{Size(64, 64), 1};
};

// Children with a negative z are drawn before their parent, the rest after it. Equal z keeps the
// order of adding, so z0a precedes z0b although z-1 was added between them.
TEST_F(NodeDrawTest, ChildrenDrawByZOrderThenArrivalAroundTheirParent) {
    Marker* root = Marker::create("root", drawn_);
    root->addChild(Marker::create("z1", drawn_), 1);
    root->addChild(Marker::create("z0a", drawn_));
    root->addChild(Marker::create("z-1", drawn_), -1);
    root->addChild(Marker::create("z0b", drawn_));
    Marker* hidden = Marker::create("hidden", drawn_);
    hidden->addChild(Marker::create("under hidden", drawn_));
    // Hiding a node must also suppress its children, which is why it has a visible child that
    // would otherwise write its name.
    hidden->setVisible(false);
    root->addChild(hidden);
    root->visit(renderer_, Affine::identity());
    EXPECT_EQ(drawn_, (std::vector<std::string>{"z-1", "root", "z0a", "z0b", "z1"}));
}

TEST_F(NodeDrawTest, ChangingZOrderMovesTheNodeAmongItsSiblings) {
    Marker* root = Marker::create("root", drawn_);
    Marker* a = Marker::create("a", drawn_);
    root->addChild(a);
    root->addChild(Marker::create("b", drawn_));
    // The node is already a child here, so the setter has to make the parent reorder; without
    // that, "a" would still be drawn before "b".
    a->setZOrder(2);
    root->visit(renderer_, Affine::identity());
    EXPECT_EQ(drawn_, (std::vector<std::string>{"root", "b", "a"}));
    // The child list itself is in drawing order after the visit, not just the sequence of draws.
    EXPECT_EQ(root->children().back(), a);
}

// The parent is walking its children when the draw call tries to change them. A single child left
// proves both refusals: an accepted add alone would leave two, and an accepted removal would leave
// none.
TEST_F(NodeDrawTest, TreeChangesWhileDrawingAreRefusedWithALogLine) {
    struct Meddler : Node {
        void draw(Renderer&, const Affine&) override {
            parent()->addChild(Node::create());
            parent()->removeAllChildren();
        }
    };
    Node* root = Node::create();
    auto* meddler = new Meddler();
    root->addChild(meddler);
    // Drops the reference that `new` gave, leaving the root as the owner.
    meddler->release();
    root->visit(renderer_, Affine::identity());
    EXPECT_EQ(root->children().size(), 1u);
    EXPECT_TRUE(log_->contains("while its parent draws"));
    EXPECT_TRUE(log_->contains("while their parent draws"));
}

TEST_F(NodeDrawTest, ColorLayerFillsItsRectangleWithItsDisplayedColour) {
    Scene* page = startPage();
    // The window gets the renderer's size, so that one point of the layers corresponds to one
    // pixel read below.
    director().setWinSize({64, 64});
    auto* back = ColorLayer::create({0, 0, 255, 255}, 64, 64);
    auto* red = ColorLayer::create({255, 0, 0, 255}, 16, 16);
    red->setPosition(8, 8);
    back->addChild(red);
    page->addChild(back);
    director().setRenderer(&renderer_);
    // A frame of no time is enough to draw the page through the director.
    h().step(0);
    // The director is shared, while the renderer is a member of this fixture, so it is detached
    // before the fixture goes away.
    director().setRenderer(nullptr);
    // The red square covers 8 to 24 on both axes, so (12, 12) shows the child over its parent and
    // (40, 40) shows only the parent.
    EXPECT_EQ(renderer_.pixelAt({12, 12}), Color4B(255, 0, 0, 255));
    EXPECT_EQ(renderer_.pixelAt({40, 40}), Color4B(0, 0, 255, 255));
}

TEST_F(NodeDrawTest, FadeShowsItsColourAtHalfTime) {
    director().setWinSize({64, 64});
    auto* a = Scene::create();
    a->addChild(ColorLayer::create({255, 0, 0, 255}));
    director().runWithScene(a);
    // Puts the first page on stage, so that the fade has a page to leave.
    h().step(0);
    auto* b = Scene::create();
    b->addChild(ColorLayer::create({0, 255, 0, 255}));
    director().replaceScene(FadeTransition::create(1, b, {209, 206, 195}));
    director().setRenderer(&renderer_);
    // Lets the transition start without using up any of its second, so the next step lands exactly
    // on the midpoint, where the fade's colour covers both pages.
    h().step(0);
    h().step(0.5f);
    EXPECT_EQ(renderer_.pixelAt({32, 32}), Color4B(209, 206, 195, 255));
    // The total is now 1.1 seconds, past the fade's one second, so only the new page may show.
    h().step(0.6f);
    EXPECT_EQ(renderer_.pixelAt({32, 32}), Color4B(0, 255, 0, 255));
    director().setRenderer(nullptr);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    // Cascading is off by default: the parent's values are set, but the child still displays its
    // own.
    EXPECT_EQ(child->displayedOpacity(), 255);
    EXPECT_EQ(child->displayedColor(), Color3B::kWhite);
    // Switching cascading on must itself push the values already set; no colour or opacity setter
    // is called afterwards.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->displayedOpacity(), 128);
    EXPECT_EQ(child->displayedColor(), Color3B(255, 0, 128));
    // The child does not pass it on unless it cascades too.
    EXPECT_EQ(grandchild->displayedOpacity(), 255);
    child->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64, and the grandchild's
    // own 255 leaves it at that.
    EXPECT_EQ(grandchild->displayedOpacity(), 64);
    // A node added later picks up what its parent passes on.
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->displayedOpacity(), 128);
}

TEST_F(NodeTest, ChildrenByTagAndName) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    b->setName("b");
    // The arguments after the node are its z order and then its tag.
    parent->addChild(a, 0, 5);
    parent->addChild(b);
    EXPECT_EQ(parent->getChildByTag(5), a);
    EXPECT_EQ(parent->getChildByName("b"), b);
    EXPECT_EQ(parent->getChildByTag(6), nullptr);
    parent->removeChildByTag(5);
    EXPECT_EQ(parent->getChildByTag(5), nullptr);
    EXPECT_EQ(a->parent(), nullptr);
    // Removing a tag that is no longer there is not an error for the caller; it only leaves a log
    // line.
    parent->removeChildByTag(5);
    EXPECT_TRUE(log_->contains("no child with tag 5"));
}

// Writes its stage calls; may change the tree from them.
class StageNode : public Node {
public:
    static StageNode* create(std::string name, std::vector<std::string>& out) {
        auto* n = make<StageNode>();
        n->name_ = std::move(name);
        n->out_ = &out;
        return n;
    }
    // The name is written before the base call, and the base call is what reaches the children, so
    // a parent is listed before its descendants. The hook runs in between, while the children have
    // not been entered.
    void onEnter() override {
        out_->push_back(name_ + " enter");
        if (onEnterDo) {
            onEnterDo(this);
        }
        Node::onEnter();
    }
    // The same order as on entering: own line, hook, then the base call that passes the exit on.
    void onExit() override {
        out_->push_back(name_ + " exit");
        if (onExitDo)
            onExitDo(this);
        Node::onExit();
    }
    // Both are empty unless a test sets them, hence the checks before the calls. They receive the
    // node itself, so a hook can reach its parent.
    std::function<void(StageNode*)> onEnterDo, onExitDo;

private:
    std::string name_;
    std::vector<std::string>* out_ = nullptr;
};

TEST_F(NodeTest, StageCallsReachTheWholeSubtree) {
    std::vector<std::string> calls;
    Scene* page = startPage();
    StageNode* a = StageNode::create("a", calls);
    a->addChild(StageNode::create("a1", calls));
    page->addChild(a);
    // The page is already running, so adding a subtree enters it at once, with no frame needed.
    // Removal likewise exits it at once.
    EXPECT_EQ(calls, (std::vector<std::string>{"a enter", "a1 enter"}));
    EXPECT_TRUE(a->children()[0]->isRunning());
    a->removeFromParent();
    EXPECT_EQ(calls, (std::vector<std::string>{"a enter", "a1 enter", "a exit", "a1 exit"}));
}

TEST_F(NodeTest, NodesMayChangeTheirSiblingsFromStageCalls) {
    std::vector<std::string> calls;
    Scene* page = Scene::create();
    // Keeps the old page alive after it is replaced, so that its children can still be examined at
    // the end.
    RefPtr<Scene> keep(page);
    StageNode* first = StageNode::create("first", calls);
    StageNode* second = StageNode::create("second", calls);
    // Runs while the page is entering its children: one sibling is added and one not yet entered
    // is taken away. The walk must survive both.
    first->onEnterDo = [&](StageNode* self) {
        self->parent()->addChild(StageNode::create("added", calls));
        self->parent()->removeChild(second);
    };
    // Empties the page, this node included, while the page is passing the exit on to its children.
    first->onExitDo = [](StageNode* self) { self->parent()->removeAllChildren(); };
    page->addChild(first);
    page->addChild(second);
    director().runWithScene(page);
    h().step(0);
    // The second node left before its turn, so it is neither entered nor exited; the added one is
    // entered exactly once.
    EXPECT_EQ(calls, (std::vector<std::string>{"first enter", "added enter"}));
    director().replaceScene(Scene::create());
    h().step(0);
    EXPECT_TRUE(page->children().empty());
}

TEST_F(NodeTest, RemovalWithCleanupStopsTheSubtreeAndWithoutKeepsIt) {
    Scene* page = startPage();
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    page->addChild(parent);
    // The parent is off the page between the two removals, and this reference keeps it and its
    // child alive.
    RefPtr<Node> keep(parent);
    child->schedule(
        "t", [](float) {}, 0.1f);
    // Without cleanup the child's timer stays registered, ready for the subtree's return. With
    // cleanup it is dropped, even though the call is made on the parent.
    parent->removeFromParent(false);
    EXPECT_TRUE(child->isScheduled("t"));
    page->addChild(parent);
    parent->removeFromParent(true);
    EXPECT_FALSE(child->isScheduled("t"));
}

TEST_F(NodeTest, PausedNodeHoldsItsActionsAndTimersUntilResumed) {
    Scene* page = startPage();
    Node* node = Node::create();
    Node* child = Node::create();
    node->addChild(child);
    page->addChild(node);
    int ticks = 0;
    node->schedule(
        "t", [&](float) { ++ticks; }, 0.1f);
    node->runAction(MoveTo::create(1.0f, {100, 0}));
    child->runAction(MoveTo::create(1.0f, {100, 0}));
    h().advance(0.5);
    node->pause();
    // The exact tick count and position depend on the frames, so they are recorded here and later
    // compared with themselves.
    const int ticksAtPause = ticks;
    const float xAtPause = node->position().x;
    node->runAction(RotateTo::create(0.5f, 90));  // started while paused: waits too
    // Longer than both actions need, so either would have finished by now if the pause had not
    // held it.
    h().advance(2.0);
    EXPECT_EQ(ticks, ticksAtPause);
    EXPECT_FLOAT_EQ(node->position().x, xAtPause);
    EXPECT_FLOAT_EQ(node->rotation(), 0);
    EXPECT_FLOAT_EQ(child->position().x, 100) << "a child is not paused with its parent";

    // Leaving and entering the stage keeps it paused.
    RefPtr<Node> keep(node);
    // Cleanup would drop the very actions and timer that are to stay paused, so it is switched
    // off. Coming back onto the page must not resume them by itself.
    node->removeFromParent(false);
    page->addChild(node);
    h().advance(1.0);
    EXPECT_EQ(ticks, ticksAtPause);
    EXPECT_FLOAT_EQ(node->position().x, xAtPause);

    node->resume();
    // Half of the move's second is left, so a quarter of a second brings x to about 75; the
    // rotation, starting only now, is about halfway through.
    h().advance(0.25);
    EXPECT_GT(node->position().x, xAtPause);
    EXPECT_LT(node->position().x, 100) << "the move goes on from where it stood";
    EXPECT_GT(node->rotation(), 0);
    // More than enough for what is left of both actions, so they must stop exactly at their
    // targets.
    h().advance(1.0);
    EXPECT_FLOAT_EQ(node->position().x, 100);
    EXPECT_FLOAT_EQ(node->rotation(), 90);
    EXPECT_GT(ticks, ticksAtPause);
}

TEST_F(NodeTest, GameClassIsEmptyForEngineNodesUntilNamed) {
    Node* n = Node::create();
    EXPECT_EQ(n->gameClass(), "");
    n->setGameClass("SpellLetterButton");
    EXPECT_EQ(n->gameClass(), "SpellLetterButton");
    n->setGameClass("");
    EXPECT_EQ(n->gameClass(), "");
    // The engine class comes from the node's type and is a C string, so its text is compared
    // rather than its pointer.
    EXPECT_STREQ(n->engineClass(), "Node");
    EXPECT_STREQ(Layer::create()->engineClass(), "Layer");
}

}  // namespace
}  // namespace qe
