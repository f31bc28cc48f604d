/*
 * Starts the parts together and gives each the same full dt, with running_ marking those not yet
 * ended. A part is stopped as soon as it ends and then skipped, while the spawn goes on until none
 * is running.
 */
#include "actions/Spawn.h"

#include <algorithm>

#include "base/Log.h"

namespace qe {

Spawn* Spawn::create(const std::vector<Action*>& actions) {
    return make<Spawn>(actions);
}

bool Spawn::init(const std::vector<Action*>& actions) {
    duration_ = 0;
    for (Action* action : actions) {
        if (!action) {
            log("Spawn: a null action was left out; pass only created actions");
            continue;
        }
        actions_.emplace_back(action);
        duration_ = std::max(duration_, action->duration());
    }
    return true;
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
    running_.assign(actions_.size(), true);
    for (auto& action : actions_)
        action->startWithTarget(target);
}

float Spawn::advance(float dt) {
    if (done_ || !target_)
        return dt;
    float left = dt;
    bool allDone = true;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!running_[i])
            continue;
        // Parts with 0.2 s and 0.5 s to go, given 0.6 s, leave 0.4 and 0.1; the spawn returns 0.1.
        const float unused = actions_[i]->advance(dt);
        // A call-back in this part may have stopped the spawn, so the remaining parts must not
        // advance.
        if (!target_)
            return 0;
        if (actions_[i]->isDone()) {
            actions_[i]->stop();
            running_[i] = false;
            // The part that ends last in this frame leaves the least time over.
            left = std::min(left, unused);
        } else {
            allDone = false;
        }
    }
    if (!allDone)
        return 0;
    done_ = true;
    return left;
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // Before the first start running_ is empty, so the index is checked first.
        if (i < running_.size() && running_[i])
            actions_[i]->stop();
    }
    running_.assign(actions_.size(), false);
    Action::stop();
}

}  // namespace qe
