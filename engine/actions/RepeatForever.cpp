/*
 * Restarts the inner action whenever it ends and carries its leftover time into the next run, so
 * it goes on until stop() is called.
 */
#include "actions/RepeatForever.h"

#include <limits>

#include "base/Log.h"

namespace qe {

RepeatForever* RepeatForever::create(Action* action) {
    return make<RepeatForever>(action);
}

bool RepeatForever::init(Action* action) {
    if (!action) {
        log("RepeatForever: no action to repeat; pass a created action");
        return false;
    }
    action_ = action;
    // Makes the duration of a sequence or spawn holding this action infinite too.
    duration_ = std::numeric_limits<float>::infinity();
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    action_->startWithTarget(target);
}

float RepeatForever::advance(float dt) {
    if (!target_)
        return dt;
    float left = dt;
    // With a 0.001 s action, one step covers about 1 s at most.
    for (int run = 0; run < kMaxRunsPerStep; ++run) {
        left = action_->advance(left);
        if (!target_)
            return 0;
        if (!action_->isDone())
            return 0;
        action_->stop();
        action_->startWithTarget(target_);
        // The restart comes before this return, so the next frame finds the action running.
        if (action_->duration() <= 0 || left <= 0)
            return 0;
    }
    return 0;
}

void RepeatForever::stop() {
    if (action_->target())
        action_->stop();
    Action::stop();
}

}  // namespace qe
