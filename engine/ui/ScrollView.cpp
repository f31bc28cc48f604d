/*
 * Scrolls a container node inside a view rectangle by touch, wheel or animation; the container's
 * position is the content offset. The ends of the range come from the view size and the
 * container's scaled content size. A drag moves the container and measures a velocity; its release
 * either starts a glide, which update() carries on, or lets relocate() animate an offset beyond
 * the ends back into range through a tagged ScrollOffsetTo action. stopMotion() clears both kinds
 * of motion before a new one begins. Frame updates start with a touch and supply the clock for
 * measuring drag speed.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "actions/Action.h"
#include "base/RefPtr.h"
#include "input/Touch.h"
#include "input/TouchPriority.h"
#include "render/Renderer.h"
#include "ui/ScrollOffsetTo.h"

namespace qe {

namespace {

// Release speeds below this (points per second) do not glide.
constexpr float kMinGlideSpeed = 30;
// A release this long after the last move is a finger that came to rest first.
constexpr double kStillAfter = 0.1;
// Exponential slow-down of a glide, per second, inside and beyond the ends.
constexpr float kFriction = 3;
constexpr float kFrictionBeyondEnds = 24;
// Friction alone never brings the velocity to zero, so a glide ends once it is slower than this.
constexpr float kStopSpeed = 10;

}  // namespace

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    return make<ScrollView>(&ScrollView::initWithViewSize, viewSize, container);
}

bool ScrollView::init() {
    if (!Layer::init())
        return false;
    setIgnoreAnchorForPosition(true);
    setTouchMode(TouchMode::Targeted);
    setTouchPriority(TouchPriority::kDefault);
    // A touch the view tracks is still offered to other handlers, so items inside the content can
    // react to it too.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

bool ScrollView::initWithViewSize(Size viewSize, Node* container) {
    // The qualified call runs this class's set-up even when a subclass overrides init().
    if (!ScrollView::init())
        return false;
    setViewSize(viewSize);
    setContainer(container ? container : Node::create());
    return true;
}

void ScrollView::setViewSize(Size size) {
    setContentSize(size);
}

void ScrollView::setClippingToBounds(bool clipping) {
    if (clipping == clipping_)
        return;
    clipping_ = clipping;
    markChanged();
}

void ScrollView::setScrollContentSize(Size size) {
    if (container_)
        container_->setContentSize(size);
}

Size ScrollView::scrollContentSize() const {
    return container_ ? container_->contentSize() : Size();
}

void ScrollView::setContainer(Node* container) {
    // A null container is ignored, so a view that has one keeps one.
    if (!container || container == container_)
        return;
    if (container_)
        Node::removeChild(container_, true);
    container_ = container;
    // The offset range assumes that the container's lower-left corner lies at its position and
    // stays there when it is scaled.
    container_->setIgnoreAnchorForPosition(true);
    container_->setAnchorPoint({0, 0});
    container_->setPosition(0, 0);
    // ScrollView::addChild() would hand the container to itself, so it is attached to the view
    // directly.
    attachChild(container_, container_->zOrder(), container_->tag());
}

void ScrollView::addChild(Node* child, int z, int tag) {
    if (container_)
        container_->addChild(child, z, tag);
}

Rect ScrollView::viewRectInWorld() const {
    const Size size = viewSize();
    return nodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
}

bool ScrollView::isPointVisibleThroughClipping(const Node* node, Vec2 world) {
    // The walk starts at the parent: a scroll view passed as `node` is not tested against its own
    // rectangle. A null node counts as visible.
    for (const Node* n = node ? node->parent() : nullptr; n; n = n->parent()) {
        if (const auto* view = dynamic_cast<const ScrollView*>(n)) {
            if (view->isClippingToBounds() && !view->viewRectInWorld().contains(world))
                return false;
        }
    }
    return true;
}

Vec2 ScrollView::contentOffset() const {
    return container_ ? container_->position() : Vec2();
}

Vec2 ScrollView::maxContainerOffset() const {
    const Vec2 min = minContainerOffset();
    // Taking the larger of 0 and the minimum keeps min <= max on both axes, which std::clamp
    // requires. Short content gets equal vertical ends and so stays pinned to the top.
    return {std::max(0.0f, min.x), std::max(0.0f, min.y)};
}

// With a view 300 high, content 1000 high gives -700, which shows the top of the content, while 0
// shows its bottom. Content 200 high gives 100, lifting it to the view's top edge. The container's
// scale counts: 500 at scale 2 is also 1000.
Vec2 ScrollView::minContainerOffset() const {
    const Size view = viewSize();
    const Size content = scrollContentSize();
    const float cw = content.width * (container_ ? container_->scaleX() : 1);
    const float ch = content.height * (container_ ? container_->scaleY() : 1);
    // Content narrower than the view rests at its left edge; shorter content rests at
    // the view's top, where reading starts.
    return {std::min(0.0f, view.width - cw), view.height - ch};
}

Vec2 ScrollView::clampedOffset(Vec2 offset) const {
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

Vec2 ScrollView::constrain(Vec2 delta) const {
    if (direction_ == ScrollDirection::Horizontal)
        delta.y = 0;
    if (direction_ == ScrollDirection::Vertical)
        delta.x = 0;
    return delta;
}

void ScrollView::moveContainer(Vec2 offset) {
    if (!container_)
        return;
    container_->setPosition(offset);
    if (onScroll_) {
        // The callback may drop the last reference to this view, so it is held until the call
        // returns.
        RefPtr<ScrollView> keep(this);
        onScroll_(this);
    }
}

// Leaves stopMotion() out, since that removes the action tagged ScrollOffsetTo::kTag and would
// cancel a running animation.
void ScrollView::applyAnimatedOffset(Vec2 offset) {
    moveContainer(offset);
}

void ScrollView::stopMotion() {
    gliding_ = false;
    velocity_ = Vec2();
    stopActionByTag(ScrollOffsetTo::kTag);
}

bool ScrollView::isMoving() const {
    return gliding_ || getActionByTag(ScrollOffsetTo::kTag) != nullptr;
}

// The offset is not clamped, so a caller can place the content beyond its ends.
void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    stopMotion();
    moveContainer(offset);
    stopFramesIfIdle();
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    // Must come before runAction(): it removes actions by the same tag.
    stopMotion();
    Action* action = ScrollOffsetTo::create(seconds, offset);
    action->setTag(ScrollOffsetTo::kTag);
    runAction(action);
    stopFramesIfIdle();
}

void ScrollView::relocate() {
    const Vec2 offset = contentOffset();
    const Vec2 target = clampedOffset(offset);
    // Clamping returns an in-range value unchanged, so exact comparison is enough to skip a
    // needless animation.
    if (target == offset)
        return;
    setContentOffsetInDuration(target, kBounceDuration);
}

void ScrollView::startFrames() {
    if (framesOn_)
        return;
    framesOn_ = true;
    clock_ = 0;
    lastMoveTime_ = 0;
    scheduleUpdate();
}

void ScrollView::stopFramesIfIdle() {
    // A finger that is down needs the clock and a glide needs update(); an offset animation needs
    // neither.
    if (!framesOn_ || touched_ || gliding_)
        return;
    framesOn_ = false;
    unscheduleUpdate();
}

bool ScrollView::showsPoint(Vec2 world) const {
    for (const Node* n = this; n; n = n->parent()) {
        if (!n->isVisible())
            return false;
    }
    const Affine toWorld = nodeToWorldTransform();
    // A view scaled to zero has no inverse transform and cannot be hit.
    if (std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c) < 1e-9f)
        return false;
    // Testing in local coordinates follows the view's real outline when it is rotated.
    const Vec2 local = toWorld.inverted().apply(world);
    const Size size = viewSize();
    return Rect(0, 0, size.width, size.height).contains(local) && isPointVisibleThroughClipping(this, world);
}

bool ScrollView::touchBegan(Touch& touch, const TouchEvent& event) {
    (void)event;
    // One finger at a time: a second touch is refused while the first is tracked.
    if (touched_ || !isRunning() || !container_)
        return false;
    if (!showsPoint(touch.location()))
        return false;
    stopMotion();
    touched_ = true;
    dragging_ = false;
    touchId_ = touch.id();
    pendingDelta_ = Vec2();
    startFrames();
    // startFrames() leaves the clock running if a glide had it on, so the start time is taken
    // here.
    lastMoveTime_ = clock_;
    return true;
}

void ScrollView::touchMoved(Touch& touch, const TouchEvent& event) {
    (void)event;
    if (!touched_ || touch.id() != touchId_)
        return;
    // The finger's travel in the view's own coordinates (it may be scaled or rotated).
    const Affine toNode = worldToNodeTransform();
    // Converting both points before subtracting cancels the view's own translation. Movement
    // across a locked axis is dropped and does not count as a drag.
    const Vec2 delta = constrain(toNode.apply(touch.location()) - toNode.apply(touch.previousLocation()));
    if (delta == Vec2())
        return;
    dragging_ = true;

    Vec2 offset = contentOffset();
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // With max 0, current -4 and d 10, the next value 6 is beyond the end: a bouncing view goes to
    // 1 (-4 + 5), others stop at 0.
    auto step = [&](float current, float d, float min, float max) {
        const float next = current + d;
        if (next >= min && next <= max)
            return next;
        if (!bounceable_)
            return std::clamp(next, min, max);
        // Beyond an end the content follows the finger at half speed.
        return current + d / 2;
    };
    offset.x = step(offset.x, delta.x, lo.x, hi.x);
    offset.y = step(offset.y, delta.y, lo.y, hi.y);
    moveContainer(offset);

    pendingDelta_ += delta;
    // The clock advances only in update(), so several moves can share one time. Their travel is
    // saved up until the clock has moved, which also avoids dividing by zero: 2 points left over
    // plus 4 in the next 1/60 s frame give 360 points per second.
    if (clock_ > lastMoveTime_) {
        velocity_ = pendingDelta_ / static_cast<float>(clock_ - lastMoveTime_);
        pendingDelta_ = Vec2();
        lastMoveTime_ = clock_;
    }
}

void ScrollView::touchEnded(Touch& touch, const TouchEvent& event) {
    (void)event;
    if (!touched_ || touch.id() != touchId_)
        return;
    touched_ = false;
    const bool fresh = clock_ - lastMoveTime_ < kStillAfter;
    // A finger that last moved at 1.00 s and lifts at 1.15 s does not glide, however fast it was
    // before.
    if (dragging_ && fresh && velocity_.length() > kMinGlideSpeed) {
        gliding_ = true;
    } else {
        velocity_ = Vec2();
        relocate();
    }
    dragging_ = false;
    stopFramesIfIdle();
}

void ScrollView::touchCancelled(Touch& touch, const TouchEvent& event) {
    (void)event;
    if (!touched_ || touch.id() != touchId_)
        return;
    touched_ = false;
    dragging_ = false;
    velocity_ = Vec2();
    relocate();
    stopFramesIfIdle();
}

bool ScrollView::wheelTurned(Vec2 world, float lines) {
    if (!isRunning() || !container_ || touched_ || !showsPoint(world))
        return false;
    stopMotion();
    // A horizontal view takes the wheel as a move to the left: toward the player shows what
    // lies further right.
    const float step = lines * kWheelStep;
    // Positive steps lower the vertical offset, toward the top of the content. Clamping below
    // means the wheel never bounces.
    const Vec2 delta = direction_ == ScrollDirection::Horizontal ? Vec2(step, 0) : Vec2(0, -step);
    moveContainer(clampedOffset(contentOffset() + delta));
    return true;
}

void ScrollView::update(float dt) {
    clock_ += dt;
    if (!gliding_)
        return;
    Vec2 offset = contentOffset() + velocity_ * dt;
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // Judged before clamping, on either axis; going beyond one end slows both axes.
    const bool beyond = offset.x < lo.x || offset.x > hi.x || offset.y < lo.y || offset.y > hi.y;
    if (!bounceable_) {
        const Vec2 clamped = clampedOffset(offset);
        if (!(clamped == offset)) {
            offset = clamped;
            velocity_ = Vec2();
        }
    }
    moveContainer(offset);
    // The exponential makes the slow-down independent of frame rate. At 1/60 s a frame keeps about
    // 95% of the speed inside the ends and 67% beyond them.
    velocity_ = velocity_ * std::exp(-(beyond ? kFrictionBeyondEnds : kFriction) * dt);
    if (velocity_.length() < kStopSpeed) {
        gliding_ = false;
        velocity_ = Vec2();
        // A glide may come to rest beyond an end, so the content is brought back from there.
        relocate();
        stopFramesIfIdle();
    }
}

void ScrollView::visit(Renderer& renderer, const Affine& parentToWorld) {
    if (!isVisible())
        return;
    if (!clipping_) {
        Layer::visit(renderer, parentToWorld);
        return;
    }
    const Affine toWorld = parentToWorld * nodeToParentTransform();
    const Size size = viewSize();
    // The clip covers the content only while it is drawn; each push and begin is undone in reverse
    // order.
    renderer.pushClip(toWorld.applyToRect(Rect(0, 0, size.width, size.height)));
    renderer.beginScrolledContent();
    Layer::visit(renderer, parentToWorld);
    renderer.endScrolledContent();
    renderer.popClip();
}

void ScrollView::onExit() {
    // Forgetting the touch makes later move or end calls for it return early, and clearing
    // framesOn_ lets the next touch schedule updates again.
    touched_ = false;
    dragging_ = false;
    gliding_ = false;
    framesOn_ = false;
    unscheduleUpdate();
    Layer::onExit();
}

}  // namespace qe
