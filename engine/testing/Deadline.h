// A bound on code that may hang (a deadlock): runs it on a thread of its own and, when it
// has not returned within the time given, prints what hung and aborts the test program,
// since a thread stuck in a join cannot be cleaned up. A failure is then one clear line in
// place of a suite that runs into its timeout.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace qe {

// Runs `body` and returns once it has; aborts after `seconds` with `what` on stderr.
inline void finishWithin(double seconds, const std::string& what, const std::function<void()>& body) {
    std::packaged_task<void()> task(body);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    if (done.wait_for(std::chrono::duration<double>(seconds)) != std::future_status::ready) {
        std::fprintf(stderr, "did not finish within %g s: %s\n", seconds, what.c_str());
        std::fflush(stderr);
        std::abort();
    }
    runner.join();
    done.get();
}

}  // namespace qe
