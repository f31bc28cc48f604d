/*
 * Routes the process-wide log into a shared memory sink, through a tee when echoing is on, and
 * resets it to null on destruction.
 */
#include "testing/LogCapture.h"

#include <cstdlib>

namespace qe {

LogCapture::LogCapture() : sink_(std::make_shared<MemoryLogSink>()) {
    if (const char* echo = std::getenv("QUORBLE_TEST_LOG"); echo && *echo == '1') {
        auto tee = std::make_shared<TeeLogSink>();
        tee->add(sink_);
        tee->add(std::make_shared<StderrLogSink>());
        setLogSink(tee);
    } else {
        setLogSink(sink_);
    }
}

LogCapture::~LogCapture() {
    setLogSink(nullptr);
}

}  // namespace qe
