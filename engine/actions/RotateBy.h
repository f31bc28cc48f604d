// Turns the target by a fixed angle over a time; turns add up with parallel ones.
#pragma once

#include "actions/IntervalAction.h"

namespace qe {

class RotateBy : public IntervalAction {
public:
    // Turns by `degrees` (positive clockwise), any amount, from the angle at start.
    static RotateBy* create(float seconds, float degrees);
    bool init(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float delta_ = 0;
    float start_ = 0;
    float previous_ = 0;
};

}  // namespace qe
