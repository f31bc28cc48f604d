// An action that lasts a fixed time and is defined by its state at each fraction of it.
//
// Derived kinds implement update(t), t from 0 (start) to 1 (end); update(1) is always the
// last call, however large the final dt was. Also the base for actions outside this folder
// (frame animation, animated scroll offsets).
#pragma once

#include "actions/Action.h"

namespace qe {

class IntervalAction : public Action {
public:
    void startWithTarget(Node* target) override;
    float advance(float dt) override;
    bool isDone() const override { return done_; }
    // Sets the target's state for the fraction `t` (0..1) of the duration.
    virtual void update(float t) = 0;
    // Seconds run since start (may exceed the duration by the last frame's leftover).
    float elapsed() const { return static_cast<float>(elapsed_); }

protected:
    // Negative durations count as 0: such an action ends on its first step.
    void setDuration(float seconds);

private:
    double elapsed_ = 0;
    bool done_ = false;
};

}  // namespace qe
