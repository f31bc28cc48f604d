/*
 * Adds a parabolic lift to a straight move; positions are set absolutely, so moves made by others
 * meanwhile are overridden.
 */
#include "actions/JumpTo.h"

#include <cmath>

#include "scene/Node.h"

namespace qe {

JumpTo* JumpTo::create(float seconds, Vec2 destination, float height, int jumps) {
    return make<JumpTo>(seconds, destination, height, jumps);
}

bool JumpTo::init(float seconds, Vec2 destination, float height, int jumps) {
    setDuration(seconds);
    destination_ = destination;
    height_ = height;
    jumps_ = jumps;
    return true;
}

void JumpTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->position();
}

void JumpTo::update(float t) {
    if (t >= 1) {
        target_->setPosition(destination_);
        return;
    }
    float lift = 0;
    if (jumps_ >= 1) {
        const float hop = std::fmod(t * static_cast<float>(jumps_), 1.0f);
        // The factor is 0 at both ends of a hop and 1 in its middle: with 2 jumps, t = 0.25 gives
        // hop 0.5 and the full height.
        lift = height_ * 4 * hop * (1 - hop);
    }
    const Vec2 along = start_ + (destination_ - start_) * t;
    target_->setPosition(along.x, along.y + lift);
}

}  // namespace qe
