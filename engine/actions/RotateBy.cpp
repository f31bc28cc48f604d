#include "actions/RotateBy.h"

#include "scene/Node.h"

namespace qe {

RotateBy* RotateBy::create(float seconds, float degrees) {
    return make<RotateBy>(seconds, degrees);
}

bool RotateBy::init(float seconds, float degrees) {
    setDuration(seconds);
    delta_ = degrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->rotation();
    previous_ = start_;
}

void RotateBy::update(float t) {
    // Turning made by others since the last step is kept, as for MoveBy.
    start_ += target_->rotation() - previous_;
    previous_ = start_ + delta_ * t;
    target_->setRotation(previous_);
}

}  // namespace qe
