#include "scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <typeinfo>

#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "base/Log.h"
#include "base/RefPtr.h"
#include "core/Director.h"
#include "core/Scheduler.h"

namespace qe {

namespace {

// Has no "f:" prefix, unlike keys given to schedule(), so a caller's own "update" timer becomes
// "f:update" and cannot replace or cancel this one.
const std::string kUpdateKey = "update";

bool drawsBefore(const Node* a, const Node* b, std::uint64_t arrivalA, std::uint64_t arrivalB) {
    return a->zOrder() != b->zOrder() ? a->zOrder() < b->zOrder() : arrivalA < arrivalB;
}

std::uint8_t modulate(std::uint8_t a, std::uint8_t b) {
    // Multiplies two 0..255 fractions, rounding to nearest. 255 leaves the other value unchanged;
    // 128 with 128 gives (16384 + 127) / 255 = 64.
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}

std::string demangle(const char* name) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence the std::free deleter. On failure the raw
    // name is returned.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

}  // namespace

std::string Node::gameClass() const {
    if (!gameClassName_.empty())
        return gameClassName_;
    std::string type = demangle(typeid(*this).name());
    // A type from the engine's own namespace yields an empty string unless gameClassName_ was set,
    // which is tested first.
    if (type.rfind("qe::", 0) == 0)
        return {};
    // Two spellings of the unnamed namespace are removed wherever they occur, so "(anonymous
    // namespace)::Shop" becomes "Shop". Named namespaces stay in the result.
    for (const std::string anonymous : {"(anonymous namespace)::", "{anonymous}::"}) {
        for (auto at = type.find(anonymous); at != std::string::npos; at = type.find(anonymous))
            type.erase(at, anonymous.size());
    }
    return type;
}

Node* Node::create() {
    return make<Node>();
}

Node::~Node() {
    // Children retained elsewhere outlive this node and become roots, so their cached world
    // transforms must stop counting as current.
    if (!children_.empty())
        ++transformEpoch_;
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    // Timers hold raw pointers to this node; actions cannot run here (they retain it).
    Director::shared().scheduler().unscheduleAll(this);
}

// ---- Geometry --------------------------------------------------------------------------

void Node::transformChanged() {
    localDirty_ = true;
    ++transformEpoch_;
    changed_ = true;
}

void Node::setPosition(Vec2 position) {
    if (position == position_)
        return;
    position_ = position;
    transformChanged();
}

void Node::setAnchorPoint(Vec2 anchor) {
    if (anchor == anchor_)
        return;
    anchor_ = anchor;
    transformChanged();
}

Vec2 Node::anchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setIgnoreAnchorForPosition(bool ignore) {
    if (ignore == ignoreAnchor_)
        return;
    ignoreAnchor_ = ignore;
    transformChanged();
}

void Node::setContentSize(Size size) {
    if (size == contentSize_)
        return;
    contentSize_ = size;
    transformChanged();
}

float Node::scale() const {
    // Where assertions are compiled out, a node with unequal factors reports its x scale.
    assert(scaleX_ == scaleY_ && "scale() of a node scaled differently on x and y; use scaleX()/scaleY()");
    return scaleX_;
}

void Node::setScale(float sx, float sy) {
    if (sx == scaleX_ && sy == scaleY_)
        return;
    scaleX_ = sx;
    scaleY_ = sy;
    transformChanged();
}

void Node::setRotation(float degrees) {
    if (degrees == rotation_)
        return;
    rotation_ = degrees;
    transformChanged();
}

const Affine& Node::nodeToParentTransform() const {
    if (!localDirty_)
        return localTransform_;
    // Local point p maps to: position + R*S*(p - anchorPx), where the lower-left corner
    // instead of the anchor sits at `position` when the anchor is ignored for position.
    const Vec2 pivot = anchorPointInPoints();
    // The sign flip makes positive degrees clockwise with y up: at 90 the sine is -1, so local (1,
    // 0) maps to (0, -1), from right to down.
    const float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;  // clockwise positive
    const float cosR = std::cos(radians), sinR = std::sin(radians);
    Affine t;
    t.a = cosR * scaleX_;
    t.b = sinR * scaleX_;
    t.c = -sinR * scaleY_;
    t.d = cosR * scaleY_;
    Vec2 origin = position_;
    // Take position (100, 50), size 40x20, anchor (0.5, 0.5) and no rotation or scale. The pivot
    // is (20, 10), so the corner lands at (80, 40), or at (100, 50) when the anchor is ignored.
    // Adding the pivot to the origin, rather than dropping it, keeps scale and rotation centred on
    // the anchor: at scale 2 the ignored case puts the corner at (80, 40).
    if (ignoreAnchor_)
        origin += pivot;
    t.tx = origin.x - (t.a * pivot.x + t.c * pivot.y);
    t.ty = origin.y - (t.b * pivot.x + t.d * pivot.y);
    localTransform_ = t;
    localDirty_ = false;
    return localTransform_;
}

const Affine& Node::nodeToWorldTransform() const {
    // The cache is current while its stamp equals transformEpoch_. This relies on the counter
    // being common to the nodes of a tree, so that a moved or reattached ancestor also makes its
    // descendants recompute. The recursion refreshes stale ancestors first.
    if (worldEpoch_ != transformEpoch_) {
        worldTransform_ =
            parent_ ? parent_->nodeToWorldTransform() * nodeToParentTransform() : nodeToParentTransform();
        worldEpoch_ = transformEpoch_;
    }
    return worldTransform_;
}

const Affine& Node::worldToNodeTransform() const {
    // Has its own stamp, so the inversion is paid for only when the inverse is asked for, and once
    // per epoch.
    if (inverseWorldEpoch_ != transformEpoch_) {
        inverseWorldTransform_ = nodeToWorldTransform().inverted();
        inverseWorldEpoch_ = transformEpoch_;
    }
    return inverseWorldTransform_;
}

Rect Node::boundingBox() const {
    // The result is in the parent's coordinates and covers this node's content size only, not its
    // children.
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- Appearance ------------------------------------------------------------------------

void Node::setZOrder(int z) {
    if (z == zOrder_)
        return;
    zOrder_ = z;
    changed_ = true;
    if (parent_) {
        // Re-sorted among siblings; a new arrival would change the order of equal z.
        auto& siblings = parent_->children_;
        // The node is taken out before reinsertion because insertChild() searches a sorted list,
        // and its new z at the old place could break that order.
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        parent_->insertChild(this);
    }
}

void Node::setVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    changed_ = true;
}

void Node::setOpacity(std::uint8_t opacity) {
    if (opacity == opacity_)
        return;
    opacity_ = opacity;
    changed_ = true;
    refreshDisplayed();
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    changed_ = true;
    refreshDisplayed();
}

void Node::setColor(Color3B color) {
    if (color == color_)
        return;
    color_ = color;
    changed_ = true;
    refreshDisplayed();
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
    changed_ = true;
    refreshDisplayed();
}

void Node::refreshDisplayed() {
    // A missing parent, or one that does not cascade, counts as 255 and white, the neutral values
    // for modulate().
    updateDisplayed(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255,
                    parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::kWhite);
}

void Node::updateDisplayed(std::uint8_t parentOpacity, Color3B parentColor) {
    displayedOpacity_ = modulate(opacity_, parentOpacity);
    displayedColor_ = {modulate(color_.r, parentColor.r), modulate(color_.g, parentColor.g),
                       modulate(color_.b, parentColor.b)};
    // Children receive the already combined value, so factors multiply down the tree: 128 under
    // 128 shows as 64, and another 128 below that as 32. With cascading off they start again from
    // 255 or white.
    const std::uint8_t passOpacity = cascadeOpacity_ ? displayedOpacity_ : 255;
    const Color3B passColor = cascadeColor_ ? displayedColor_ : Color3B::kWhite;
    for (Node* child : children_)
        child->updateDisplayed(passOpacity, passColor);
}

// ---- Tree ------------------------------------------------------------------------------

void Node::insertChild(Node* child) {
    // Binary search by z, then arrival. A newly added child has the latest arrival, so with
    // siblings at z 0, 0 and 5 a new z 0 goes to index 2, drawn after its equals.
    auto pos = std::upper_bound(children_.begin(), children_.end(), child, [](const Node* a, const Node* b) {
        return drawsBefore(a, b, a->arrival_, b->arrival_);
    });
    children_.insert(pos, child);
}

void Node::addChild(Node* child) {
    // The null tests keep the defaults from reading through a null child; attachChild() then logs
    // and ignores it.
    addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kNoTag);
}

