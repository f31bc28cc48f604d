/*
 * Turns printf-style calls into finished lines and passes each one to the sink currently installed
 * for the process. log() forwards to logv(), which formats the text and takes its own reference to
 * the sink through logSink(). The write then runs outside the lock on the sink slot, and a sink
 * replaced meanwhile stays alive until that write returns. The file sink stamps and flushes each
 * line, moves a full file aside, and falls back to standard error once appending fails.
 */
#include "base/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <sys/stat.h>

namespace qe {

namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<LogSink>& sinkSlot() {
    static std::shared_ptr<LogSink> sink = std::make_shared<StderrLogSink>();
    return sink;
}

}  // namespace

void MemoryLogSink::write(const std::string& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

// Returns a copy made under the lock, so a caller can walk it while other threads keep logging.
std::vector<std::string> MemoryLogSink::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool MemoryLogSink::contains(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_) {
        if (line.find(fragment) != std::string::npos)
            return true;
    }
    return false;
}

void MemoryLogSink::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void StderrLogSink::write(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

FileLogSink::FileLogSink(const std::string& path, bool echo, long rotateAt)
    : path_(path), echo_(echo), rotateAt_(rotateAt) {
    open();
    if (!file_)
        std::fprintf(stderr, "log: cannot open %s (%s); logging to standard error\n", path.c_str(),
                     std::strerror(errno));
}

FileLogSink::~FileLogSink() {
    if (file_)
        std::fclose(file_);
}

void FileLogSink::open() {
    struct stat st {};
    // At the default limit a file of 524288 bytes is moved and one of 524287 is appended to. A
    // missing file fails stat() and is simply created below; something that is not a regular file,
    // such as a device, is never renamed.
    if (::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= rotateAt_) {
        const std::string old = path_ + ".1";
        if (std::rename(path_.c_str(), old.c_str()) != 0)
            std::fprintf(stderr, "log: cannot move %s aside to %s (%s); appending to it\n", path_.c_str(),
                         old.c_str(), std::strerror(errno));
    }
    file_ = std::fopen(path_.c_str(), "a");
}

void FileLogSink::write(const std::string& line) {
    std::lock_guard lock(mutex_);
    if (file_ && !failed_) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        tm local{};
        ::localtime_r(&now.tv_sec, &local);
        char stamp[40];
        const std::size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
        char zone[8];
        std::strftime(zone, sizeof zone, "%z", &local);
        // The date and time take 19 characters, so the milliseconds and zone (".120+0800") fit in
        // the 21 bytes left.
        std::snprintf(stamp + n, sizeof stamp - n, ".%03ld%s", now.tv_nsec / 1000000, zone);
        // Cleared so that the failure message below cannot report a stale error from an earlier
        // call.
        errno = 0;
        const bool written = std::fprintf(file_, "%s %s\n", stamp, line.c_str()) >= 0;
        // The stream buffers, so a full disk may show only at the flush; both calls must succeed
        // before the line counts as written.
        if (written && std::fflush(file_) == 0) {
            if (echo_)
                std::fprintf(stderr, "%s\n", line.c_str());
            // Checked after the write, so a file can pass the limit by part of its last line, and
            // no line is split between two files.
            if (std::ftell(file_) >= rotateAt_) {
                std::fclose(file_);
                open();
                if (!file_) {
                    failed_ = true;
                    std::fprintf(stderr, "log: cannot open %s again (%s); later lines go to standard error\n",
                                 path_.c_str(), std::strerror(errno));
                }
            }
            // The line is in the file and already echoed if asked, so it must not reach the
            // fallback print below, even when reopening failed.
            return;
        }
        failed_ = true;
        std::fprintf(stderr, "log: cannot append to %s (%s); later lines go to standard error\n",
                     path_.c_str(), errno != 0 ? std::strerror(errno) : "write failed");
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void TeeLogSink::write(const std::string& line) {
    for (auto& sink : sinks_)
        sink->write(line);
}

// Null becomes a new StderrLogSink, so the slot is never empty; logv() relies on that and
// dereferences the sink unchecked.
void setLogSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(sinkMutex());
    sinkSlot() = sink ? std::move(sink) : std::make_shared<StderrLogSink>();
}

std::shared_ptr<LogSink> logSink() {
    std::lock_guard lock(sinkMutex());
    return sinkSlot();
}

void logv(const char* format, std::va_list args) {
    std::va_list copy;
    // The measuring pass consumes its argument list, so it works on a copy and leaves `args` for
    // the pass that writes.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0)
        return;
    std::string line(static_cast<std::size_t>(n), '\0');
    // For "ab\n", n is 3: three characters are written, the terminator lands on the string's own,
    // and the trim below leaves "ab". Only one trailing line break is removed.
    std::vsnprintf(line.data(), line.size() + 1, format, args);
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    logSink()->write(line);
}

void log(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    logv(format, args);
    va_end(args);
}

}  // namespace qe
