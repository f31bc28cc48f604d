// The host bridges on the desktop host, against recording host services.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "host/KvAppInfo.h"
#include "host/KvBuildSettings.h"
#include "host/KvRate.h"
#include "host/KvShare.h"
#include "platform/RecordingHostServices.h"
#include "testing/LogCapture.h"

namespace {

using Lines = std::vector<std::string>;

// Every test gets a new recording host, and its recorded calls are compared as whole lists, so an
// extra host call fails a test as surely as a missing one. The build settings are shared by the
// whole process; they are cleared before and after each test so that a store link cannot leak from
// one to the next.
class HostBridgeDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto host = std::make_unique<qe::RecordingHostServices>();
        // The raw pointer is taken before the move, which leaves host empty.
        host_ = host.get();
        qe::HostServices::install(std::move(host));
        KvBuildSettings::shared().clear();
    }
    void TearDown() override {
        KvBuildSettings::shared().clear();
        qe::HostServices::install(nullptr);
    }

    // Not owned here: the object was handed to HostServices, so this must not be used once
    // TearDown has replaced it.
    qe::RecordingHostServices* host_ = nullptr;
    qe::LogCapture logCapture_;
    // Initialised from logCapture_, so it has to be declared after it.
    qe::MemoryLogSink* log_ = &logCapture_.sink();
};

TEST_F(HostBridgeDesktopTest, ExitGameLeavesTheRunLoop) {
    KvAppInfo::exitGame();
    EXPECT_EQ(host_->calls(), Lines{"leaveApp"});
}

TEST_F(HostBridgeDesktopTest, RateOpensTheConfiguredWebLinkOnly) {
    struct Case {
        const char* link;  // null: not set
        Lines calls;
        // Part of the expected log line; with null the log is not checked.
        const char* logged;
    };
    const Case cases[] = {
        {nullptr, {}, "no store link is configured"},
        {"", {}, "no store link is configured"},
        {"https://apps.example.org/quorble", {"openAppMarket https://apps.example.org/quorble"}, nullptr},
        {"http://apps.example.org/q?id=1", {"openAppMarket http://apps.example.org/q?id=1"}, nullptr},
        {"file:///etc/passwd", {}, "not an http(s) link"},
        {"--help", {}, "not an http(s) link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link ? c.link : "(unset)");
        KvBuildSettings::shared().set(KvBuildSetting::StoreLink, c.link ? c.link : "");
        host_->clear();
        log_->clear();
        KvRate rate;
        // No row expects this argument among the calls, which shows that the opened link comes
        // from the setting.
        rate.goToRatePage("store id is not a link");
        EXPECT_EQ(host_->calls(), c.calls);
        if (c.logged) {
            EXPECT_TRUE(log_->contains(c.logged));
        }
    }
}

// The desktop's leaderboards are local boards (tests/leaderboard); they ask nothing of the
// host either. Sharing puts the text on the clipboard (the toast is the menu's tests').
TEST_F(HostBridgeDesktopTest, ShareIsAvailableAndCopiesTheText) {
    EXPECT_TRUE(KvShare::available());
    KvShare::share("I spelled 17 words");
    EXPECT_EQ(host_->calls(), Lines{"copyToClipboard I spelled 17 words"});
}

}  // namespace
