// Waits; changes nothing. The usual spacer in a sequence.
#pragma once

#include "actions/IntervalAction.h"

namespace qe {

class Delay : public IntervalAction {
public:
    static Delay* create(float seconds);
    bool init(float seconds);
    void update(float) override {}
};

}  // namespace qe
