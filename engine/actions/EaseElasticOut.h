// Runs a timed action through an elastic ease-out: it overshoots its end and settles
// there in decaying swings.
#pragma once

#include "actions/IntervalAction.h"
#include "base/RefPtr.h"

namespace qe {

class EaseElasticOut : public IntervalAction {
public:
    // Retains `inner`. `period` is the swing period as a fraction of the duration.
    static EaseElasticOut* create(IntervalAction* inner, float period = 0.3f);
    bool init(IntervalAction* inner, float period);
    // The easing curve: 0 at 0, 1 at 1, overshooting in between.
    static float ease(float t, float period);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    RefPtr<IntervalAction> inner_;
    float period_ = 0.3f;
};

}  // namespace qe
