#include "input/TouchPriority.h"
#include "ui/ScrollView.h"

#include "core/Director.h"
#include "scene/Scene.h"
#include "testing/EngineHarness.h"
#include "testing/StageTest.h"
#include "tests/render/RenderFixture.h"

using qe::ScrollView;
using qe::Size;
using qe::Vec2;

namespace {

// Records the touches that reach it, after the scroll view.
class Catcher : public qe::Layer {
public:
    static Catcher* create() {
        auto* c = qe::make<Catcher>();
        c->setTouchMode(qe::TouchMode::Targeted);
        c->setTouchPriority(10);
        c->setTouchEnabled(true);
        return c;
    }
    bool touchBegan(qe::Touch&, const qe::TouchEvent&) override {
        ++began;
        return true;
    }
    int began = 0;
};

class ScrollViewTest : public qe::StageTest {
protected:
    qe::EngineHarness::Options harnessOptions() const override {
        return {.viewSize = {320, 320}, .assetRoot = assets_.root().string()};
    }
    void SetUp() override {
        StageTest::SetUp();
        qe::Scene* scene = page();
        catcher_ = Catcher::create();
        scene->addChild(catcher_);
        // A 200 x 200 window at (60, 60) onto a 200 x 800 sheet, scrolled to its middle.
        view_ = ScrollView::create({200, 200});
        view_->setPosition(60, 60);
        view_->setScrollContentSize({200, 800});
        view_->setDirection(qe::ScrollDirection::Vertical);
        view_->setContentOffset({0, -300});
        scene->addChild(view_);
        h().step();
    }

    // Drags by `by` in `frames` steps and holds still long enough that release is no flick.
    void slowDrag(Vec2 from, Vec2 by, int frames = 4) {
        h().touchDown(from);
        for (int i = 1; i <= frames; ++i)
            h().touchMove(from + by * (static_cast<float>(i) / frames));
        h().advance(0.3);
        h().touchUp(from + by);
    }
    float offsetY() const { return view_->contentOffset().y; }

    qe::testing::TestAssets assets_;
    ScrollView* view_ = nullptr;
    Catcher* catcher_ = nullptr;
};

}  // namespace

TEST_F(ScrollViewTest, OffsetRangeFollowsTheContentSize) {
    struct Case {
        Size content;
        Vec2 min, max;
    };
    const Case cases[] = {
        {{200, 800}, {0, -600}, {0, 0}},
        {{600, 200}, {-400, 0}, {0, 0}},
        {{200, 200}, {0, 0}, {0, 0}},
        {{100, 150}, {0, 50}, {0, 50}},  // shorter than the view: pinned to its top-left
    };
    for (const Case& c : cases) {
        view_->setScrollContentSize(c.content);
        EXPECT_EQ(view_->minContainerOffset(), c.min) << c.content.width << "x" << c.content.height;
        EXPECT_EQ(view_->maxContainerOffset(), c.max) << c.content.width << "x" << c.content.height;
    }
}

TEST_F(ScrollViewTest, DragMovesTheContentAlongItsDirectionOnly) {
    slowDrag({160, 160}, {30, 40});
    EXPECT_EQ(view_->contentOffset(), Vec2(0, -260));
    EXPECT_FALSE(view_->isMoving());

    view_->setDirection(qe::ScrollDirection::Both);
    view_->setScrollContentSize({400, 800});
    slowDrag({160, 160}, {-30, -40});
    EXPECT_EQ(view_->contentOffset(), Vec2(-30, -300));
}

TEST_F(ScrollViewTest, TheWheelScrollsAStepANotchUpToTheEndsAndOnlyOverTheView) {
    struct Turn {
        Vec2 at;
        float lines;
        float offsetY;  // after the turn
    };
    const Turn turns[] = {
        {{160, 160}, -1, -300 + ScrollView::kWheelStep},  // toward the player: what lies below
        {{160, 160}, 2, -300 - ScrollView::kWheelStep},   // away: back up, past the start
        {{20, 160}, -1, -300 - ScrollView::kWheelStep},   // beside the view: not its turn
        {{160, 160}, -50, 0},                             // stops at the bottom end
        {{160, 160}, 50, -600},                           // and at the top end
    };
    for (const Turn& t : turns) {
        h().wheel(t.at, t.lines);
        EXPECT_FLOAT_EQ(offsetY(), t.offsetY) << t.lines << " at " << t.at.x;
    }
    EXPECT_FALSE(view_->isMoving());

    view_->setDirection(qe::ScrollDirection::Horizontal);
    view_->setScrollContentSize({400, 800});
    view_->setContentOffset({-100, -600});
    h().wheel({160, 160}, -1);
    EXPECT_EQ(view_->contentOffset(), Vec2(-100 - ScrollView::kWheelStep, -600))
        << "toward the player: right";
}

