/*
 * Runs one inner action, stopping and restarting it until the count is reached; time left by one
 * run feeds the next in the same call.
 */
#include "actions/Repeat.h"

#include "base/Log.h"

namespace qe {

Repeat* Repeat::create(Action* action, unsigned times) {
    return make<Repeat>(action, times);
}

bool Repeat::init(Action* action, unsigned times) {
    if (!action) {
        log("Repeat: no action to repeat; pass a created action");
        return false;
    }
    action_ = action;
    times_ = times;
    duration_ = action->duration() * static_cast<float>(times);
    return true;
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    count_ = 0;
    done_ = times_ == 0;
    if (!done_)
        action_->startWithTarget(target);
}

float Repeat::advance(float dt) {
    if (done_ || !target_)
        return dt;
    float left = dt;
    for (;;) {
        left = action_->advance(left);
        // The inner step may have run a call-back that stopped this action.
        if (!target_)
            return 0;
        if (!action_->isDone())
            return 0;
        action_->stop();
        // Two 1 s runs given 2.5 s: the first leaves 1.5, the second 0.5, which goes to the
        // caller.
        if (++count_ >= times_) {
            done_ = true;
            return left;
        }
        action_->startWithTarget(target_);
        if (action_->duration() <= 0 || left <= 0)
            return 0;
    }
}

void Repeat::stop() {
    // Once done, the inner action is already stopped.
    if (!done_ && action_->target())
        action_->stop();
    Action::stop();
}

}  // namespace qe
