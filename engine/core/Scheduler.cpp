/*
 * Keeps all timers in one list, looked up by target and key, and lets update() add the frame's
 * time to them and call what is due. Timers are shared with the snapshot that update() walks, so
 * removal marks a timer dead as well as erasing it, and the walk skips it.
 */
#include "core/Scheduler.h"

#include <algorithm>

#include "base/Log.h"
#include "base/Ref.h"
#include "base/RefPtr.h"

namespace qe {

Scheduler::Timer* Scheduler::find(const Ref* target, const std::string& key) const {
    for (const auto& timer : timers_) {
        if (timer->target == target && timer->key == key)
            return timer.get();
    }
    return nullptr;
}

void Scheduler::schedule(Ref* target, const std::string& key, Callback fn, float interval, int repeat,
                         bool paused) {
    if (!target || !fn) {
        log("Scheduler: schedule needs a target and a callback; nothing scheduled for \"%s\"", key.c_str());
        return;
    }
    if (interval < 0)
        interval = 0;
    if (Timer* existing = find(target, key)) {
        // The new callback, repeat count and paused flag are ignored, and elapsed time is kept:
        // with 0.3 s gathered, a change from 0.5 to 0.2 makes the timer due at the next update.
        existing->interval = interval;
        return;
    }
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->fn = std::move(fn);
    timer->interval = interval;
    timer->remaining = repeat;
    timer->paused = paused;
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(Ref* target, const std::string& key) {
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const auto& t) { return t->target == target && t->key == key; });
    if (it == timers_.end())
        return;
    (*it)->dead = true;
    timers_.erase(it);
}

void Scheduler::unscheduleAll(Ref* target) {
    std::erase_if(timers_, [&](const auto& t) {
        if (t->target != target)
            return false;
        t->dead = true;
        return true;
    });
}

bool Scheduler::isScheduled(const Ref* target, const std::string& key) const {
    return find(target, key);
}

void Scheduler::pauseTarget(Ref* target) {
    // Elapsed time is kept for the resume. Timers scheduled for this target later are not paused
    // by this call.
    for (auto& t : timers_) {
        if (t->target == target)
            t->paused = true;
    }
}

void Scheduler::resumeTarget(Ref* target) {
    for (auto& t : timers_) {
        if (t->target == target)
            t->paused = false;
    }
}

void Scheduler::clear() {
    for (auto& t : timers_)
        t->dead = true;
    timers_.clear();
}

void Scheduler::update(float dt) {
    if (dt < 0)
        dt = 0;
    // Callbacks may add and remove timers; work on the list as it was at the frame start.
    const std::vector<std::shared_ptr<Timer>> snapshot = timers_;
    for (const auto& timer : snapshot) {
        if (timer->dead || timer->paused)
            continue;
        RefPtr<Ref> keepAlive(timer->target);
        if (timer->interval <= 0) {
            timer->fn(dt);
            // A callback may unschedule its key and schedule it again. The old timer is dead then,
            // and unscheduling by key here would remove the new one.
            if (!timer->dead && timer->remaining > 0 && --timer->remaining == 0) {
                unschedule(timer->target, timer->key);
            }
            continue;
        }
        timer->elapsed += dt;
        // Frames whose dts sum to the interval in float must not miss the call.
        const double due = timer->interval * (1 - 1e-6);
        int calls = 0;
        while (timer->elapsed >= due && !timer->dead && !timer->paused) {
            // With an interval of 0.02 and a dt of 0.5, ten calls use 0.2 s and the other 0.3 s
            // are dropped.
            if (calls == kMaxCatchUpCalls) {
                timer->elapsed = 0;
                break;
            }
            // Time is taken off before the call. A dt of 0.05 at interval 0.02 gives two calls and
            // carries 0.01 over; the clamp covers a call made just under the full interval.
            timer->elapsed = std::max(0.0, timer->elapsed - timer->interval);
            ++calls;
            timer->fn(static_cast<float>(timer->interval));
            if (!timer->dead && timer->remaining > 0 && --timer->remaining == 0) {
                unschedule(timer->target, timer->key);
            }
        }
    }
}

bool Scheduler::hasActiveCallbacks() const {
    // A timer that is not due yet counts too, so needsRedraw() keeps frames coming while it waits.
    return std::any_of(timers_.begin(), timers_.end(), [](const auto& t) { return !t->paused; });
}

}  // namespace qe
