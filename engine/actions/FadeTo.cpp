/*
 * Reads the opacity at start and moves linearly from it to the end value.
 */
#include "actions/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "scene/Node.h"

namespace qe {

FadeTo* FadeTo::create(float seconds, std::uint8_t opacity) {
    return make<FadeTo>(seconds, opacity);
}

bool FadeTo::init(float seconds, std::uint8_t opacity) {
    setDuration(seconds);
    end_ = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->opacity();
}

void FadeTo::update(float t) {
    const float value = start_ + (static_cast<float>(end_) - start_) * t;
    // An eased t can overshoot: from 55 to 255 at 1.1 the value is 275, cut to 255 to fit the
    // byte.
    target_->setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f))));
}

}  // namespace qe