void Node::addChild(Node* child, int z) {
    addChild(child, z, child ? child->tag_ : kNoTag);
}

void Node::addChild(Node* child, int z, int tag) {
    attachChild(child, z, tag);
}

void Node::attachChild(Node* child, int z, int tag) {
    if (!child) {
        log("Node: addChild with no child ignored; pass a created node");
        return;
    }
    assert(!child->parent_ && "addChild: the node already has a parent; remove it from there first");
    assert(child != this && "addChild: a node cannot be its own child");
    // Repeats the two assertions as a runtime check, so builds without assertions leave the tree
    // untouched instead of linking a node twice.
    if (child->parent_ || child == this) {
        log("Node: addChild of a node that already has a parent (or is this node) ignored; remove it first");
        return;
    }
    // visit() indexes children_ as it draws, and an insertion would shift the entries under it,
    // drawing one twice or skipping another.
    if (visiting_) {
        log("Node: a child was added while its parent draws; change the tree from an update, action or "
            "touch handler instead");
        return;
    }
    // This is the parent's own reference, given back in detachChild() or the destructor.
    child->retain();
    child->zOrder_ = z;
    child->tag_ = tag;
    child->arrival_ = nextArrival_++;
    child->parent_ = this;
    ++transformEpoch_;
    insertChild(child);
    // Must follow the parent_ assignment, since the refresh reads the parent's cascade flags and
    // displayed values.
    child->refreshDisplayed();
    changed_ = true;
    // Stage calls come last, when the child is fully linked and may safely look up its parent or
    // remove itself. On a running parent both enter calls follow at once, as there is no
    // transition to wait for.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(Node* child, bool cleanup) {
    // The child leaves the stage before it loses its parent, so its onExit still sees it.
    // A child removed while its parent is still entering the stage never entered itself.
    if (running_ && child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child keeps its timers and actions, paused by onExit(), and they resume
    // if it is added to a running parent again.
    if (cleanup)
        child->cleanup();
    // Looked up only after the callbacks, which can reorder or shrink children_ and would make an
    // earlier iterator invalid.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return;  // already taken out by its own onExit
    children_.erase(it);
    child->parent_ = nullptr;
    ++transformEpoch_;
    // With no parent to modulate it, the child's displayed colour and opacity return to its own
    // values.
    child->updateDisplayed(255, Color3B::kWhite);
    changed_ = true;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this)
        return;
    if (visiting_) {
        log("Node: a child was removed while its parent draws; change the tree from an update, action or "
            "touch handler instead");
        return;
    }
    // A callback inside detachChild() may remove the same child and drop the parent's reference;
    // this one keeps it alive until the outer call is done.
    RefPtr<Node> keep(child);
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        log("Node: removeChildByTag found no child with tag %d", tag);
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    if (visiting_) {
        log("Node: children were removed while their parent draws; change the tree from an update, action or "
            "touch handler instead");
        return;
    }
    // Detaching edits children_ and runs callbacks, so the loop uses a retained copy and skips
    // children that have already left. Children added meanwhile are not in the copy and stay.
    const std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (const auto& child : snapshot) {
        if (child->parent_ == this)
            detachChild(child.get(), cleanup);
    }
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only, in draw order, so among duplicate tags the one drawn first is
    // returned.
    for (Node* child : children_) {
        if (child->tag_ == tag)
            return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name)
            return child;
    }
    return nullptr;
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return n;
}

