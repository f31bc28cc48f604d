// Calls a function once, at the moment it runs (in a sequence: right after the parts
// before it have ended). Dropped without a call when stopped before it runs.
#pragma once

#include <functional>

#include "actions/Action.h"

namespace qe {

class CallBack : public Action {
public:
    static CallBack* create(std::function<void()> fn);
    // `fn` receives the node the action runs on.
    static CallBack* create(std::function<void(Node*)> fn);
    bool init(std::function<void(Node*)> fn);

    void startWithTarget(Node* target) override;
    float advance(float dt) override;
    bool isDone() const override { return done_; }

private:
    std::function<void(Node*)> fn_;
    bool done_ = false;
};

}  // namespace qe
