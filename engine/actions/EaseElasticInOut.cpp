/*
 * Joins a growing and a decaying swing, point-symmetric about 0.5 at half time.
 */
#include "actions/EaseElasticInOut.h"

#include <cmath>
#include <numbers>

namespace qe {

EaseElasticInOut* EaseElasticInOut::create(IntervalAction* inner, float period) {
    return make<EaseElasticInOut>(inner, period);
}

float EaseElasticInOut::ease(float t, float period) {
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0.0f : 1.0f;
    // A quarter period makes the sine -1 at u = 0, so the second half starts at -0.5 + 1 = 0.5.
    const float s = period / 4;
    const float w = 2 * std::numbers::pi_v<float> / period;
    const float u = t * 2 - 1;
    if (u < 0)
        return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - s) * w);
    return std::pow(2.0f, -10 * u) * std::sin((u - s) * w) * 0.5f + 1;
}

}  // namespace qe
