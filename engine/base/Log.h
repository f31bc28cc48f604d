// The engine's log: one printf-style line per event, to a replaceable sink.
//
// The host's sink appends to the app's log file (AppIdentity) in the writable directory
// once files are set up (standard error before that); `-v` in the desktop host sends lines to standard error
// too; tests install a MemoryLogSink and read the lines back.
#pragma once

#include <cstdarg>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qe {

class LogSink {
public:
    virtual ~LogSink() = default;
    // One finished line, without its line break.
    virtual void write(const std::string& line) = 0;
};

// Keeps every line; thread-safe, since the HTTP worker may log.
class MemoryLogSink : public LogSink {
public:
    void write(const std::string& line) override;
    std::vector<std::string> lines() const;
    // True when some line contains `fragment`.
    bool contains(const std::string& fragment) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Writes to standard error.
class StderrLogSink : public LogSink {
public:
    void write(const std::string& line) override;
};

// Appends to a file, one line each behind its local time stamp ("2027-01-01T09:30:05.120+0800"),
// flushed per line so a crash loses nothing. A log is not rewritten whole like the other
// files; instead its failures show: a file that cannot be opened, or a line that cannot be
// appended (a full disk), is said once on standard error, and from then on every line goes
// to standard error.
// A file that has reached `rotateAt` bytes (at open or while written) becomes "<path>.1",
// replacing the copy before, and a new file starts: the log keeps the last runs and never
// grows without bound. Another process appending to the same log then finishes its run in
// the old copy.
// With `echo` (the desktop host's -v) every line goes to standard error as well, without
// the stamp; either way a line reaches standard error at most once.
class FileLogSink : public LogSink {
public:
    static constexpr long kRotateAt = 512 * 1024;

    explicit FileLogSink(const std::string& path, bool echo = false, long rotateAt = kRotateAt);
    ~FileLogSink() override;
    void write(const std::string& line) override;
    bool isOpen() const { return file_ != nullptr; }
    // True once appending failed: the lines since went to standard error.
    bool failed() const { return failed_; }

private:
    void open();

    std::mutex mutex_;
    std::string path_;
    std::FILE* file_ = nullptr;
    bool echo_ = false;
    bool failed_ = false;
    long rotateAt_ = kRotateAt;
};

// Sends every line to each of the sinks it holds.
class TeeLogSink : public LogSink {
public:
    void add(std::shared_ptr<LogSink> sink) { sinks_.push_back(std::move(sink)); }
    void write(const std::string& line) override;

private:
    std::vector<std::shared_ptr<LogSink>> sinks_;
};

// Replaces the process's sink; null restores standard error.
void setLogSink(std::shared_ptr<LogSink> sink);
std::shared_ptr<LogSink> logSink();

// Formats and writes one line.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logv(const char* format, std::va_list args);

}  // namespace qe
