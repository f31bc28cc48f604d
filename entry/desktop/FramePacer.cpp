#include "FramePacer.h"

#include <algorithm>
#include <cmath>

int FramePacer::sleepMs(double now, bool active) const {
    if (!active && restOwed_)
        return std::max(1, static_cast<int>(std::ceil((last_ + kRestSeconds - now) * 1000)));
    if (!active)
        return -1;
    if (idle_ || now >= next_)
        return 0;
    // Rounded up: waking a little late beats spinning through a sub-millisecond wait.
    return std::max(1, static_cast<int>(std::ceil((next_ - now) * 1000)));
}

double FramePacer::beginFrame(double now, double interval) {
    double dt = idle_ ? interval : now - last_;
    dt = std::clamp(dt, 0.0, kMaxFrameSeconds);
    // Behind by more than a frame (a stall, or the first frame): start the schedule again
    // from now instead of running a burst of frames to catch up.
    next_ = (idle_ || now - next_ > interval) ? now + interval : next_ + interval;
    last_ = now;
    idle_ = false;
    restOwed_ = true;
    return dt;
}

bool FramePacer::restReached(double now) {
    if (!restOwed_ || !idle_ || now < last_ + kRestSeconds)
        return false;
    restOwed_ = false;
    return true;
}

bool FramePacer::startFrameShown(bool drewSomething) {
    if (drewSomething || blankStartFrames_ >= kBlankStartFrames)
        return true;
    ++blankStartFrames_;
    // As after idle: due now, and the frame counts one interval of game time.
    idle_ = true;
    return false;
}
