// A window onto a larger content node that the player drags, with inertia and bounce.
//
// The scroll view's own content size is its view size; its lower-left corner sits at its
// position. The container (the scrolled content) sits inside with its lower-left corner
// at the content offset: offset (0, 0) shows the content's lower-left corner at the view's
// lower-left corner, and offsets run from minContainerOffset() (the content's far end in
// view) to maxContainerOffset() (0, 0). Children added through the scroll view go into the
// container. Drawing is clipped to the view rectangle unless clipping is switched off.
//
// Touches: a targeted handler (TouchPriority::kDefault and not swallowing by default, both settable)
// that claims touches beginning inside the view. A drag moves the content along the
// allowed direction (at half speed beyond the ends); on release the content glides on
// with the release speed, slowing down, and springs back inside the ends. The view runs a
// frame callback only while a touch is down or the content moves, so an idle view costs
// nothing.
#pragma once

#include <functional>

#include "scene/Layer.h"

namespace qe {

enum class ScrollDirection { Horizontal, Vertical, Both };

class ScrollView : public Layer {
public:
    // Seconds the spring-back to the nearest end takes.
    static constexpr float kBounceDuration = 0.2f;

    // A view of `viewSize` points over `container` (null: a new empty node). The content
    // size starts as the container's.
    static ScrollView* create(Size viewSize, Node* container = nullptr);

    bool init() override;
    // init(), then the view size and the container.
    bool initWithViewSize(Size viewSize, Node* container);
    const char* engineClass() const override { return "ScrollView"; }

    // ---- Geometry ---------------------------------------------------------------------
    void setViewSize(Size size);
    Size viewSize() const { return contentSize(); }
    // The scrolled area's size (the container's content size).
    void setScrollContentSize(Size size);
    Size scrollContentSize() const;
    Node* container() const { return container_; }
    // Replaces the container (the old one is removed with its children).
    void setContainer(Node* container);
    // Children go into the container, so they scroll (through a Node pointer too).
    using Node::addChild;
    void addChild(Node* child, int z, int tag) override;

    void setDirection(ScrollDirection direction) { direction_ = direction; }
    ScrollDirection direction() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clipping);
    bool isClippingToBounds() const { return clipping_; }
    // The view rectangle in world coordinates (its bounding box when rotated).
    Rect viewRectInWorld() const;
    // False when `world` lies outside the view of a clipping scroll view that holds `node`.
    static bool isPointVisibleThroughClipping(const Node* node, Vec2 world);

    // ---- Offset -----------------------------------------------------------------------
    Vec2 contentOffset() const;
    // Moves the content to `offset` at once, or, `animated`, over kBounceDuration. Not
    // clamped: callers may place it beyond the ends.
    void setContentOffset(Vec2 offset, bool animated = false);
    // Moves the content to `offset` over `seconds` (an action on the view, stopped by the
    // next offset change or drag).
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // Whether the content moves by itself now (gliding, springing back or animating).
    bool isMoving() const;
    // Whether a touch is dragging the content.
    bool isDragging() const { return dragging_; }
    // Called after every change of the offset.
    void setOnScroll(std::function<void(ScrollView*)> onScroll) { onScroll_ = std::move(onScroll); }

    // ---- Touch ------------------------------------------------------------------------
    bool touchBegan(Touch& touch, const TouchEvent& event) override;
    void touchMoved(Touch& touch, const TouchEvent& event) override;
    void touchEnded(Touch& touch, const TouchEvent& event) override;
    void touchCancelled(Touch& touch, const TouchEvent& event) override;
    // Over the view, moves the content kWheelStep points a notch along the scrolling
    // direction (a vertical sheet shows what lies further down when the wheel turns toward
    // the player), stopping at the ends, and takes the turn.
    bool wheelTurned(Vec2 world, float lines) override;
    static constexpr float kWheelStep = 60;

    void update(float dt) override;
    void visit(Renderer& renderer, const Affine& parentToWorld) override;
    void onExit() override;

    // For the offset animation only: sets the offset without stopping that animation.
    void applyAnimatedOffset(Vec2 offset);

private:
    Vec2 clampedOffset(Vec2 offset) const;
    // Whether `world` lies in the view's window, shown (every ancestor visible, inside any
    // clipping around it).
    bool showsPoint(Vec2 world) const;
    Vec2 constrain(Vec2 delta) const;
    void moveContainer(Vec2 offset);
    void stopMotion();
    void startFrames();
    void stopFramesIfIdle();
    void relocate();

    Node* container_ = nullptr;  // a child, so retained
    ScrollDirection direction_ = ScrollDirection::Both;
    bool bounceable_ = true;
    bool clipping_ = true;
    std::function<void(ScrollView*)> onScroll_;

    bool touched_ = false;
    bool dragging_ = false;
    int touchId_ = -1;
    Vec2 velocity_;      // points per second, while gliding or just measured
    Vec2 pendingDelta_;  // moves not yet timed (several in one frame)
    double clock_ = 0;   // game seconds since frames started
    double lastMoveTime_ = 0;
    bool gliding_ = false;
    bool framesOn_ = false;
};

}  // namespace qe
