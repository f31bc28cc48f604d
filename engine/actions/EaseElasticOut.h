// Runs a timed action through an elastic ease-out: it overshoots its end and settles
// there in decaying swings.
#pragma once

#include "actions/ElasticEase.h"

namespace qe {

class EaseElasticOut : public ElasticEase {
public:
    // Retains `inner`. `period` is the swing period as a fraction of the duration.
    static EaseElasticOut* create(IntervalAction* inner, float period = 0.3f);
    bool init(IntervalAction* inner, float period) { return initEase(inner, period, "EaseElasticOut"); }
    // The easing curve: 0 at 0, 1 at 1, overshooting in between.
    static float ease(float t, float period);

protected:
    float curve(float t, float period) const override { return ease(t, period); }
};

}  // namespace qe
