// Base of the elastic eases: runs a timed action with its time fraction passed through a
// curve. The eased action is driven only through the ease; it must not run on its own too.
#pragma once

#include "actions/IntervalAction.h"
#include "base/RefPtr.h"

namespace qe {

class ElasticEase : public IntervalAction {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    ElasticEase() = default;
    // Retains `inner` and takes its duration; a `period` of 0 or less becomes 0.3. False,
    // with a log line naming `kind`, when `inner` is null.
    bool initEase(IntervalAction* inner, float period, const char* kind);
    // The eased fraction at `t` (0..1) for the swing period `period` (a fraction of the
    // duration).
    virtual float curve(float t, float period) const = 0;

private:
    RefPtr<IntervalAction> inner_;
    float period_ = 0.3f;
};

}  // namespace qe
