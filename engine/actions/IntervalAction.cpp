#include "actions/IntervalAction.h"

#include <algorithm>

namespace qe {

void IntervalAction::setDuration(float seconds) {
    duration_ = std::max(seconds, 0.0f);
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

float IntervalAction::advance(float dt) {
    if (done_ || !target_)
        return dt;
    elapsed_ += std::max(dt, 0.0f);
    // A tiny tolerance so that frames summing to the duration in float end the action
    // in that frame, not one frame late.
    const double end = duration_;
    if (elapsed_ + 1e-7 >= end) {
        done_ = true;
        update(1.0f);
        return static_cast<float>(std::max(elapsed_ - end, 0.0));
    }
    update(static_cast<float>(elapsed_ / end));
    return 0;
}

}  // namespace qe
