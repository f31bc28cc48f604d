// Moves the target by a fixed offset over a time. Moves add up: another action moving the
// node at the same time (a move-by in a spawn) is not overridden.
#pragma once

#include "actions/IntervalAction.h"
#include "base/Geometry.h"

namespace qe {

class MoveBy : public IntervalAction {
public:
    // `seconds` long, moving by `delta` points from where the target is at start.
    static MoveBy* create(float seconds, Vec2 delta);
    bool init(float seconds, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

}  // namespace qe
