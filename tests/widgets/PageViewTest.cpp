/*
 * Drives a page view with simulated touches and checks which page it lands on, where its content
 * rests and what it logs. makeView() puts a view on the test page together with a node that counts
 * the page callbacks, and drag() then moves a finger across it. Page number and callback are read
 * right after the release, but the content offset needs time to be advanced before it reaches its
 * page. Offsets run negative: page n rests at -400 * n.
 */
#include "widgets/LwPageView.h"

#include <gtest/gtest.h>

#include <string>

#include "WidgetStage.h"
#include "input/TouchHandler.h"
#include "scene/ColorLayer.h"
#include "ui/ScrollView.h"

namespace {

constexpr float kWidth = 400;
constexpr float kHeight = 300;
constexpr qe::Vec2 kViewAt{120, 600};
constexpr qe::Vec2 kFinger{300, 600};

class PageTurns : public qe::Node {
public:
    static PageTurns* create() { return qe::make<PageTurns>(); }
    // The page is read from the view during the call, so a callback sent before curPage is updated
    // would record the old page.
    void pageChanged(qe::Node* view) {
        ++calls;
        lastPage = static_cast<LwPageView*>(view)->curPage;
    }
    int calls = 0;
    int lastPage = -1;
};

class PageViewTest : public WidgetStage {
protected:
    // Pages go in before setSelectedPage(), which ignores an index that has no page. The target is
    // set before it too, so a callback caused by the jump would show up in turns->calls. The
    // counter is new on each call and starts at zero.
    LwPageView* makeView(int pages, int startPage = 0) {
        LwPageView* view = LwPageView::create({kWidth, kHeight});
        for (int i = 0; i < pages; ++i)
            view->addPage(qe::ColorLayer::create(qe::Color4B(40 * i, 100, 200, 255), kWidth, kHeight));
        view->setPosition(kViewAt);
        turns = PageTurns::create();
        page()->addChild(turns);
        view->setTarget(turns, &PageTurns::pageChanged);
        view->setSelectedPage(startPage);
        page()->addChild(view);
        h().step(0);
        return view;
    }
    // A finger put down, moved in steps of at most 10 points, and lifted `dx` away.
    void drag(float dx, bool lift = true) {
        h().touchDown(kFinger);
        // Rounded up, so 36 points give ceil(3.6) = 4 steps of 9 points. With lift false the
        // finger stays down and the test has to end the touch itself.
        const int steps = static_cast<int>(std::ceil(std::fabs(dx) / 10));
        for (int i = 1; i <= steps; ++i)
            h().touchMove(kFinger + qe::Vec2(dx * i / steps, 0));
        if (lift)
            h().touchUp(kFinger + qe::Vec2(dx, 0));
    }
    static float shownOffset(const LwPageView* view) { return view->scrollView->contentOffset().x; }
    PageTurns* turns = nullptr;
};

TEST_F(PageViewTest, ReleaseTurnsThePageOnlyPastEightPercentAndWhenThereIsOne) {
    struct Case {
        const char* name;
        int pages;
        int start;
        float dx;  // points, left is negative
        int end;
    };
    // With a width of 400, 8 % is 32 points: the 9 % cases move 36 and turn, the 7 % cases move 28
    // and do not. The last case drags 720 points, nearly two pages, and must still end on page 1.
    const Case cases[] = {
        {"9 % left goes forward", 3, 0, -0.09f * kWidth, 1},
        {"7 % left springs back", 3, 0, -0.07f * kWidth, 0},
        {"9 % right goes back", 3, 1, 0.09f * kWidth, 0},
        {"7 % right springs back", 3, 1, 0.07f * kWidth, 1},
        {"right on the first page springs back", 3, 0, 0.6f * kWidth, 0},
        {"left on the last page springs back", 3, 2, -0.6f * kWidth, 2},
        {"one page, left", 1, 0, -0.5f * kWidth, 0},
        {"one page, right", 1, 0, 0.5f * kWidth, 0},
        {"a long drag still turns one page", 3, 0, -1.8f * kWidth, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LwPageView* view = makeView(c.pages, c.start);
        drag(c.dx);
        EXPECT_EQ(c.end, view->curPage);
        // Read before time passes: a turn is reported once, at the release, and springing back is
        // not reported.
        EXPECT_EQ(c.end != c.start ? 1 : 0, turns->calls);
        h().advance(LwPageView::kSlideSeconds);
        EXPECT_FLOAT_EQ(-kWidth * c.end, shownOffset(view)) << "the glide ends on the page";
        // The next case puts its view in the same place, so this one must be gone before the
        // finger comes down there again.
        view->removeFromParent();
    }
}

TEST_F(PageViewTest, SlidesGlideFor036SecondsAndLogTheirOffset) {
    LwPageView* view = makeView(3);
    drag(-100);
    // No time has passed since the release, so the logged offset is where the glide will end, not
    // where the content is now.
    EXPECT_TRUE(h().log().contains("sn xxxx content offset:-400.00 xxxx"));
    EXPECT_EQ(1, turns->lastPage) << "the callback reads the new page";
    // Half of the glide: the content must be somewhere between the 100 points dragged and the page
    // at -400.
    h().advance(0.18);
    EXPECT_LT(shownOffset(view), -100);
    EXPECT_GT(shownOffset(view), -400);
    h().advance(0.18);
    EXPECT_FLOAT_EQ(-400, shownOffset(view));
    // 30 points are 7.5 % of the width, so the view returns to page 1 at -400. The 100 points
    // after that are 25 % and lead back to page 0.
    drag(30);
    EXPECT_TRUE(h().log().contains("sc xxxx content offset:-400.00 xxxx"));
    drag(100);
    EXPECT_TRUE(h().log().contains("sp xxxx content offset:0.00 xxxx"));
}

TEST_F(PageViewTest, DragFollowsTheFingerOnlyWithinItsRange) {
    // Two pages: the content follows from 0.24 widths before the first page (96) to 1.24
    // widths beyond the last (-896).
    LwPageView* view = makeView(2);
    h().touchDown(kFinger);
    struct Step {
        float fingerDx;
        float shown;
    };
    // The finger overshoots and comes back. At +104 and +140 the content stays at 96, and at +88
    // it shows 88 at once, so the overshoot does not have to be worked off first.
    const Step right[] = {{48, 48}, {96, 96}, {104, 96}, {140, 96}, {88, 88}, {0, 0}};
    for (const Step& s : right) {
        h().touchMove(kFinger + qe::Vec2(s.fingerDx, 0));
        EXPECT_FLOAT_EQ(s.shown, shownOffset(view)) << "finger at +" << s.fingerDx;
    }
    // The last page rests at -400 and 1.24 widths are 496 points, which gives the limit of -896.
    const Step left[] = {{-400, -400}, {-896, -896}, {-900, -896}, {-990, -896}, {-880, -880}};
    for (const Step& s : left) {
        h().touchMove(kFinger + qe::Vec2(s.fingerDx, 0));
        EXPECT_FLOAT_EQ(s.shown, shownOffset(view)) << "finger at " << s.fingerDx;
    }
    // The limits themselves still count as inside; half a point further does not.
    EXPECT_TRUE(LwPageView::follows(96, kWidth, 2));
    EXPECT_FALSE(LwPageView::follows(96.5f, kWidth, 2));
    EXPECT_TRUE(LwPageView::follows(-896, kWidth, 2));
    EXPECT_FALSE(LwPageView::follows(-896.5f, kWidth, 2));
}

TEST_F(PageViewTest, CancelledTouchLeavesTheContentWhereTheDragLeftIt) {
    LwPageView* view = makeView(3);
    drag(-150, false);
    // 150 points are 37.5 % of the width, so an ordinary release here would turn the page. The
    // director takes view coordinates, hence the conversion.
    qe::Director::shared().dispatchTouchCancelled(1, h().driver().worldToView(kFinger + qe::Vec2(-150, 0)));
    h().step(0);
    h().driver().touchUp(kFinger);  // the harness's finger is down no more
    h().advance(1);
    EXPECT_FLOAT_EQ(-150, shownOffset(view));
    EXPECT_EQ(0, view->curPage);
    h().tap(kFinger);
    h().advance(LwPageView::kSlideSeconds);
    EXPECT_FLOAT_EQ(0, shownOffset(view)) << "the next release snaps it";
}

TEST_F(PageViewTest, SetSelectedPageJumpsWithoutCallbackAndIgnoresIndicesOutside) {
    LwPageView* view = makeView(3);
    view->setSelectedPage(2);
    EXPECT_EQ(2, view->curPage);
    EXPECT_FLOAT_EQ(-800, shownOffset(view));
    // Index 3 is one past the last page. Starting from page 2 matters for -1: clamping it to page
    // 0 would be noticed.
    for (int index : {3, -1}) {
        view->setSelectedPage(index);
        EXPECT_EQ(2, view->curPage) << index;
    }
    EXPECT_EQ(0, turns->calls);
}

TEST_F(PageViewTest, PagesLieSideBySideInTheContent) {
    LwPageView* view = makeView(3);
    EXPECT_EQ(qe::Size(3 * kWidth, kHeight), view->scrollView->scrollContentSize());
    EXPECT_EQ(qe::Vec2(0, -kHeight / 2), view->scrollView->position());
    EXPECT_EQ(3, view->pageCount);
    EXPECT_EQ(nullptr, LwPageView::create({0, 100}));
}

// Sees whether a touch went on past the page view's observer.
class LaterHandler : public qe::TouchHandler {
public:
    bool touchBegan(qe::Touch&, const qe::TouchEvent&) override {
        ++began;
        return false;
    }
    int began = 0;
};

TEST_F(PageViewTest, ObserverLogsEveryTouchAndClaimsNone) {
    makeView(2);
    LaterHandler later;
    // The dispatcher is given the address of a local object, so the handler has to be removed
    // before the test returns.
    qe::Director::shared().touchDispatcher().addTargeted(&later, -200, true);
    // This point is far below the view, which is placed at y = 600 and is 300 high, so the
    // observer must log touches outside the view as well.
    h().tap({10, 10});
    qe::Director::shared().touchDispatcher().remove(&later);
    EXPECT_TRUE(h().log().contains("== page view touch began =="));
    EXPECT_EQ(1, later.began);
}

}  // namespace
