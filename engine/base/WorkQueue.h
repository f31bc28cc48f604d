// One worker thread that runs jobs in the order they were posted, and hands what each job
// leaves to do back to its owner's thread: a job runs on the worker and returns a completion
// (running the caller's handler with the result, say), and pump() runs the completions of
// the jobs finished so far, in the order they finished, on the thread that calls it. The
// HTTP client and the speech synthesizer each keep one.
//
// Every member may be called from any thread, also while another thread is in shutdown().
// Completions and the wake callback must not call shutdown() of their own queue from the
// worker (a job's completion runs in pump(), not on the worker, so it may).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace qe {

class WorkQueue {
public:
    // What is left of a job for pump(); may be empty.
    using Completion = std::function<void()>;
    // Runs on the worker. `stop` is requested by shutdown(): a long job polls it and returns
    // early; its completion is then dropped.
    using Job = std::function<Completion(const std::stop_token& stop)>;

    WorkQueue() = default;
    // shutdown().
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    // Queues `job`, starting the worker when none runs.
    void post(Job job);
    // Runs the completions of the jobs finished so far, outside the queue's lock (they may
    // post more). Completions of jobs that finish meanwhile wait for the next pump. Returns
    // how many ran.
    int pump();

    // True when pump() has completions to run.
    bool hasCompletions() const;
    // Jobs queued or running, plus completions waiting for pump().
    std::size_t pendingCount() const;
    // Blocks until no job runs and none is queued (or the queue is held), at most `seconds`.
    void waitUntilIdle(double seconds) const;
    // Blocks until a completion waits for pump() or nothing is pending, at most `seconds`.
    // True when a completion waits.
    bool waitForCompletions(double seconds) const;

    // While held, the worker starts no job (tests: a result that comes late). Releasing
    // wakes it.
    void setHeld(bool held);
    // Called on the worker after each job that left a completion, so a host sleeping in its
    // event wait can wake up and pump.
    void setWakeCallback(std::function<void()> wake);

    // Stops the worker after its job in progress, whose stop is requested; queued jobs and
    // waiting completions are dropped. A later post() starts a new worker, also when it
    // comes while this call waits for the old one.
    void shutdown();

private:
    void run(const std::stop_token& stop);

    mutable std::mutex mutex_;
    mutable std::condition_variable_any changed_;
    std::deque<Job> queue_;
    std::vector<Completion> completions_;
    std::jthread worker_;
    // Jobs running: a worker being stopped may still finish one while a new worker starts.
    int running_ = 0;
    bool held_ = false;
    std::function<void()> wake_;
};

}  // namespace qe