// ---- Actions ---------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node: runAction with no action ignored; pass a created action");
        return nullptr;
    }
    Director::shared().actionManager().addAction(action, this, !running_ || paused_);
    changed_ = true;
    return action;
}

void Node::stopAllActions() {
    Director::shared().actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // An action that targets another node is left running.
    if (action && action->target() == this)
        Director::shared().actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::shared().actionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::shared().actionManager().getActionByTag(tag, this);
}

int Node::numberOfRunningActions() const {
    return Director::shared().actionManager().numberOfRunningActions(this);
}

// ---- Timers ----------------------------------------------------------------------------

void Node::scheduleKeyed(const std::string& key, std::function<void(float)> fn, float interval, int repeat) {
    Director::shared().scheduler().schedule(this, key, std::move(fn), interval, repeat, !running_ || paused_);
}

void Node::schedule(const std::string& key, std::function<void(float)> fn, float interval) {
    scheduleKeyed("f:" + key, std::move(fn), interval, Scheduler::kRepeatForever);
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay) {
    scheduleKeyed("f:" + key, std::move(fn), delay, 1);
}

void Node::unscheduleKeyed(const std::string& key) {
    Director::shared().scheduler().unschedule(this, key);
}

bool Node::isScheduledKeyed(const std::string& key) const {
    return Director::shared().scheduler().isScheduled(this, key);
}

