/*
 * Formats printf-style messages into single lines and hands each to the process's current sink. A
 * mutex guards the slot holding that sink, and logSink() returns a shared copy, so a sink replaced
 * during a write stays alive until the write ends. The write runs outside that mutex, so a sink
 * called from several threads needs its own lock, as MemoryLogSink has.
 */
#include "base/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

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

FileLogSink::FileLogSink(const std::string& path, bool echo)
    : path_(path), file_(std::fopen(path.c_str(), "a")), echo_(echo) {
    if (!file_)
        std::fprintf(stderr, "log: cannot open %s (%s); logging to standard error\n", path.c_str(),
                     std::strerror(errno));
}

FileLogSink::~FileLogSink() {
    if (file_)
        std::fclose(file_);
}

void FileLogSink::write(const std::string& line) {
    if (file_ && !failed_) {
        // Cleared first so that an older error is not reported as the cause; if it is still 0
        // after a failure, the message says "write failed".
        errno = 0;
        const bool written = std::fprintf(file_, "%s\n", line.c_str()) >= 0;
        // Output is buffered, so a full disk may show only at the flush; the line counts as
        // written once that succeeds.
        if (written && std::fflush(file_) == 0) {
            if (echo_)
                std::fprintf(stderr, "%s\n", line.c_str());
            return;
        }
        // Never reset, so the file is not tried again. The line that failed goes on to standard
        // error below.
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
    // Measuring uses up the list it is given, so it works on a copy and leaves args for the second
    // pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0)
        return;
    std::string line(static_cast<std::size_t>(n), '\0');
    // The size includes the terminator, which lands on the string's own: for "hi", n is 2 and the
    // limit is 3.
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
