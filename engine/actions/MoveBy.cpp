#include "actions/MoveBy.h"

#include "scene/Node.h"

namespace qe {

MoveBy* MoveBy::create(float seconds, Vec2 delta) {
    return createAutoreleased<MoveBy>(seconds, delta);
}

bool MoveBy::init(float seconds, Vec2 delta) {
    setDuration(seconds);
    delta_ = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->position();
}

void MoveBy::update(float t) {
    target_->setPosition(start_ + delta_ * t);
}

}  // namespace qe
