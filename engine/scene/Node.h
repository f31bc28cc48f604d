// The scene graph's element: a transformable, drawable, actionable node with children.
//
// Geometry: points, y up. `position` is where the node's anchor point sits in its parent.
// The anchor is given as a fraction of the content size (0.5, 0.5 = centre). A node that
// ignores its anchor for position (layers, scenes, menus) puts its lower-left corner at
// `position`, whatever the anchor is; rotation and scale still pivot on the anchor.
// Rotation is in degrees, positive clockwise. Children are drawn and hit-tested in
// z-order, then order of arrival.
//
// Ownership: a parent retains its children. A running action retains its target. The
// scheduler retains a node only while one of its callbacks runs; a node's timers die with
// it.
//
// Stage: a node is "running" between onEnter() and onExit(), i.e. while it belongs to the
// page the director shows. Off stage its actions and timers are paused, not dropped;
// cleanup() (removal with clean-up, or the page leaving for good) drops them. A paused node
// (pause()) keeps them held on stage too.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace qe {

class Renderer;
class Action;

class Node : public Ref {
public:
    // A plain node: content size (0, 0), anchor (0, 0), position (0, 0).
    Node() = default;
    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // A turn of the mouse wheel over `world` by `lines` notches (positive: away from the
    // player, toward the top of a sheet); whether this node took it. The director offers it
    // to the shown nodes of the page on top, the last drawn first, until one takes it.
    virtual bool wheelTurned(Vec2 world, float lines) {
        (void)world, (void)lines;
        return false;
    }

    // Engine kind shown in the node dump ("Node", "Layer", "Sprite", ...).
    virtual const char* engineClass() const { return "Node"; }
    // The game's kind of node, shown as "gameClass" in the node dump and matched by the
    // "class=" selector: the name set with setGameClass(), else the C++ type of the node
    // when it is not one of the engine's own (namespace qe), without anonymous namespaces
    // ("SpellLetterButton"); empty for plain engine nodes.
    std::string gameClass() const;
    // Names the node's game class instead of its C++ type; empty goes back to the type.
    void setGameClass(std::string name) { gameClassName_ = std::move(name); }

