#include "actions/MoveBy.h"

#include "scene/Node.h"

namespace qe {

MoveBy* MoveBy::create(float seconds, Vec2 delta) {
    return make<MoveBy>(seconds, delta);
}

bool MoveBy::init(float seconds, Vec2 delta) {
    setDuration(seconds);
    delta_ = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->position();
    previous_ = start_;
}

void MoveBy::update(float t) {
    // Movement made by others since the last step (a parallel move) is kept, not undone.
    start_ += target_->position() - previous_;
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
}

}  // namespace qe
