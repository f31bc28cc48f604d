/*
 * Passes work from posting threads to one worker and its results back to whoever pumps. A job
 * moves from queue_ to the worker in run(), and the completion it returns waits in completions_
 * until pump() takes it. mutex_ guards this state, while jobs, completions and the wake callback
 * run with it released, so they may call back into the queue. changed_ serves the worker and the
 * waiting callers alike, hence notify_all() throughout.
 */
#include "base/WorkQueue.h"

#include <chrono>
#include <utility>

namespace qe {

WorkQueue::~WorkQueue() {
    shutdown();
}

void WorkQueue::post(Job job) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    // Each worker has its own stop: a worker that shutdown() is stopping ends whatever comes
    // after, and this job waits for the new one.
    if (!worker_.joinable())
        worker_ = std::jthread([this](const std::stop_token& stop) { run(stop); });
    changed_.notify_all();
}

int WorkQueue::pump() {
    std::vector<Completion> ready;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole batch at once lets completions post more work without extending the
        // loop below.
        ready.swap(completions_);
    }
    changed_.notify_all();
    for (Completion& completion : ready)
        completion();
    return static_cast<int>(ready.size());
}

bool WorkQueue::hasCompletions() const {
    std::lock_guard lock(mutex_);
    return !completions_.empty();
}

std::size_t WorkQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + completions_.size() + static_cast<std::size_t>(running_);
}

// A held queue counts as idle even with jobs queued, since none of them can start.
void WorkQueue::waitUntilIdle(double seconds) const {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                      [this] { return (queue_.empty() || held_) && running_ == 0; });
}

// Unlike waitUntilIdle(), this ignores the hold: with jobs queued but held and no completion
// ready, it waits out the full time.
bool WorkQueue::waitForCompletions(double seconds) const {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                      [this] { return !completions_.empty() || (queue_.empty() && running_ == 0); });
    return !completions_.empty();
}

void WorkQueue::setHeld(bool held) {
    {
        std::lock_guard lock(mutex_);
        held_ = held;
    }
    changed_.notify_all();
}

void WorkQueue::setWakeCallback(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

void WorkQueue::shutdown() {
    std::jthread worker;
    {
        std::lock_guard lock(mutex_);
        queue_.clear();
        // Moved out under the lock, so a post() arriving during the join finds no worker and
        // starts one.
        worker = std::move(worker_);
    }
    if (worker.joinable()) {
        worker.request_stop();
        // Joined without the lock, which run() needs in order to finish.
        worker.join();
    }
    std::vector<Completion> dropped;
    {
        std::lock_guard lock(mutex_);
        // Done after the join, because a job that ended just before the stop request has still
        // queued its completion.
        dropped.swap(completions_);
    }
    changed_.notify_all();
    // Destroyed outside the lock: a completion may hold what posts to this queue.
}

void WorkQueue::run(const std::stop_token& stop) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, stop, [this] { return !queue_.empty() && !held_; });
            // The wait also ends on a stop request, possibly with jobs still queued, so this comes
            // before taking one.
            if (stop.stop_requested())
                return;
            job = std::move(queue_.front());
            queue_.pop_front();
            ++running_;
        }
        Completion completion = job(stop);
        // Frees what the job captured before running_ drops, so those captures are gone by the
        // time waitUntilIdle() sees the queue idle.
        job = nullptr;
        std::function<void()> wake;
        {
            std::lock_guard lock(mutex_);
            --running_;
            if (!stop.stop_requested() && completion) {
                completions_.push_back(std::move(completion));
                // Copied under the lock because setWakeCallback() may replace it at any moment.
                wake = wake_;
            }
        }
        changed_.notify_all();
        if (stop.stop_requested())
            return;
        if (wake)
            wake();
    }
}

}  // namespace qe
