// One finger (or the mouse button) on the view, from touch-down to lift.
//
// The director owns touches and hands them to handlers by reference; a handler that keeps
// one beyond the call retains it. View coordinates are points with y down from the top
// left; world coordinates are points with y up from the bottom left.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"

namespace qe {

class Touch : public Ref {
public:
    // A touch that began at `viewPoint` (view) / `worldPoint` (world).
    Touch(int id, Vec2 viewPoint, Vec2 worldPoint);

    int id() const { return id_; }
    Vec2 locationInView() const { return view_; }
    Vec2 previousLocationInView() const { return previousView_; }
    Vec2 startLocationInView() const { return startView_; }
    Vec2 location() const { return world_; }
    Vec2 previousLocation() const { return previousWorld_; }
    Vec2 startLocation() const { return startWorld_; }
    // World travel since the previous location.
    Vec2 delta() const { return world_ - previousWorld_; }

    // The current location becomes the previous one.
    void moveTo(Vec2 viewPoint, Vec2 worldPoint);

private:
    int id_;
    Vec2 view_, previousView_, startView_;
    Vec2 world_, previousWorld_, startWorld_;
};

}  // namespace qe
