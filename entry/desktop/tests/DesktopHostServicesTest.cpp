/*
 * Tests the desktop services from outside: a small shell script takes the place of the program
 * that opens links and records its arguments in a scratch directory. The tests read that record to
 * see what reached the other process, or check that no record appears. Refusals are checked
 * through the captured log, and leaving the app through a counter.
 */
#include "DesktopHostServices.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "base/Log.h"
#include "testing/LogCapture.h"
#include "testing/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// A stand-in opener that writes each argument it got on a line of its own.
class DesktopHostServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        opener_ = dir_ / "opener.sh";
        out_ = dir_ / "args.txt";
        // The script writes to a temporary name and then renames it, so args.txt exists only once
        // it is complete. The unnamed stream closes at the end of the statement, before anything
        // runs the script.
        std::ofstream(opener_) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << out_.string()
                               << ".tmp'\nmv '" << out_.string() << ".tmp' '" << out_.string() << "'\n";
        fs::permissions(opener_, fs::perms::owner_all);
        services_.setOpener(opener_.string());
    }
    // What the opener received, waiting for the detached process to finish.
    std::string received() {
        // Waits 5 seconds at most (500 times 10 ms); if the file never comes, the result is an
        // empty string.
        for (int i = 0; i < 500 && !fs::exists(out_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Members are built in this order: dir_ needs scratch_ before it.
    qe::ScratchDir scratch_{"host-services"};
    const fs::path dir_ = scratch_.path();
    fs::path opener_, out_;
    int leaves_ = 0;
    DesktopHostServices services_{[this] { ++leaves_; }};
    qe::LogCapture logCapture_;
    qe::MemoryLogSink* log_ = &logCapture_.sink();
};

TEST_F(DesktopHostServicesTest, LeaveAppEndsTheLoop) {
    services_.leaveApp();
    EXPECT_EQ(leaves_, 1);
}

TEST_F(DesktopHostServicesTest, LinkReachesTheOpenerAsOneArgumentWithoutAShell) {
    // A shell would run the touch and split the text at the semicolon; one unchanged line shows
    // that neither happened.
    const std::string link = "https://store.example/app?id=1&x=$(touch pwned); echo hi";
    services_.openAppMarket(link);
    EXPECT_EQ(received(), link + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(DesktopHostServicesTest, EmptyOrForeignLinksOpenNothing) {
    for (const char* link :
         {"", "-h", "file:///etc/passwd", "javascript:alert(1)", "https://", "https://a\nb"}) {
        services_.openAppMarket(link);
    }
    // The opener runs detached, so a missing file means something only after it has had time to
    // write one.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(out_));
    EXPECT_TRUE(log_->contains("no store link is configured"));
    EXPECT_TRUE(log_->contains("refusing to open \"file:///etc/passwd\""));
}

TEST_F(DesktopHostServicesTest, MissingOpenerIsReportedAndNothingStarts) {
    services_.setOpener("no-such-opener-program");
    services_.openAppMarket("market://details?id=quorble");
    EXPECT_TRUE(log_->contains("no-such-opener-program is not installed"));
    EXPECT_EQ(leaves_, 0);
}

}  // namespace
