// Runs an action a number of times, each run starting where the previous one ended in
// time, with its unused time.
#pragma once

#include "actions/Action.h"
#include "base/RefPtr.h"

namespace qe {

class Repeat : public Action {
public:
    // Retains `action`. `times` 0 ends at once. An action lasting no time repeats once a
    // frame, so that a repeated call-back cannot lock up a frame.
    static Repeat* create(Action* action, unsigned times);
    bool init(Action* action, unsigned times);

    void startWithTarget(Node* target) override;
    float advance(float dt) override;
    bool isDone() const override { return done_; }
    void stop() override;

private:
    RefPtr<Action> action_;
    unsigned times_ = 0;
    unsigned count_ = 0;
    bool done_ = false;
};

}  // namespace qe
