// One process at a time on a folder: an advisory lock (flock) on a lock file in it, held for
// the lifetime of the object and released by the system when the process ends, however it
// ends, so a killed process never leaves the folder locked.
//
//   qe::InstanceLock lock(files.writablePath() + "window.lock");
//   if (lock.state() == qe::InstanceLock::State::HeldElsewhere) { /* tell, and leave */ }
//
// A lock file that cannot be made (a read-only folder) is no reason to refuse a run: the
// state says Unavailable, with a log line, and the caller goes on.
#pragma once

#include <string>

namespace qe {

class InstanceLock {
public:
    enum class State { Held, HeldElsewhere, Unavailable };

    // Takes the lock on `path` (made when absent) without waiting.
    explicit InstanceLock(const std::string& path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return state_; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace qe
