// The host bridges on the desktop host, against recording host services.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/KvAppInfo.h"
#include "app/KvRate.h"
#include "app/KvShare.h"
#include "base/Log.h"
#include "platform/RecordingHostServices.h"

namespace {

using Lines = std::vector<std::string>;

// Replaces the process-wide host services and log sink with recorders for the length of a test,
// then takes them out again. Ownership of the recorder goes to HostServices; host_ is a plain
// pointer for reading its calls.
class HostBridgeDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto host = std::make_unique<qe::RecordingHostServices>();
        // Taken before the move, which leaves the local unique_ptr empty.
        host_ = host.get();
        qe::HostServices::install(std::move(host));
        log_ = std::make_shared<qe::MemoryLogSink>();
        qe::setLogSink(log_);
        // Copied into a string because a later setenv may invalidate the pointer getenv returned.
        if (const char* link = std::getenv("QUORBLE_STORE_LINK"))
            savedLink_ = link;
    }
    void TearDown() override {
        // Asks whether a value was saved, not whether it has text, so a variable that was set but
        // empty comes back empty instead of being removed.
        if (savedLink_)
            ::setenv("QUORBLE_STORE_LINK", savedLink_->c_str(), 1);
        else
            ::unsetenv("QUORBLE_STORE_LINK");
        qe::setLogSink(nullptr);
        qe::HostServices::install(nullptr);
    }

    qe::RecordingHostServices* host_ = nullptr;
    std::shared_ptr<qe::MemoryLogSink> log_;
    std::optional<std::string> savedLink_;
};

TEST_F(HostBridgeDesktopTest, ExitGameLeavesTheRunLoop) {
    KvAppInfo::exitGame();
    EXPECT_EQ(host_->calls(), Lines{"leaveApp"});
}

// The builds under test configure no store link of their own, so the environment decides.
TEST_F(HostBridgeDesktopTest, RateOpensTheConfiguredWebLinkOnly) {
    struct Case {
        const char* link;  // null: not set
        Lines calls;
        // Null when no log line is checked, as in the cases that reach the host.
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
        if (c.link)
            ::setenv("QUORBLE_STORE_LINK", c.link, 1);
        else
            ::unsetenv("QUORBLE_STORE_LINK");
        // The cases share one recorder and one sink, so without clearing, a call or message from
        // an earlier link would count for this one.
        host_->clear();
        log_->clear();
        KvRate rate;
        // The argument differs from each configured link, so the comparison below would also show
        // it if it were passed to the host.
        rate.goToRatePage("store id is not a link");
        EXPECT_EQ(host_->calls(), c.calls);
        if (c.logged) {
            EXPECT_TRUE(log_->contains(c.logged));
        }
    }
}

// The desktop's leaderboards are local boards (tests/leaderboard); they ask nothing of the
// host either.
TEST_F(HostBridgeDesktopTest, ShareIsUnavailableAndAsksNothingOfTheHost) {
    EXPECT_FALSE(KvShare::available());
    KvShare::share("I spelled 17 words");
    EXPECT_TRUE(host_->calls().empty());
}

}  // namespace