TEST_F(ScrollViewTest, BeyondAnEndItFollowsAtHalfSpeedAndSpringsBack) {
    view_->setContentOffset({0, -20});
    // Up by 60: 20 to the end at full speed, then 40 more at half.
    h().touchDown({160, 100});
    h().touchMove({160, 120});
    h().touchMove({160, 160});
    EXPECT_NEAR(offsetY(), 20, 1e-3);
    h().advance(0.3);
    h().touchUp({160, 160});
    EXPECT_TRUE(view_->isMoving());
    // Back at the end after kBounceDuration, half-way at half the time.
    h().advance(ScrollView::kBounceDuration / 2 - qe::EngineHarness::kFrame);
    EXPECT_NEAR(offsetY(), 10, 1.5);
    h().advance(ScrollView::kBounceDuration / 2 + 0.01);
    EXPECT_FLOAT_EQ(offsetY(), 0);
    EXPECT_FALSE(view_->isMoving());

    // Not bounceable: it stops at the end.
    view_->setBounceable(false);
    slowDrag({160, 100}, {0, 50});
    EXPECT_FLOAT_EQ(offsetY(), 0);
}

TEST_F(ScrollViewTest, AFlickGlidesOnSlowsDownAndStopsThenCostsNoFrames) {
    h().touchDown({160, 100});
    for (int i = 1; i <= 3; ++i)
        h().touchMove({160, 100 + 10.0f * i});  // 600 points a second
    h().touchUp({160, 130});
    // The drag left the content at -270; the glide took it on in the same frame.
    const float released = offsetY();
    EXPECT_GT(released, -270);
    EXPECT_TRUE(view_->isMoving());

    h().advance(0.1);
    const float first = offsetY() - released;
    h().advance(0.1);
    const float second = offsetY() - released - first;
    EXPECT_GT(first, 20);
    EXPECT_GT(second, 0);
    EXPECT_LT(second, first);  // slowing down

    h().advance(3);
    EXPECT_FALSE(view_->isMoving());
    const float rest = offsetY();
    EXPECT_GT(rest, released + first + second);
    EXPECT_LT(rest, 0);
    h().step();
    EXPECT_FALSE(qe::Director::shared().needsRedraw());  // an idle view schedules nothing

    // A flick past the end glides beyond it and springs back onto it.
    view_->setContentOffset({0, -40});
    h().touchDown({160, 100});
    for (int i = 1; i <= 3; ++i)
        h().touchMove({160, 100 + 12.0f * i});
    h().touchUp({160, 136});
    float peak = offsetY();
    for (int i = 0; i < 120; ++i) {
        h().step();
        peak = std::max(peak, offsetY());
    }
    EXPECT_GT(peak, 0);
    EXPECT_FLOAT_EQ(offsetY(), 0);
    EXPECT_FALSE(view_->isMoving());
}

TEST_F(ScrollViewTest, AnimatedOffsetRunsItsTimeAndADragStopsIt) {
    view_->setContentOffsetInDuration({0, -600}, 0.36f);
    h().advance(0.18);
    EXPECT_NEAR(offsetY(), -450, 1);
    h().advance(0.18);
    EXPECT_FLOAT_EQ(offsetY(), -600);
    EXPECT_FALSE(view_->isMoving());

    view_->setContentOffset({0, -100}, true);
    h().advance(ScrollView::kBounceDuration);
    EXPECT_FLOAT_EQ(offsetY(), -100);

    int scrolled = 0;
    view_->setOnScroll([&](ScrollView*) { ++scrolled; });
    view_->setContentOffsetInDuration({0, -500}, 1);
    h().advance(0.25);
    EXPECT_GT(scrolled, 0);
    slowDrag({160, 160}, {0, 10});
    const float held = offsetY();
    h().advance(1);
    EXPECT_FLOAT_EQ(offsetY(), held);  // the animation did not resume

    view_->setContentOffset({0, 100});  // not clamped when set directly
    EXPECT_FLOAT_EQ(offsetY(), 100);
}

TEST_F(ScrollViewTest, ClaimsOnlyTouchesInsideItsViewAndSwallowsWhenAsked) {
    const float before = offsetY();
    slowDrag({20, 20}, {0, 50});  // outside the view
    EXPECT_FLOAT_EQ(offsetY(), before);
    EXPECT_EQ(catcher_->began, 1);

    slowDrag({160, 160}, {0, 20});  // claimed, but passed on by default
    EXPECT_FLOAT_EQ(offsetY(), before + 20);
    EXPECT_EQ(catcher_->began, 2);

    view_->setSwallowsTouches(true);
    view_->setTouchPriority(qe::TouchPriority::kScrollView);
    slowDrag({160, 160}, {0, 20});
    EXPECT_FLOAT_EQ(offsetY(), before + 40);
    EXPECT_EQ(catcher_->began, 2);

    view_->setTouchEnabled(false);
    slowDrag({160, 160}, {0, 20});
    EXPECT_FLOAT_EQ(offsetY(), before + 40);
    EXPECT_EQ(catcher_->began, 3);
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainerWhateverThePointerType) {
    auto* direct = qe::Node::create();
    view_->addChild(direct, 2, 7);
    auto* viaBase = qe::Node::create();
    static_cast<qe::Node*>(view_)->addChild(viaBase);
    EXPECT_EQ(direct->parent(), view_->container());
    EXPECT_EQ(direct->tag(), 7);
    EXPECT_EQ(viaBase->parent(), view_->container());
    EXPECT_EQ(view_->container()->parent(), view_);
}
