// Catches the engine's log in memory for as long as it lives, so a test can read what was
// logged; puts the quiet default back when it goes. QUORBLE_TEST_LOG=1 in the environment
// also echoes every line to standard error, for debugging a failing test.
//
//   qe::LogCapture log;
//   settings.open(path);
//   EXPECT_TRUE(log.contains("set aside"));
//
// Pitfall: the log sink is process-wide, so only one capture (or harness, which holds one)
// should be alive at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"

namespace qe {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    MemoryLogSink& sink() { return *sink_; }
    std::vector<std::string> lines() const { return sink_->lines(); }
    // True when some line contains `fragment`.
    bool contains(const std::string& fragment) const { return sink_->contains(fragment); }
    // How many lines contain `fragment` (a thing logged once, not every frame).
    std::size_t count(const std::string& fragment) const {
        std::size_t n = 0;
        for (const std::string& line : sink_->lines())
            n += line.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }
    void clear() { sink_->clear(); }

private:
    std::shared_ptr<MemoryLogSink> sink_;
};

}  // namespace qe
