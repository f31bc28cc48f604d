// Moves the target to a fixed place over a time.
#pragma once

#include "actions/IntervalAction.h"
#include "base/Geometry.h"

namespace qe {

class MoveTo : public IntervalAction {
public:
    // `seconds` long, ending with the target at `destination` (parent coordinates).
    static MoveTo* create(float seconds, Vec2 destination);
    bool init(float seconds, Vec2 destination);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 destination_;
    Vec2 start_;
};

}  // namespace qe
