#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "HostOptions.h"
#include "HostSession.h"
#include "base/AppIdentity.h"
#include "base/Log.h"
#include "testing/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The host logs to its file in the data directory, with -v to standard error too, and to
// standard error alone when the file cannot be opened or stops taking lines (a full disk).
// Whatever the file does, a line is never written twice to standard error.
TEST(HostSessionLog, EachLineReachesStandardErrorOnceWhenItMustAndNeverTwice) {
    enum class LogFile { Writable, Full, Unopenable };
    struct Case {
        const char* name;
        LogFile file;
        bool verbose;
        int inFile;
        int onStderr;
    };
    const Case cases[] = {
        {"writable", LogFile::Writable, false, 1, 0},
        {"writable, -v", LogFile::Writable, true, 1, 1},
        {"full disk", LogFile::Full, false, 0, 1},
        {"full disk, -v", LogFile::Full, true, 0, 1},
        {"cannot be opened", LogFile::Unopenable, false, 0, 1},
        {"cannot be opened, -v", LogFile::Unopenable, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qe::ScratchDir dir("host-log");
        const fs::path logPath = dir / qe::appIdentity().logFileName;
        if (c.file == LogFile::Full)
            fs::create_symlink("/dev/full", logPath);
        if (c.file == LogFile::Unopenable)
            fs::create_directory(logPath);
        HostOptions options;
        options.assetDir = dir.str();
        options.dataDir = dir.str();
        options.verbose = c.verbose;
        const std::string line = std::string("a line of the case ") + c.name;
        ::testing::internal::CaptureStderr();
        {
            HostSession session(options, true);
            qe::log("%s", line.c_str());
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(occurrences(err, line), c.onStderr) << err;
        if (c.file == LogFile::Writable) {
            std::ostringstream written;
            written << std::ifstream(logPath).rdbuf();
            EXPECT_EQ(occurrences(written.str(), line), c.inFile);
        }
    }
}

}  // namespace
