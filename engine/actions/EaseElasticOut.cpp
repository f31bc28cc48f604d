/*
 * Adds a sine that shrinks by 2^(-10t) to the end value 1.
 */
#include "actions/EaseElasticOut.h"

#include <cmath>
#include <numbers>

namespace qe {

EaseElasticOut* EaseElasticOut::create(IntervalAction* inner, float period) {
    return make<EaseElasticOut>(inner, period);
}

float EaseElasticOut::ease(float t, float period) {
    // At t = 1 the formula alone gives about 1.0005 for period 0.3.
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0.0f : 1.0f;
    const float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * std::numbers::pi_v<float> / period) + 1;
}

}  // namespace qe
