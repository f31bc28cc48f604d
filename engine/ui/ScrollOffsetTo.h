// Moves a ScrollView's content offset to a target over a time, linearly. Any other target
// than a ScrollView is left alone (with a log line).
#pragma once

#include "actions/IntervalAction.h"
#include "base/Geometry.h"

namespace qe {

class ScrollOffsetTo : public IntervalAction {
public:
    // The tag a scroll view gives its own offset animation.
    static constexpr int kTag = 0x5C0FF;

    // `seconds` long, ending with the content offset at `offset`. Autoreleased.
    static ScrollOffsetTo* create(float seconds, Vec2 offset);
    bool init(float seconds, Vec2 offset);
    void startWithTarget(Node* target) override;
    void update(float t) override;

    Vec2 destination() const { return destination_; }

private:
    Vec2 start_;
    Vec2 destination_;
};

}  // namespace qe
