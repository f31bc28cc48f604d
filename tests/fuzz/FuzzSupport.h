// Shared set-up of the fuzz targets: a quiet log (a target runs millions of inputs; only a
// crash, a sanitizer report or a broken property is worth reading), a private writable
// directory on a memory file system where there is one, and a way to fail a property.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace fuzz {

class QuietSink : public qe::LogSink {
public:
    void write(const std::string&) override {}
};

// Once per process: the quiet log and a fresh writable directory, which is returned.
inline const std::string& setUp() {
    static const std::string dir = [] {
        qe::setLogSink(std::make_shared<QuietSink>());
        const std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        const std::filesystem::path made = base / ("quorble-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        qe::FileUtils::shared().setWritableDir(made.string());
        qe::FileUtils::shared().setAssetRoot(made.string());
        std::atexit([] { std::filesystem::remove_all(qe::FileUtils::shared().writablePath()); });
        return qe::FileUtils::shared().writablePath();
    }();
    return dir;
}

// A broken property is a crash, so the fuzzer keeps the input that showed it.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

inline void check(bool holds, const char* what) {
    if (!holds)
        fail(what);
}

}  // namespace fuzz
