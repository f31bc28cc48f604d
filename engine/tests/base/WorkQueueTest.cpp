/*
 * Tests a queue that runs posted jobs on a worker thread and hands their results back to the
 * thread that calls pump(). A job returns a Completion, which waits in the queue until a pump runs
 * it. State that only completions touch is therefore plain, while counters and flags written by
 * jobs or by the wake callback are atomic. The tests also cover shutdown, restart by a later post,
 * and holding the queue.
 */
#include "base/WorkQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "testing/Deadline.h"

namespace {

using namespace std::chrono_literals;

TEST(WorkQueueTest, JobsRunInOrderOnTheWorkerAndCompletionsOnThePumpingThread) {
    qe::WorkQueue queue;
    const auto caller = std::this_thread::get_id();
    std::vector<std::string> ran;
    std::atomic<int> wakes{0};
    queue.setWakeCallback([&] { ++wakes; });
    for (const char* name : {"a", "b", "c"}) {
        // `name` is captured by value because the loop has moved on by the time the worker runs
        // the job.
        queue.post([&, name](const std::stop_token&) -> qe::WorkQueue::Completion {
            EXPECT_NE(std::this_thread::get_id(), caller) << "jobs run on the worker";
            return [&, name] {
                EXPECT_EQ(std::this_thread::get_id(), caller);
                ran.push_back(name);
                // A completion may post more; its own completion waits for a later pump.
                if (std::string(name) == "a")
                    queue.post([&](const std::stop_token&) -> qe::WorkQueue::Completion {
                        return [&] { ran.push_back("d"); };
                    });
            };
        });
    }
    queue.post([](const std::stop_token&) { return qe::WorkQueue::Completion{}; });  // leaves nothing
    EXPECT_TRUE(ran.empty()) << "nothing runs before the pump";
    queue.waitUntilIdle(20);
    // Three, not four: the last job returned an empty Completion, which is not counted. The pump
    // below returns 3 even if d's job finishes while a, b and c are being run.
    EXPECT_EQ(queue.pendingCount(), 3u);
    EXPECT_EQ(queue.pump(), 3);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_TRUE(queue.waitForCompletions(20));
    EXPECT_EQ(queue.pump(), 1);
    EXPECT_EQ(ran.back(), "d");
    EXPECT_EQ(queue.pendingCount(), 0u);
    // Each wake follows its completion, from the worker.
    for (int i = 0; i < 2000 && wakes < 4; ++i)
        std::this_thread::sleep_for(1ms);
    // One wake each for a, b, c and d; the empty Completion gives none.
    EXPECT_EQ(wakes, 4);
}

TEST(WorkQueueTest, ShutdownStopsTheRunningJobAndDropsTheRestThenStartsAgain) {
    qe::WorkQueue queue;
    std::atomic<bool> started{false};
    int completed = 0;
    queue.post([&](const std::stop_token& stop) -> qe::WorkQueue::Completion {
        started = true;
        while (!stop.stop_requested())
            std::this_thread::sleep_for(1ms);
        return [&] { ++completed; };
    });
    queue.post([&](const std::stop_token&) -> qe::WorkQueue::Completion { return [&] { ++completed; }; });
    // Without this wait, shutdown() could arrive while the first job is still queued, and stopping
    // a running job would go untested.
    while (!started)
        std::this_thread::sleep_for(1ms);
    qe::finishWithin(20, "shutdown() of a job that polls its stop", [&] { queue.shutdown(); });
    // The stopped job still returns a completion once its loop ends; shutdown() discards it along
    // with the second job.
    EXPECT_EQ(queue.pump(), 0);
    EXPECT_EQ(queue.pendingCount(), 0u);
    EXPECT_EQ(completed, 0);

    queue.post([&](const std::stop_token&) -> qe::WorkQueue::Completion { return [&] { ++completed; }; });
    ASSERT_TRUE(queue.waitForCompletions(20));
    queue.pump();
    EXPECT_EQ(completed, 1);
}

TEST(WorkQueueTest, AHeldQueueStartsNoJobUntilReleased) {
    qe::WorkQueue queue;
    queue.setHeld(true);
    std::atomic<int> ran{0};
    queue.post([&](const std::stop_token&) {
        ++ran;
        return qe::WorkQueue::Completion{};
    });
    queue.waitUntilIdle(20);  // a held queue counts as idle
    // Gives a worker that ignored the hold time to run the job and fail the check below.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(queue.pendingCount(), 1u);
    queue.setHeld(false);
    queue.waitUntilIdle(20);
    EXPECT_EQ(ran, 1);
}

// Posts and shutdowns from several threads at once: every job that is not dropped runs once,
// and nothing hangs.
TEST(WorkQueueTest, PostAndShutdownFromManyThreads) {
    qe::WorkQueue queue;
    std::atomic<int> ran{0};
    qe::finishWithin(60, "posts and shutdowns from several threads", [&] {
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < 500; ++i) {
                    // Thread 0 shuts down 50 times and posts 450 jobs; the other three post 500
                    // each.
                    if (t == 0 && i % 10 == 0) {
                        queue.shutdown();
                        continue;
                    }
                    queue.post([&](const std::stop_token&) {
                        ++ran;
                        return qe::WorkQueue::Completion{};
                    });
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        queue.waitUntilIdle(20);
    });
    // How many jobs are dropped depends on timing, but thread 0 posts nine after the last shutdown
    // at i = 490, so some are left to run.
    EXPECT_GT(ran, 0);
    EXPECT_EQ(queue.pendingCount(), 0u);
}

}  // namespace
