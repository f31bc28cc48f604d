// What happened to the touches handed to a handler in one dispatch.
#pragma once

#include <vector>

namespace qe {

class Touch;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class TouchEvent {
public:
    TouchEvent(TouchPhase phase, std::vector<Touch*> touches) : phase_(phase), touches_(std::move(touches)) {}
    TouchPhase phase() const { return phase_; }
    // Every touch of this dispatch (one for the desktop host's mouse).
    const std::vector<Touch*>& touches() const { return touches_; }

private:
    TouchPhase phase_;
    std::vector<Touch*> touches_;
};

}  // namespace qe
