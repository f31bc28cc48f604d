#include "actions/EaseElasticOut.h"

#include <cmath>
#include <numbers>

#include "base/Log.h"

namespace qe {

EaseElasticOut* EaseElasticOut::create(IntervalAction* inner, float period) {
    return createAutoreleased<EaseElasticOut>(inner, period);
}

bool EaseElasticOut::init(IntervalAction* inner, float period) {
    if (!inner) {
        log("EaseElasticOut: no action to ease; pass a created timed action");
        return false;
    }
    inner_ = inner;
    period_ = period > 0 ? period : 0.3f;
    setDuration(inner->duration());
    return true;
}

float EaseElasticOut::ease(float t, float period) {
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0.0f : 1.0f;
    const float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * std::numbers::pi_v<float> / period) + 1;
}

void EaseElasticOut::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseElasticOut::update(float t) {
    inner_->update(ease(t, period_));
}

void EaseElasticOut::stop() {
    inner_->stop();
    IntervalAction::stop();
}

}  // namespace qe
