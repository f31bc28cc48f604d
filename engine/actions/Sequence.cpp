/*
 * Keeps one part running at a time. A part starts only at its turn, so it reads the target as the
 * parts before left it, and time it does not use flows to the next.
 */
#include "actions/Sequence.h"

#include "base/Log.h"

namespace qe {

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    return make<Sequence>(actions);
}

bool Sequence::init(const std::vector<Action*>& actions) {
    duration_ = 0;
    for (Action* action : actions) {
        if (!action) {
            log("Sequence: a null action was left out; pass only created actions");
            continue;
        }
        actions_.emplace_back(action);
        duration_ += action->duration();
    }
    return true;
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    done_ = false;
}

float Sequence::advance(float dt) {
    if (done_ || !target_)
        return dt;
    float left = dt;
    // Without parts the sequence ends at once, using no time.
    while (current_ < actions_.size()) {
        Action* action = actions_[current_].get();
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        // Parts of 1 s and 2 s given 1.5 s: the first leaves 0.5, which advances the second in the
        // same call.
        left = action->advance(left);
        // A call-back may have stopped this sequence (the node's actions were stopped).
        if (!target_)
            return 0;
        if (!action->isDone())
            return 0;
        action->stop();
        currentStarted_ = false;
        ++current_;
    }
    done_ = true;
    return left;
}

void Sequence::stop() {
    // Only the running part needs stopping: earlier ones were stopped as they ended, later ones
    // have not started.
    if (currentStarted_ && current_ < actions_.size())
        actions_[current_]->stop();
    currentStarted_ = false;
    Action::stop();
}

}  // namespace qe
