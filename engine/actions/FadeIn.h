// Takes the target from fully transparent to fully opaque over a time, whatever its
// opacity was at start.
#pragma once

#include "actions/IntervalAction.h"

namespace qe {

class FadeIn : public IntervalAction {
public:
    static FadeIn* create(float seconds);
    bool init(float seconds);
    void update(float t) override;
};

}  // namespace qe
