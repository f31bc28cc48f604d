/*
 * Keeps touch and key registrations in step with two conditions: the feature is switched on and
 * the node is running. Setters store their value and reach the dispatchers at once only while on
 * stage; otherwise onEnter() applies what was stored. onExit() removes both registrations but
 * leaves the flags, so the layer registers again on its next entry.
 */
#include "scene/Layer.h"

#include "core/Director.h"

namespace qe {

Layer* Layer::create() {
    return make<Layer>();
}

bool Layer::init() {
    setIgnoreAnchorForPosition(true);
    // With the anchor ignored for position, this centre anchor only sets the pivot for scale and
    // rotation.
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().winSize());
    return true;
}

Layer::~Layer() {
    // Normally gone on exit already; a layer destroyed on stage must not stay registered.
    Director::shared().touchDispatcher().remove(this);
    Director::shared().keyDispatcher().remove(this);
}

void Layer::registerTouchHandler() {
    auto& dispatcher = Director::shared().touchDispatcher();
    if (touchMode_ == TouchMode::Targeted) {
        dispatcher.addTargeted(this, touchPriority_, swallowsTouches_);
    } else {
        dispatcher.addStandard(this, touchPriority_);
    }
}

void Layer::unregisterTouch() {
    Director::shared().touchDispatcher().remove(this);
}

void Layer::refreshTouchRegistration() {
    if (!isRunning() || !touchEnabled_)
        return;
    unregisterTouch();
    registerTouchHandler();
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_)
        return;
    touchEnabled_ = enabled;
    if (!isRunning())
        return;
    if (enabled) {
        registerTouchHandler();
    } else {
        unregisterTouch();
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (mode == touchMode_)
        return;
    touchMode_ = mode;
    refreshTouchRegistration();
}

void Layer::setTouchPriority(int priority) {
    if (priority == touchPriority_)
        return;
    touchPriority_ = priority;
    refreshTouchRegistration();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallows == swallowsTouches_)
        return;
    swallowsTouches_ = swallows;
    refreshTouchRegistration();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == keypadEnabled_)
        return;
    keypadEnabled_ = enabled;
    if (!isRunning())
        return;
    if (enabled) {
        Director::shared().keyDispatcher().add(this);
    } else {
        Director::shared().keyDispatcher().remove(this);
    }
}

bool Layer::touchBegan(Touch& touch, const TouchEvent& event) {
    (void)touch;
    (void)event;
    return false;
}

void Layer::onEnter() {
    // Runs before Node::onEnter(), which enters the children, so this layer registers ahead of
    // layers nested in it.
    if (touchEnabled_)
        registerTouchHandler();
    if (keypadEnabled_)
        Director::shared().keyDispatcher().add(this);
    Node::onEnter();
}

void Layer::onExit() {
    // Removal does not look at touchEnabled_, because an overridden registerTouchHandler() or a
    // subclass may have registered this layer in its own way.
    unregisterTouch();
    Director::shared().keyDispatcher().remove(this);
    Node::onExit();
}

}  // namespace qe
