/*
 * Takes an exclusive flock without waiting and records the outcome as a state. The open descriptor
 * is what holds the lock, so the destructor only has to close it.
 */
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/Log.h"

namespace qe {

InstanceLock::InstanceLock(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        log("instance lock: cannot open %s (%s); running without it", path.c_str(), std::strerror(errno));
        return;
    }
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        // Saved first, because close() may overwrite errno.
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK) {
            state_ = State::HeldElsewhere;
        } else {
            log("instance lock: cannot lock %s (%s); running without it", path.c_str(), std::strerror(error));
        }
        return;
    }
    state_ = State::Held;
    // The holder's process id, for a person who looks; the lock is what counts.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Runs only once the lock is held, so a refused process cannot wipe the holder's id;
    // truncating first keeps digits of a longer old id from remaining.
    if (::ftruncate(fd_, 0) != 0 || ::write(fd_, pid.data(), pid.size()) < 0)
        log("instance lock: cannot note the process in %s", path.c_str());
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

}  // namespace qe
