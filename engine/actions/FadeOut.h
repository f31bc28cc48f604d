// Takes the target from fully opaque to fully transparent over a time, whatever its
// opacity was at start.
#pragma once

#include "actions/IntervalAction.h"

namespace qe {

class FadeOut : public IntervalAction {
public:
    static FadeOut* create(float seconds);
    bool init(float seconds);
    void update(float t) override;
};

}  // namespace qe
