// Moves the target to a place in a number of parabolic hops over a time.
#pragma once

#include "actions/IntervalAction.h"
#include "base/Geometry.h"

namespace qe {

class JumpTo : public IntervalAction {
public:
    // Ends at `destination`; each of the `jumps` hops rises `height` points above the
    // straight line from start to destination. Fewer than one jump means a plain move.
    static JumpTo* create(float seconds, Vec2 destination, float height, int jumps);
    bool init(float seconds, Vec2 destination, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 destination_;
    Vec2 start_;
    float height_ = 0;
    int jumps_ = 1;
};

}  // namespace qe
