// Turns the target to a fixed angle over a time, the shorter way round.
#pragma once

#include "actions/IntervalAction.h"

namespace qe {

class RotateTo : public IntervalAction {
public:
    // Ends at `degrees` (clockwise) modulo 360, turning at most 180 degrees. From 350 to
    // 10 it turns 20 degrees clockwise and ends at 370, which shows as 10.
    static RotateTo* create(float seconds, float degrees);
    bool init(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float destination_ = 0;
    float start_ = 0;
    float diff_ = 0;
};

}  // namespace qe
