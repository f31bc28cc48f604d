// Receives touches from the TouchDispatcher.
//
// Targeted handlers get each touch on its own: touchBegan() returns true to claim it, and
// only a claimed touch brings its moves and its end (or cancel). Standard handlers get
// every touch that no targeted handler swallowed; their touchBegan() answer is ignored.
#pragma once

namespace qe {

class Ref;
class Touch;
class TouchEvent;

class TouchHandler {
public:
    virtual ~TouchHandler() = default;
    virtual bool touchBegan(Touch& touch, const TouchEvent& event) = 0;
    virtual void touchMoved(Touch& touch, const TouchEvent& event) { (void)touch, (void)event; }
    virtual void touchEnded(Touch& touch, const TouchEvent& event) { (void)touch, (void)event; }
    virtual void touchCancelled(Touch& touch, const TouchEvent& event) { (void)touch, (void)event; }
    // The object to keep alive while a call runs (a layer returns itself), or null.
    virtual Ref* touchHandlerOwner() { return nullptr; }
};

}  // namespace qe
