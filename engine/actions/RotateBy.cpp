#include "actions/RotateBy.h"

#include "scene/Node.h"

namespace qe {

RotateBy* RotateBy::create(float seconds, float degrees) {
    return createAutoreleased<RotateBy>(seconds, degrees);
}

bool RotateBy::init(float seconds, float degrees) {
    setDuration(seconds);
    delta_ = degrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->rotation();
}

void RotateBy::update(float t) {
    target_->setRotation(start_ + delta_ * t);
}

}  // namespace qe
