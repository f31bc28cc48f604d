/*
 * Interpolates from the position read at start and sets it absolutely, overriding moves made by
 * others.
 */
#include "actions/MoveTo.h"

#include "scene/Node.h"

namespace qe {

MoveTo* MoveTo::create(float seconds, Vec2 destination) {
    return make<MoveTo>(seconds, destination);
}

bool MoveTo::init(float seconds, Vec2 destination) {
    setDuration(seconds);
    destination_ = destination;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->position();
}

void MoveTo::update(float t) {
    // At 1 and beyond the exact destination is set, so an eased overshoot does not show.
    target_->setPosition(t >= 1 ? destination_ : start_ + (destination_ - start_) * t);
}

}  // namespace qe