void Node::unschedule(const std::string& key) {
    unscheduleKeyed("f:" + key);
}

bool Node::isScheduled(const std::string& key) const {
    return isScheduledKeyed("f:" + key);
}

void Node::scheduleUpdate() {
    // The lambda captures a bare this, which is why the destructor has to unschedule everything.
    scheduleKeyed(
        kUpdateKey, [this](float dt) { update(dt); }, 0, Scheduler::kRepeatForever);
}

void Node::unscheduleUpdate() {
    unscheduleKeyed(kUpdateKey);
}

void Node::unscheduleAllCallbacks() {
    Director::shared().scheduler().unscheduleAll(this);
}

// ---- Stage -----------------------------------------------------------------------------

// Children may add or remove nodes from their own stage calls; each pass runs over the
// children as they were, skipping any that left meanwhile.
void Node::forEachChild(const std::function<void(Node*)>& fn) {
    // The copied references keep each child alive even if a callback detaches it, and the parent
    // test then skips it.
    const std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (const auto& child : snapshot) {
        if (child->parent_ == this)
            fn(child.get());
    }
}

void Node::onEnter() {
    running_ = true;
    if (!paused_) {
        Director::shared().scheduler().resumeTarget(this);
        Director::shared().actionManager().resumeTarget(this);
    }
    // A child added by an earlier sibling's onEnter has entered already.
    forEachChild([](Node* child) {
        if (!child->running_)
            child->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    forEachChild([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChild([](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    Director::shared().scheduler().pauseTarget(this);
    Director::shared().actionManager().pauseTarget(this);
    // Cleared before the children exit, so a node added to this one from their callbacks does not
    // enter a stage that is being left.
    running_ = false;
    forEachChild([](Node* child) {
        if (child->running_)
            child->onExit();
    });
}

void Node::pause() {
    paused_ = true;
    Director::shared().scheduler().pauseTarget(this);
    Director::shared().actionManager().pauseTarget(this);
}

void Node::resume() {
    if (!paused_)
        return;
    paused_ = false;
    if (running_) {
        Director::shared().scheduler().resumeTarget(this);
        Director::shared().actionManager().resumeTarget(this);
    }
}

void Node::cleanup() {
    // Actions retain their node, so a removed node whose actions were kept would not be freed
    // while they exist.
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChild([](Node* child) { child->cleanup(); });
}

// ---- Drawing ---------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Affine& parentToWorld) {
    if (!visible_)
        return;
    // Built from the matrix handed in rather than the cached world transform, so a caller can draw
    // the subtree under a different parent matrix.
    const Affine toWorld = parentToWorld * nodeToParentTransform();
    visiting_ = true;
    std::size_t i = 0;
    // children_ is sorted by z, so one index splits it: with z -1, 0 and 3, the first child is
    // drawn beneath this node's own content and the other two above it.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < children_.size(); ++i)
        children_[i]->visit(renderer, toWorld);
    visiting_ = false;
}

void Node::draw(Renderer& renderer, const Affine& nodeToWorld) {
    (void)renderer;
    (void)nodeToWorld;
}

}  // namespace qe
