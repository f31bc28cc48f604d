// Runs a timed action through an elastic ease-in-out: swings that grow around the start,
// cross over at half time, and decay around the end.
#pragma once

#include "actions/ElasticEase.h"

namespace qe {

class EaseElasticInOut : public ElasticEase {
public:
    // Retains `inner`. `period` is the swing period as a fraction of the duration.
    static EaseElasticInOut* create(IntervalAction* inner, float period = 0.3f);
    bool init(IntervalAction* inner, float period) { return initEase(inner, period, "EaseElasticInOut"); }
    // The easing curve: 0 at 0, 0.5 at 0.5, 1 at 1.
    static float ease(float t, float period);

protected:
    float curve(float t, float period) const override { return ease(t, period); }
};

}  // namespace qe
