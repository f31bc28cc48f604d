/*
 * Reads both scales at start and moves each axis linearly on its own, setting absolute values that
 * override scaling done by others meanwhile.
 */
#include "actions/ScaleTo.h"

#include "scene/Node.h"

namespace qe {

ScaleTo* ScaleTo::create(float seconds, float scale) {
    return create(seconds, scale, scale);
}

ScaleTo* ScaleTo::create(float seconds, float scaleX, float scaleY) {
    return make<ScaleTo>(seconds, scaleX, scaleY);
}

bool ScaleTo::init(float seconds, float scaleX, float scaleY) {
    setDuration(seconds);
    endX_ = scaleX;
    endY_ = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
    // Ends on the exact scale without rounding error; an eased t above 1 also lands here, so its
    // overshoot does not show.
    if (t >= 1) {
        target_->setScale(endX_, endY_);
        return;
    }
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

}  // namespace qe
