// Timed callbacks per target, driven by the director's frame dt.
//
// A callback with interval 0 runs once a frame with the frame's dt. One with an interval
// runs once for every `interval` of game time: the remainder carries over between frames,
// so a 0.02-s tick runs 50 times per game second at any frame rate. A frame runs at most
// kMaxCatchUpCalls calls of one callback; time beyond that is dropped, so a stalled frame
// cannot set off a burst of catch-up calls. Each call receives the interval as its dt.
//
// Safe by design: a callback may schedule or unschedule anything, its own key included;
// a callback added during update() first runs in the next frame. The target (a Ref, in
// practice a node) is retained while one of its callbacks runs, so a node that removes
// itself from its own callback survives until the callback returns.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qe {

class Ref;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    // Enough for 0.02-s ticks at 5 frames a second.
    static constexpr int kMaxCatchUpCalls = 10;
    static constexpr int kRepeatForever = -1;

    // Runs `fn` every `interval` seconds (0: every frame) `repeat` times (kRepeatForever:
    // until unscheduled). `key` identifies the callback within `target`; scheduling an
    // existing key again only changes its interval. `paused` starts it paused.
    void schedule(Ref* target, const std::string& key, Callback fn, float interval,
                  int repeat = kRepeatForever, bool paused = false);
    void unschedule(Ref* target, const std::string& key);
    void unscheduleAll(Ref* target);
    bool isScheduled(const Ref* target, const std::string& key) const;
    // Pauses and resumes every callback of `target` (a node leaving and entering the stage).
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    // Drops every callback of every target.
    void clear();

    // Advances game time by `dt` seconds and runs what is due.
    void update(float dt);
    // True when some callback is scheduled and not paused.
    bool hasActiveCallbacks() const;

private:
    struct Timer {
        Ref* target;
        std::string key;
        Callback fn;
        double interval;
        double elapsed = 0;
        int remaining;  // calls left, or kRepeatForever
        bool paused;
        bool dead = false;
    };
    Timer* find(const Ref* target, const std::string& key) const;

    std::vector<std::shared_ptr<Timer>> timers_;
};

}  // namespace qe
