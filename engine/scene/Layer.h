// A full-window container that can take touches and keys.
//
// Its lower-left corner sits at its position; its content size is the window's. A
// touch-enabled layer is registered with the director's touch dispatcher while it is on
// stage (registerTouchHandler() on enter, removal on exit), so layers of a page below
// or of a page that has left never see a touch. Likewise for keys.
#pragma once

#include "input/KeyHandler.h"
#include "input/TouchHandler.h"
#include "scene/Node.h"

namespace qe {

// How a layer registers with the touch dispatcher (TouchDispatcher::addStandard / addTargeted).
enum class TouchMode {
    Standard,  // sees every touch nobody swallowed
    Targeted,  // claims touches at began, one by one
};

class Layer : public Node, public TouchHandler, public KeyHandler {
public:
    static Layer* create();
    bool init() override;
    const char* engineClass() const override { return "Layer"; }
    ~Layer() override;

    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool enabled);
    TouchMode touchMode() const { return touchMode_; }
    // Standard (the default) or targeted; re-registers while on stage.
    void setTouchMode(TouchMode mode);
    int touchPriority() const { return touchPriority_; }
    // Smaller comes first; 0 by default. Re-registers while on stage.
    void setTouchPriority(int priority);
    bool swallowsTouches() const { return swallowsTouches_; }
    // For targeted mode: whether a claimed touch is kept from later handlers (default true).
    void setSwallowsTouches(bool swallows);
    // Registers this layer by mode, priority and swallow flag. Override to register
    // differently; the layer removes any registration itself on exit.
    virtual void registerTouchHandler();

    bool isKeypadEnabled() const { return keypadEnabled_; }
    // Back and menu keys reach the layer while it is on the page on top of the stack.
    void setKeypadEnabled(bool enabled);

    // Touch callbacks (targeted mode claims when touchBegan returns true). The base claims
    // nothing.
    bool touchBegan(Touch& touch, const TouchEvent& event) override;
    Ref* touchHandlerOwner() override { return this; }
    Ref* keyHandlerOwner() override { return this; }

    void onEnter() override;
    void onExit() override;

private:
    void unregisterTouch();
    void refreshTouchRegistration();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::Standard;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool keypadEnabled_ = false;
};

}  // namespace qe
