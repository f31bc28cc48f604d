/*
 * Drives the inner action by calling its update() with the curved fraction, not its advance(), so
 * this action's clock alone sets the pace.
 */
#include "actions/ElasticEase.h"

#include "base/Log.h"

namespace qe {

bool ElasticEase::initEase(IntervalAction* inner, float period, const char* kind) {
    if (!inner) {
        log("%s: no action to ease; pass a created timed action", kind);
        return false;
    }
    inner_ = inner;
    period_ = period > 0 ? period : 0.3f;
    setDuration(inner->duration());
    return true;
}

void ElasticEase::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ElasticEase::update(float t) {
    // The curve can pass outside 0..1, so the inner update() must cope with overshoot.
    inner_->update(curve(t, period_));
}

void ElasticEase::stop() {
    inner_->stop();
    IntervalAction::stop();
}

}  // namespace qe
