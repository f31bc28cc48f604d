// Changes the target's opacity from its value at start to a fixed one over a time.
#pragma once

#include <cstdint>

#include "actions/IntervalAction.h"

namespace qe {

class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float seconds, std::uint8_t opacity);
    bool init(float seconds, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    std::uint8_t end_ = 255;
    std::uint8_t start_ = 255;
};

}  // namespace qe
