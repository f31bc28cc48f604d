/*
 * Lets the user drag through equal-width pages held in an inner scroll view whose own touch
 * handling is off, so drags reach the content through this layer's touch methods. Each finger step
 * is added to offsetX and passed on while follows() allows it. On release, releaseTarget() picks
 * one of three slides, which glide to a page's resting offset. Jumps, drags and slides share
 * curPage and offsetX, and pageCount bounds them, so pages must be added before one can be
 * selected.
 */
#include "widgets/LwPageView.h"

#include <cmath>

#include "base/Log.h"
#include "core/Director.h"
#include "input/Touch.h"
#include "input/TouchPriority.h"
#include "scene/ColorLayer.h"
#include "ui/ScrollView.h"

LwPageView* LwPageView::create(qe::Size size) {
    return qe::make<LwPageView>(&LwPageView::initWithPageSize, size);
}

bool LwPageView::initWithPageSize(qe::Size size) {
    if (!qe::Layer::init())
        return false;
    // The negated comparisons also turn away NaN, which a plain `<= 0` would let through. The
    // width must be above zero because releaseTarget() divides by it; a zero height passes.
    if (!(size.width > 0) || !(size.height >= 0)) {
        qe::log("LwPageView: a page size of %.2f x %.2f has no width to page by", size.width, size.height);
        return false;
    }
    pageSize = size;
    setTouchMode(qe::TouchMode::Standard);
    setTouchEnabled(true);

    qe::ColorLayer* backdrop = qe::ColorLayer::create(qe::Color4B(30, 30, 30, 0), size.width, size.height);
    backdrop->setPosition(0, -size.height / 2);
    addChild(backdrop);

    scrollView = qe::ScrollView::create(size);
    scrollView->setTouchEnabled(false);
    scrollView->setDirection(qe::ScrollDirection::Horizontal);
    scrollView->setPosition(0, -size.height / 2);
    addChild(scrollView);
    return true;
}

void LwPageView::addPage(qe::Node* page) {
    if (!page) {
        qe::log("LwPageView: addPage needs a page");
        return;
    }
    // The count before the increment is the new page's index: at width 300 with two pages present,
    // the third goes to x = 600 and the content then widens to 900.
    page->setPosition(pageSize.width * pageCount, 0);
    scrollView->addChild(page);
    ++pageCount;
    scrollView->setScrollContentSize(qe::Size(pageSize.width * pageCount, pageSize.height));
}

void LwPageView::setSelectedPage(int index) {
    if (index < 0 || index >= pageCount)
        return;
    curPage = index;
    offsetX = restingOffset(index);
    scrollView->setContentOffset(qe::Vec2(offsetX, 0));
}

void LwPageView::setTarget(qe::Node* t, Callback cb) {
    target = t;
    callback = cb;
}

float LwPageView::restingOffset(int page) const {
    // Page 0 rests at +0, not -0, which would log as "-0.00".
    return page == 0 ? 0.0f : -pageSize.width * static_cast<float>(page);
}

void LwPageView::slide(const char* tag) {
    offsetX = restingOffset(curPage);
    // offsetX already holds the destination while the content is still gliding, so a drag begun
    // during the glide counts from there.
    scrollView->setContentOffsetInDuration(qe::Vec2(offsetX, 0), kSlideSeconds);
    qe::log("%s xxxx content offset:%.2f xxxx", tag, offsetX);
}

void LwPageView::slideToPrePage() {
    // Precondition: curPage is above 0. releaseTarget() checks this for a release; a direct caller
    // has to check it itself.
    --curPage;
    slide("sp");
    if (target && callback)
        (target->*callback)(this);
}

void LwPageView::slideToNextPage() {
    ++curPage;
    slide("sn");
    if (target && callback)
        (target->*callback)(this);
}

void LwPageView::slideToCurPage() {
    slide("sc");
}

LwPageView::Release LwPageView::releaseTarget(float move, float width, int current, int count) {
    // Fractions of a point are dropped before dividing: at width 300 a move of 23.9 counts as 23,
    // rate 0.077, and stays; a move of 25 gives 0.083 and turns the page.
    const float rate = std::fabs(std::trunc(move)) / width;
    // A leftward drag leads forward. On the last page, or with no pages, this test fails and the
    // release ends as Current.
    if (rate > kTurnRate && move < 0 && current + 1 < count)
        return Release::Next;
    if (rate > kTurnRate && move > 0 && current > 0)
        return Release::Previous;
    return Release::Current;
}

bool LwPageView::follows(float offset, float width, int count) {
    // At width 300 with three pages, offsets from 72 down to -972 are followed.
    return offset <= kFollowSlack * width && offset >= -width * (count + kFollowSlack);
}

void LwPageView::onEnter() {
    qe::Layer::onEnter();
    qe::Director::shared().touchDispatcher().addTargeted(&observer_, qe::TouchPriority::kObserver, true);
}

void LwPageView::onExit() {
    // The dispatcher was given the address of a member, so the registration must not outlast the
    // view.
    qe::Director::shared().touchDispatcher().remove(&observer_);
    qe::Layer::onExit();
}

bool LwPageView::TouchObserver::touchBegan(qe::Touch&, const qe::TouchEvent&) {
    qe::log("== page view touch began ==");
    return false;
}

qe::Ref* LwPageView::TouchObserver::touchHandlerOwner() {
    return &view_;
}

bool LwPageView::touchBegan(qe::Touch& touch, const qe::TouchEvent&) {
    touchStart = touch.locationInView();
    lastTouch = touchStart;
    return true;
}

void LwPageView::touchMoved(qe::Touch& touch, const qe::TouchEvent&) {
    const qe::Vec2 p = touch.locationInView();
    // The sum runs on even where follows() stops the content, so a finger coming back must first
    // undo the surplus before the content moves again.
    offsetX += p.x - lastTouch.x;
    if (follows(offsetX, pageSize.width, pageCount))
        scrollView->setContentOffset(qe::Vec2(offsetX, 0));
    lastTouch = p;
}

void LwPageView::touchEnded(qe::Touch& touch, const qe::TouchEvent&) {
    switch (releaseTarget(touch.locationInView().x - touchStart.x, pageSize.width, curPage, pageCount)) {
        case Release::Next:
            slideToNextPage();
            break;
        case Release::Previous:
            slideToPrePage();
            break;
        case Release::Current:
            slideToCurPage();
            break;
    }
}

void LwPageView::touchCancelled(qe::Touch&, const qe::TouchEvent&) {
    // The content stays where the drag left it; the next release snaps it.
}
