/*
 * Sets opacity from the remaining fraction alone.
 */
#include "actions/FadeOut.h"

#include <algorithm>
#include <cmath>

#include "scene/Node.h"

namespace qe {

FadeOut* FadeOut::create(float seconds) {
    return make<FadeOut>(seconds);
}

bool FadeOut::init(float seconds) {
    setDuration(seconds);
    return true;
}

void FadeOut::update(float t) {
    // Clamped because an elastic ease can pass 1, and a negative value would not fit the byte.
    target_->setOpacity(static_cast<std::uint8_t>(std::lround(255.0f * (1.0f - std::clamp(t, 0.0f, 1.0f)))));
}

}  // namespace qe
