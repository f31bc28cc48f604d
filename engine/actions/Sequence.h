// Runs actions one after another. Each part starts when the one before has ended, in the
// same frame, with the time the previous part did not need; so a call-back runs in the
// frame where the actions before it end.
#pragma once

#include <vector>

#include "actions/Action.h"
#include "base/RefPtr.h"

namespace qe {

class Sequence : public Action {
public:
    // Retains the parts; null parts are skipped with a log line.
    static Sequence* create(const std::vector<Action*>& actions);
    template <class... A>
    static Sequence* create(A*... actions) {
        return create(std::vector<Action*>{actions...});
    }
    bool init(const std::vector<Action*>& actions);

    void startWithTarget(Node* target) override;
    float advance(float dt) override;
    bool isDone() const override { return done_; }
    void stop() override;

private:
    std::vector<RefPtr<Action>> actions_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
    bool done_ = false;
};

}  // namespace qe
