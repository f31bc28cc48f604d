// Runs an action again and again until stopped.
#pragma once

#include "actions/Action.h"
#include "base/RefPtr.h"

namespace qe {

class RepeatForever : public Action {
public:
    // Retains `action`. An action lasting no time repeats once a frame.
    static RepeatForever* create(Action* action);
    bool init(Action* action);

    void startWithTarget(Node* target) override;
    float advance(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

private:
    // Bounds the work of one huge dt on a very short action; the excess time is dropped.
    static constexpr int kMaxRunsPerStep = 1000;
    RefPtr<Action> action_;
};

}  // namespace qe
