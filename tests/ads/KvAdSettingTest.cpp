// The remote ad switch against a real HTTP server on 127.0.0.1.
#include "ads/KvAdSetting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "ads/KvAdManager.h"
#include "net/HttpClient.h"
#include "testing/HarnessTest.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/NamedCase.h"

namespace {

using namespace std::chrono_literals;

// The line askAndWait() waits for. It is expected after failed and unreadable answers too, so
// those tests need not run into the deadline.
constexpr const char* kHandled = "-------- RESPONSE 23-------";
constexpr const char* kShowLine = "## RESPONSE: SHOW AD ##";
constexpr const char* kHideLine = "## RESPONSE: HIDE AD ##";
// The second member matters: an object holding the flag alone leaves the switch unchanged, as the
// SingleMember case below shows.
constexpr const char* kShowDocument = R"({"version": 3, "sl_84of": 1})";
constexpr const char* kHideDocument = R"({"version": 3, "sl_84of": 0})";

// The setting object and the HTTP client are shared and outlive a test. The switch is not reset
// here, so a test that depends on its old value begins with startFrom().
class KvAdSettingTest : public qe::HarnessTest {
protected:
    void SetUp() override {
        qe::HarnessTest::SetUp();
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        // Without a listening server the later steps would only time out, so SetUp() stops here.
        ASSERT_TRUE(server_.listening());
        setting()->setBaseUrl(server_.url(""));
        // Two seconds for connecting and for the request let the case with no answer fail well
        // inside the 20 seconds that askAndWait() allows.
        setting()->setConnectTimeout(2);
        qe::HttpClient::shared().setTimeout(2);
    }
    void TearDown() override {
        // The client is shut down first, while the harness and server_ still exist. The timeouts
        // are put back afterwards because later tests share these objects.
        qe::HttpClient::shared().shutdown();
        qe::HttpClient::shared().setTimeout(60);
        setting()->setConnectTimeout(30);
        qe::HarnessTest::TearDown();
    }
    static KvAdSetting* setting() { return KvAdSetting::sharedSetting(); }

    // Serves `reply` as the document, asks for it and waits for the answer.
    void fetch(qe::LoopbackHttpServer::Reply reply) {
        // The path is the same on each call, so a test can fetch twice and get a different answer
        // the second time.
        server_.route("/ad_setting_json", std::move(reply));
        askAndWait();
    }
    // Asks the configured server and runs frames until the answer has been handled (or a
    // deadline passes).
    void askAndWait() {
        // A "handled" line left by an earlier answer would end the wait at once, before the new
        // answer arrives.
        h().log().clear();
        setting()->getSettingFromServer();
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!h().log().contains(kHandled) && std::chrono::steady_clock::now() < deadline) {
            // The answer is delivered inside a frame, so waiting without stepping would never see
            // it. The short sleep leaves time to the client's worker.
            h().step();
            std::this_thread::sleep_for(2ms);
        }
        // A failed ASSERT leaves this helper only; the calling test carries on with the failure
        // recorded.
        ASSERT_TRUE(h().log().contains(kHandled)) << "the answer was not handled";
    }
    // Puts the switch in a known state through the server.
    void startFrom(bool show) {
        fetch({"200 OK", show ? kShowDocument : kHideDocument});
        // Confirms the starting value, without which a later check for "unchanged" would prove
        // nothing.
        ASSERT_EQ(setting()->isShowAd(), show);
    }

    // Built with the fixture, so it can be asked for its address in SetUp(), and destroyed after
    // TearDown() has shut the client down.
    qe::LoopbackHttpServer server_;
};

TEST_F(KvAdSettingTest, DocumentsThatDifferOnlyInTheFlagSetOppositeSwitchesWithMatchingLines) {
    const struct {
        const char* document;
        bool show;
        const char* line;
        const char* otherLine;
    } answers[] = {
        {kHideDocument, false, kHideLine, kShowLine},
        {kShowDocument, true, kShowLine, kHideLine},
    };
    // The hide document comes first, so the second round has to turn the switch back on; a handler
    // that ignored the flag would fail one of the two.
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.document);
        fetch({"200 OK", answer.document});
        EXPECT_EQ(setting()->isShowAd(), answer.show);
        EXPECT_TRUE(h().log().contains(answer.line));
        EXPECT_FALSE(h().log().contains(answer.otherLine));
        const std::string flag = answer.show ? "1" : "0";
        EXPECT_TRUE(h().log().contains("ADS m_is_show_ad:" + flag));
        EXPECT_TRUE(h().log().contains("after m_is_ad_on:" + flag));
        // The answer is passed on to the ad manager, so both objects must agree once it has been
        // handled.
        EXPECT_EQ(KvAdManager::sharedManager()->isAdOn(), answer.show);
    }
}

TEST_F(KvAdSettingTest, RequestGoesToTheDocumentPathUnderTheBaseUrl) {
    fetch({"200 OK", kShowDocument});
    EXPECT_TRUE(h().log().contains("req_url:" + server_.url("/ad_setting_json")));
    EXPECT_TRUE(h().log().contains("buffer str :" + std::string(kShowDocument)));
}

TEST_F(KvAdSettingTest, CommentsAndAMissingFlagInAnObjectOfTwoMembersReadAsZero) {
    // Starts from "show", so that a missing flag read as 0 makes a visible change.
    startFrom(true);
    fetch({"200 OK", "// served by the ad desk\n{\"a\": 1, /* no flag */ \"b\": 2}"});
    EXPECT_FALSE(setting()->isShowAd());
    EXPECT_TRUE(h().log().contains(kHideLine));
}

