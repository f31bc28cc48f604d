// Scales the target to a fixed scale over a time.
#pragma once

#include "actions/IntervalAction.h"

namespace qe {

class ScaleTo : public IntervalAction {
public:
    // Uniform: both axes end at `scale`.
    static ScaleTo* create(float seconds, float scale);
    // Per axis.
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
    bool init(float seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float endX_ = 1, endY_ = 1;
    float startX_ = 1, startY_ = 1;
};

}  // namespace qe
