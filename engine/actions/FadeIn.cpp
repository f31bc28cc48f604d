/*
 * Sets opacity straight from the fraction, so no start value is read; halfway, 127.5 rounds to
 * 128.
 */
#include "actions/FadeIn.h"

#include <algorithm>
#include <cmath>

#include "scene/Node.h"

namespace qe {

FadeIn* FadeIn::create(float seconds) {
    return make<FadeIn>(seconds);
}

bool FadeIn::init(float seconds) {
    setDuration(seconds);
    return true;
}

void FadeIn::update(float t) {  // Eased progress may overshoot [0, 1].
    target_->setOpacity(static_cast<std::uint8_t>(std::lround(255.0f * std::clamp(t, 0.0f, 1.0f))));
}

}  // namespace qe
