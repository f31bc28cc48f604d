/*
 * Works out the signed turn once at start, then adds its fraction to the start angle, overriding
 * turns made by others.
 */
#include "actions/RotateTo.h"

#include <cmath>

#include "scene/Node.h"

namespace qe {

RotateTo* RotateTo::create(float seconds, float degrees) {
    return make<RotateTo>(seconds, degrees);
}

bool RotateTo::init(float seconds, float degrees) {
    setDuration(seconds);
    destination_ = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->rotation();
    // The turn is taken modulo 360 into [-180, 180); the node keeps its own winding.
    float diff = std::fmod(destination_ - start_, 360.0f);
    // The remainder lies between -360 and 360, so one correction is enough: 350 becomes -10, and
    // exactly 180 becomes -180.
    if (diff >= 180)
        diff -= 360;
    if (diff < -180)
        diff += 360;
    diff_ = diff;
}

void RotateTo::update(float t) {
    target_->setRotation(start_ + diff_ * t);
}

}  // namespace qe
