// Runs actions side by side; done when the longest is done.
#pragma once

#include <vector>

#include "actions/Action.h"
#include "base/RefPtr.h"

namespace qe {

class Spawn : public Action {
public:
    // Retains the parts; null parts are skipped with a log line.
    static Spawn* create(const std::vector<Action*>& actions);
    template <class... A>
    static Spawn* create(A*... actions) {
        return create(std::vector<Action*>{actions...});
    }
    bool init(const std::vector<Action*>& actions);

    void startWithTarget(Node* target) override;
    float advance(float dt) override;
    bool isDone() const override { return done_; }
    void stop() override;

private:
    std::vector<RefPtr<Action>> actions_;
    std::vector<bool> running_;
    bool done_ = false;
};

}  // namespace qe