// Answers that must leave the switch as it was, each with the line that says why.
struct UnchangedCase : qe::NamedCase {
    qe::LoopbackHttpServer::Reply reply;
    const char* line;     // expected in the log
    // Compared for equality below, so a timer stopped without a parsed document fails as well.
    bool stopsTimerZero;  // a parsed document stops event timer 0
};

class KvAdSettingUnchangedTest : public KvAdSettingTest,
                                 public ::testing::WithParamInterface<UnchangedCase> {};

TEST_P(KvAdSettingUnchangedTest, LeavesTheSwitchAsItWas) {
    // Both starting values are needed: an answer that forced the switch to one fixed value would
    // pass unnoticed from that value.
    for (const bool before : {false, true}) {
        startFrom(before);
        // Clears the log that startFrom() filled, so the show and hide lines checked below can
        // come from this answer alone.
        fetch(GetParam().reply);
        EXPECT_EQ(setting()->isShowAd(), before);
        EXPECT_TRUE(h().log().contains(GetParam().line)) << GetParam().line;
        EXPECT_FALSE(h().log().contains(kShowLine));
        EXPECT_FALSE(h().log().contains(kHideLine));
        EXPECT_EQ(h().log().contains("###EVENT0"), GetParam().stopsTimerZero);
        // The ad manager logs this when its switch is set, so its absence shows that the manager
        // was not told anything.
        EXPECT_FALSE(h().log().contains("after m_is_ad_on"));
    }
}

// Several replies hold a document that would otherwise be obeyed, which pins the cause. The server
// error carries a valid hide document, so the status must be what rejects it. The long body puts
// 200 * 1024 = 204800 blanks before the same document, so its size must be. The array has three
// elements, so it is its type and not its member count that counts.
INSTANTIATE_TEST_SUITE_P(
    Answers, KvAdSettingUnchangedTest,
    ::testing::Values(
        UnchangedCase{{"SingleMember"}, {"200 OK", R"({"sl_84of": 0})"}, kHandled, true},
        UnchangedCase{{"Garbage"}, {"200 OK", "<html>not json"}, "parse ad setting file error!", false},
        // Nesting past the JSON reader's depth limit makes it throw, which used to end the game.
        UnchangedCase{
            {"DeepNesting"}, {"200 OK", std::string(2000, '[')}, "parse ad setting file error!", false},
        UnchangedCase{{"Array"}, {"200 OK", R"([{"sl_84of": 0}, 2, 3])"}, "not a JSON object", true},
        UnchangedCase{{"ServerError"},
                      {"500 Internal Server Error", kHideDocument},
                      "onSettingFileRequestCompleted response failed",
                      false},
        UnchangedCase{
            {"NeverAnswers"}, {"200 OK", "", true}, "onSettingFileRequestCompleted response failed", false},
        UnchangedCase{{"BodyOverTheLimit"},
                      {"200 OK", std::string(200 * 1024, ' ') + kHideDocument},
                      "onSettingFileRequestCompleted response failed",
                      false}),
    qe::CaseName());

TEST_F(KvAdSettingTest, RefusedConnectionFailsAndLeavesTheSwitch) {
    startFrom(false);
    // Changed after startFrom(), which needs the working server. SetUp() of the next test sets the
    // address again.
    setting()->setBaseUrl("http://127.0.0.1:" + std::to_string(qe::LoopbackHttpServer::unusedPort()));
    askAndWait();
    EXPECT_TRUE(h().log().contains("onSettingFileRequestCompleted response failed"));
    EXPECT_FALSE(setting()->isShowAd());
}

TEST_F(KvAdSettingTest, NullResponseIsLoggedAndChangesNothing) {
    startFrom(true);
    h().log().clear();
    // Calls the handler directly, so no request and no frame are involved.
    setting()->onSettingFileRequestCompleted(&qe::HttpClient::shared(), nullptr);
    EXPECT_TRUE(h().log().contains("KvAdSetting:onSettingFileRequestCompleted reponse null"));
    EXPECT_TRUE(setting()->isShowAd());
}

TEST_F(KvAdSettingTest, NoServerConfiguredSendsNothing) {
    setting()->setBaseUrl("");
    h().log().clear();
    setting()->getSettingFromServer();
    EXPECT_TRUE(h().log().contains("no ad-setting server is configured"));
    EXPECT_FALSE(h().log().contains("req_url:"));
    // Nothing may wait in the client and nothing may have reached the server, which is new for
    // this test and counts from 0.
    EXPECT_EQ(qe::HttpClient::shared().pendingCount(), 0u);
    EXPECT_EQ(server_.requestsSeen(), 0);
}

// The handler runs inside a frame on the thread that runs the frames, never on the worker.
TEST_F(KvAdSettingTest, AnswerIsHandledOnTheMainThread) {
    // Notes which thread writes the "handled" line. Other threads may log as well, hence the mutex
    // around the write and around the read at the end.
    struct ThreadSink : qe::LogSink {
        void write(const std::string& line) override {
            std::lock_guard lock(mutex);
            if (line.find(kHandled) != std::string::npos)
                handledOn = std::this_thread::get_id();
            // Passed on to the harness log, because askAndWait() looks for the line there.
            inner->write(line);
        }
        std::shared_ptr<qe::LogSink> inner;
        std::mutex mutex;
        // Starts as the id of no thread, so the comparison fails if the line was never written.
        std::thread::id handledOn;
    };
    auto sink = std::make_shared<ThreadSink>();
    // The harness owns its log, so this shared pointer gets a deleter that does nothing.
    sink->inner = std::shared_ptr<qe::LogSink>(&h().log(), [](qe::LogSink*) {});
    qe::setLogSink(sink);
    fetch({"200 OK", kShowDocument});
    std::lock_guard lock(sink->mutex);
    EXPECT_EQ(sink->handledOn, std::this_thread::get_id());
}

}  // namespace