    // ---- Geometry --------------------------------------------------------------------
    Vec2 position() const { return position_; }
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    // Anchor as a fraction of the content size.
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 anchor);
    // The anchor in points: anchorPoint scaled by the content size.
    Vec2 anchorPointInPoints() const;
    // True: the lower-left corner sits at `position` (layers, scenes, menus).
    bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
    void setIgnoreAnchorForPosition(bool ignore);
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // The uniform scale; asserts in debug builds when x and y differ.
    float scale() const;
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    // Degrees, positive clockwise.
    float rotation() const { return rotation_; }
    void setRotation(float degrees);

    // ---- Drawing order and appearance -------------------------------------------------
    int zOrder() const { return zOrder_; }
    // Moves the node among its siblings; ties keep the order of arrival.
    void setZOrder(int z);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    std::uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t opacity);
    // Own opacity times the parent's displayed opacity when the parent cascades it.
    std::uint8_t displayedOpacity() const { return displayedOpacity_; }
    bool cascadesOpacity() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    Color3B color() const { return color_; }
    virtual void setColor(Color3B color);
    // Own colour modulated by the parent's displayed colour when the parent cascades it.
    Color3B displayedColor() const { return displayedColor_; }
    bool cascadesColor() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool enabled);

    // ---- Identity ---------------------------------------------------------------------
    static constexpr int kNoTag = -1;
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // ---- Tree -------------------------------------------------------------------------
    Node* parent() const { return parent_; }
    // Children in drawing order (z-order, then arrival). Do not keep the reference across
    // calls that change the tree.
    const std::vector<Node*>& children() const { return children_; }
    // Retains `child`. Asserts when it already has a parent. Refused with a log line while
    // this node is drawing its children. The first two forms go through the third, so a
    // node that keeps its children elsewhere (a scroll view's container) overrides that one.
    void addChild(Node* child);
    void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    // Detaches `child` (leaving the stage if this node is on it) and releases it. With
    // `cleanup`, its actions and timers (and its subtree's) are dropped first.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    // The first child with that tag (or name), or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // The root of this node's tree (a scene when it is on a page).
    Node* root();

    // ---- Transforms (cached; recomputed only after a change) ---------------------------
    const Affine& nodeToParentTransform() const;
    Affine parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    // Through every ancestor up to the root. Cached until any node's transform or any
    // parent link changes, so repeated hit tests between changes cost nothing.
    const Affine& nodeToWorldTransform() const;
    const Affine& worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    // The node's rectangle (0, 0, content size) in its parent's coordinates.
    Rect boundingBox() const;

    // ---- Actions ----------------------------------------------------------------------
    // Starts `action` on this node and returns it. Paused while the node is off stage.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    // Actions started and not yet finished or stopped.
    int numberOfRunningActions() const;

    // ---- Timers -----------------------------------------------------------------------
    // Calls `fn` every `interval` seconds of game time (0: every frame) until unscheduled.
    // Scheduling a member again only changes its interval.
    template <class T>
    void schedule(void (T::*fn)(float), float interval = 0) {
        static_assert(std::is_base_of_v<Node, T>);
        T* self = static_cast<T*>(this);
        scheduleKeyed(
            memberKey(fn), [self, fn](float dt) { (self->*fn)(dt); }, interval, -1);
    }
    template <class T>
    void unschedule(void (T::*fn)(float)) {
        unscheduleKeyed(memberKey(fn));
    }
    template <class T>
    bool isScheduled(void (T::*fn)(float)) const {
        return isScheduledKeyed(memberKey(fn));
    }
    // Calls `fn` once after `delay` seconds.
    template <class T>
    void scheduleOnce(void (T::*fn)(float), float delay) {
        T* self = static_cast<T*>(this);
        scheduleKeyed(
            memberKey(fn), [self, fn](float dt) { (self->*fn)(dt); }, delay, 1);
    }
    // The same for a function identified by `key` (unique per node).
    void schedule(const std::string& key, std::function<void(float)> fn, float interval = 0);
    void scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    void unscheduleAllCallbacks();
    virtual void update(float dt) { (void)dt; }

    // ---- Stage ------------------------------------------------------------------------
    // Each override must call the base; the base propagates to the children.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Holds this node's own actions and timers where they stand (children are not touched):
    // they neither advance nor end, also across leaving and entering the stage, and those
    // started meanwhile wait too, until resume() lets them all go on from there.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Drops the actions and timers of this node and its subtree.
    virtual void cleanup();

    // ---- Drawing ----------------------------------------------------------------------
    // Skips invisible nodes; updates displayed opacity/colour; draws children with z < 0,
    // then this node, then the other children.
    virtual void visit(Renderer& renderer, const Affine& parentToWorld);
    // Draws this node alone (children excluded) in its own coordinates mapped by nodeToWorld.
    virtual void draw(Renderer& renderer, const Affine& nodeToWorld);

    // True when some node changed in a way that shows since the last clearChanged().
    static bool anyChanged() { return changed_; }
    static void clearChanged() { changed_ = false; }
    // For derived nodes whose look changed (text, picture).
    static void markChanged() { changed_ = true; }

    // Recomputes displayed opacity/colour of this subtree from what the parent passes on.
    void updateDisplayed(std::uint8_t parentOpacity, Color3B parentColor);
    void refreshDisplayed();
    // For schedule helpers. `repeat` -1 = forever.
    void scheduleKeyed(const std::string& key, std::function<void(float)> fn, float interval, int repeat);
    void unscheduleKeyed(const std::string& key);
    bool isScheduledKeyed(const std::string& key) const;

protected:
    // Adds `child` to this node's own list, whatever addChild is overridden to do.
    void attachChild(Node* child, int z, int tag);

private:
    template <class F>
    static std::string memberKey(F fn) {
        std::string key("m:");
        key.append(reinterpret_cast<const char*>(&fn), sizeof(fn));
        return key;
    }
    void forEachChild(const std::function<void(Node*)>& fn);
    void insertChild(Node* child);
    void detachChild(Node* child, bool cleanup);
    void transformChanged();

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    int zOrder_ = 0;
    std::uint64_t arrival_ = 0;
    bool visible_ = true;
    std::uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;
    int tag_ = kNoTag;
    std::string name_;
    std::string gameClassName_;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool running_ = false;
    bool paused_ = false;
    bool visiting_ = false;

    mutable Affine localTransform_;
    mutable bool localDirty_ = true;
    mutable Affine worldTransform_, inverseWorldTransform_;
    // The world caches hold for this value of transformEpoch_ (0: never computed).
    mutable std::uint64_t worldEpoch_ = 0, inverseWorldEpoch_ = 0;
    static inline std::uint64_t transformEpoch_ = 1;

    static inline bool changed_ = true;
    static inline std::uint64_t nextArrival_ = 0;
};

}  // namespace qe
