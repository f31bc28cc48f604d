/*
 * Launches the real application on the test harness and checks what it leaves behind: the scenes
 * on the stack, the log lines, the plug-in and audio calls, and the copied word list. A test sets
 * its build settings first, then calls launch(), because the launch reads them. The round trip to
 * the background clears the audio and log records, so what is read afterwards belongs to that
 * trip. The second fixture adds a loopback HTTP server and follows one ad-setting answer from the
 * request to the banners of a result page.
 */
#include "app/SpellApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/KvAdManager.h"
#include "ads/KvAdSetting.h"
#include "audio/RecordingAudioBackend.h"
#include "classic/SpellScorePage.h"
#include "core/Director.h"
#include "data/SpellMusic.h"
#include "data/WordDB.h"
#include "devtools/NodeInspector.h"
#include "front/SpellMenuPage.h"
#include "front/SpellSplashPage.h"
#include "host/KvBuildSettings.h"
#include "net/HttpClient.h"
#include "plugin/RecordingAnalyticsPlugin.h"
#include "scene/Scene.h"
#include "testing/HarnessTest.h"
#include "testing/LoopbackHttpServer.h"
#include "ui/Sprite.h"
#include "widgets/SpellTouch.h"

namespace {

using Lines = std::vector<std::string>;

// Also searched for in the log, so it should stay a text that no ordinary log line contains.
constexpr const char* kAppKey = "test-app-key";

// The application launched on the harness as the desktop host launches it.
class SpellApplicationTest : public qe::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        KvBuildSettings::shared().clear();
        SpellTouch::sharedInstance()->setUsable(true);
    }
    void TearDown() override {
        // Destroyed while the harness still stands, since ending the app may wait for the word
        // list copy into the harness's folder.
        app_.reset();
        KvBuildSettings::shared().clear();
        HarnessTest::TearDown();
    }

    // A failed ASSERT here returns from launch() only, not from the test that called it, so the
    // caller's next lines still run. The two steps give the splash page the frames it needs to put
    // the menu over it.
    void launch() {
        app_ = std::make_unique<SpellApplication>();
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
        h().step();
        h().step();
    }
    // What happened between leaving for the background and coming back.
    void backgroundAndBack() {
        // Plug-in calls are not cleared here, so a test that reads them must look at the end of
        // the list.
        h().audio().clear();
        h().log().clear();
        app_->applicationDidEnterBackground();
        EXPECT_FALSE(qe::Director::shared().isAnimating());
        app_->applicationWillEnterForeground();
        EXPECT_TRUE(qe::Director::shared().isAnimating());
    }
    bool audioCalled(const std::string& call) const {
        // The constness is cast away to call h(). The search wants the whole recorded line, so a
        // call recorded with arguments would not match its bare name.
        const auto& calls = const_cast<SpellApplicationTest*>(this)->h().audio().calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    std::unique_ptr<SpellApplication> app_;
};

TEST_F(SpellApplicationTest, LaunchOpensOnTheMenuOverTheSplashPage) {
    launch();
    auto& director = qe::Director::shared();
    EXPECT_EQ(director.sceneCount(), 2u);
    EXPECT_NE(h().find("class=SpellMenuPage"), nullptr);
    EXPECT_EQ(h().find("class=SpellSplashPage"), nullptr);  // below, off stage
    EXPECT_EQ(director.animationInterval(), 1.0f / 60);
    // The channels are byte values divided by 255, so 232 becomes about 0.91.
    const qe::Color4F clear = director.clearColor();
    EXPECT_FLOAT_EQ(clear.r, 232 / 255.0f);
    EXPECT_FLOAT_EQ(clear.g, 228 / 255.0f);
    EXPECT_FLOAT_EQ(clear.b, 216 / 255.0f);
    EXPECT_FLOAT_EQ(clear.a, 1);
    EXPECT_TRUE(KvAdManager::sharedManager()->isAdOn());
    // The launch started the word list's copy; its first user waits for it.
    ASSERT_NE(WordDB::sharedDB()->handle(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(h().writableDir() + "wordlist_1_0_0.db"));
    // A further second of frames gives a repeated push the time to show up as a third scene.
    h().advance(1);
    EXPECT_EQ(director.sceneCount(), 2u);  // the menu is not pushed twice
}

TEST_F(SpellApplicationTest, NoFrameShowsTheSplashIcon) {
    qe::Scene* splash = SpellSplashPage::scene();
    // The reference keeps the page, and so its icon, alive through the loop while the scenes
    // change.
    qe::RefPtr<SpellSplashPage> page(dynamic_cast<SpellSplashPage*>(splash->children().front()));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->icon->rotation(), -30);
    EXPECT_EQ(page->icon->position(), qe::Vec2(320, 568));
    h().runScene(splash);
    // The icon is looked at before each step, so the first look comes before this loop has run a
    // frame. Its opacity matters only while it is shown; once the menu covers the splash page it
    // may have any value.
    for (int frame = 0; frame < 5; ++frame) {
        if (qe::NodeInspector::isShown(*page->icon)) {
            EXPECT_EQ(qe::NodeInspector::displayedOpacity(*page->icon), 0) << "frame " << frame;
        }
        h().step();
    }
    EXPECT_NE(h().find("class=SpellMenuPage"), nullptr);
    EXPECT_EQ(qe::Director::shared().sceneCount(), 2u);
}

TEST_F(SpellApplicationTest, WithoutAnalyticsTheLaunchLogsItsStepsAndCallsNothing) {
    h().providePlugin<qe::RecordingAnalyticsPlugin>("AnalyticsUmeng");  // there, but no app key
    launch();
    EXPECT_EQ(g_AnalyticsInstance, nullptr);
    EXPECT_TRUE(h().pluginCalls("AnalyticsUmeng").empty());
    const Lines lines = h().log().lines();
    const Lines expected = {"== start load analytics plugin ==", "== load plugin by name ==",
                            "analytics: no app key is configured (QUORBLE_ANALYTICS_KEY); analytics are off",
                            "== dynamic cast plugin ==", "== end load analytics plugin =="};
    // Has to stop the test on failure, because the next line copies that many entries from the
    // start of the log.
    ASSERT_GE(lines.size(), expected.size());
    // Only the opening lines are compared; the launch may log more after the analytics steps.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_FALSE(h().log().contains("SDK version"));

    backgroundAndBack();
    // The lifecycle lines are logged even without analytics, so they don't prove that a session
    // was stopped or started.
    EXPECT_EQ(h().log().lines(), (Lines{"## stop session###", "## g start session finished##"}));
}

TEST_F(SpellApplicationTest, WithAnalyticsTheSessionFollowsTheLifecycle) {
    h().providePlugin<qe::RecordingAnalyticsPlugin>("AnalyticsUmeng");
    // Set before the launch, which is when the plug-in is configured.
    KvBuildSettings::shared().set(KvBuildSetting::AnalyticsKey, kAppKey);
    launch();
    ASSERT_NE(g_AnalyticsInstance, nullptr);
    EXPECT_EQ(s_strAppKey, kAppKey);
    // The whole list is compared, so the order counts too: the session starts before exceptions
    // and the continue time are set, and the online config is asked for last.
    EXPECT_EQ(
        h().pluginCalls("AnalyticsUmeng"),
        (Lines{"setDebugMode true",
               std::string("callFunction startSessionWithParams string:") + kAppKey + " int:0 string:sl_84of",
               "setCaptureExceptions true", "setSessionContinueMillis 10000",
               "callFunction updateOnlineConfig"}));
    EXPECT_TRUE(h().log().contains("SDK version : recording-1.0"));
    for (const auto& line : h().log().lines())
        EXPECT_EQ(line.find(kAppKey), std::string::npos) << line;  // the key is never logged

    backgroundAndBack();
    const Lines calls = h().pluginCalls("AnalyticsUmeng");
    // The launch calls are still in the list, so the round trip is read from its last two entries.
    // The list holds at least those two, given the five calls checked above.
    EXPECT_EQ(Lines(calls.end() - 2, calls.end()),
              (Lines{"stopSession", std::string("startSession ") + kAppKey}));
    EXPECT_EQ(h().log().lines(), (Lines{"## stop session###", "## g start session finished##"}));
}

TEST_F(SpellApplicationTest, MusicIsPausedAndResumedOnlyWhileItsSwitchIsOn) {
    launch();
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "music on" : "music off");
        // Set after the launch, so the same running app is tried with both values.
        SpellMusic::sharedMusic()->setBgMusicOn(on);
        backgroundAndBack();
        EXPECT_EQ(audioCalled("pauseMusic"), on);
        EXPECT_EQ(audioCalled("resumeMusic"), on);
        if (!on) {
            // With the switch off the trip must make no audio call of any kind, not just no pause
            // or resume.
            EXPECT_TRUE(h().audio().calls().empty());
        }
    }
}

// The launch copies the word list on a worker; an app that ends before the copy is done
// (a player who quits at once, a test's end) waits for it, so the worker never writes or
// logs after the app, its directory or the program's statics are gone.
TEST_F(SpellApplicationTest, AnAppThatEndsWaitsForTheWordListCopy) {
    WordDB::closeShared();  // so this launch makes the first-run copy into this test's folder
    const std::filesystem::path copy = h().writableDir() + WordDB::kFileName;
    // Without this, a copy left from before the launch would satisfy the check at the end.
    ASSERT_FALSE(std::filesystem::exists(copy));
    launch();
    // Ended straight after two frames, when the worker may still be copying. The file can be
    // relied on below only because ending the app waits for it.
    app_.reset();
    EXPECT_TRUE(std::filesystem::exists(copy));
    // A leftover temporary file would mean the copy was cut short. The whole path is searched, so
    // the folder's own name must not contain the suffix either.
    for (const auto& entry : std::filesystem::directory_iterator(h().writableDir()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    WordDB::closeShared();
}

TEST_F(SpellApplicationTest, LaunchSeedsTheRandomGeneratorWithTheTime) {
    const long before = static_cast<long>(std::time(nullptr));
    launch();
    // This must be the first draw after seeding, so the check also depends on the launch and its
    // two frames drawing nothing from this generator.
    const long drawn = lrand48();
    const long after = static_cast<long>(std::time(nullptr));
    // Two launches in the same second draw the same values: the seed is the second itself.
    bool matched = false;
    // The launch may cross into a new second, so each one in the span is tried. With before at 100
    // and after at 101, the seeds 100 and 101 are both used, and one of them must give the drawn
    // value.
    for (long seconds = before; seconds <= after; ++seconds) {
        srand48(seconds);
        matched = matched || lrand48() == drawn;
    }
    EXPECT_TRUE(matched);
}

// ---- The ad switch from the ad-setting server ----------------------------------------------

class SpellApplicationAdSettingTest : public SpellApplicationTest {
protected:
    void SetUp() override {
        SpellApplicationTest::SetUp();
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        ASSERT_TRUE(server_.listening());
        // The 0 in this answer is what turns the ads off in the test that asks for it.
        server_.route("/ad_setting_json", {"200 OK", R"({"version": 3, "sl_84of": 0})"});
    }
    void TearDown() override {
        // Shut down first, before the ad switch and the address are put back. Those two live in
        // shared objects that outlast the test, so the next one would otherwise inherit them.
        qe::HttpClient::shared().shutdown();
        KvAdManager::sharedManager()->setShowAd(true);
        KvAdSetting::sharedSetting()->setBaseUrl("");
        SpellApplicationTest::TearDown();
    }
    // Runs frames until `line` is logged or a deadline passes.
    bool framesUntilLogged(const std::string& line) {
        // The steady clock is not moved by changes to the system time. The 20 seconds are a limit
        // for a failing run, not a wait: the loop ends as soon as the line appears.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!h().log().contains(line) && std::chrono::steady_clock::now() < deadline) {
            h().step();
            // The answer comes over a real socket, so real time has to pass between frames;
            // stepping alone would just spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Looked up again so that a line logged by the last step still counts.
        return h().log().contains(line);
    }
    // A classic result page put on stage over the menu, as the end of a game does.
    void showResultPage() {
        // Cleared so that the ad lines found later come from this page and not from the launch.
        h().log().clear();
        qe::Director::shared().pushScene(SpellScorePage::scene({"tea"}, "n. 茶", 3, SPELL_BTN_ORANGE2, 3));
        h().advance(0.5);
    }

    // A member, so it is listening before SetUp runs and is destroyed after TearDown has shut the
    // client down.
    qe::LoopbackHttpServer server_;
};

TEST_F(SpellApplicationAdSettingTest, TheLaunchAsksTheServerOnceAndTheNextResultPageFollowsItsAnswer) {
    // The server's address is known only at run time, so it is handed over as a build setting
    // before the launch.
    KvBuildSettings::shared().set(KvBuildSetting::AdSettingUrl, server_.url(""));
    launch();
    EXPECT_TRUE(h().log().contains("req_url:" + server_.url("") + "/ad_setting_json"));
    // The result page has to come after the answer; shown earlier, it would still follow the old
    // switch.
    ASSERT_TRUE(framesUntilLogged("## RESPONSE: HIDE AD ##"));
    EXPECT_FALSE(KvAdManager::sharedManager()->isAdOn());
    showResultPage();
    EXPECT_TRUE(h().log().contains("---AD MANAGER: not show ads---"));
    EXPECT_FALSE(h().log().contains("---AD MANAGER: start show ads ----"));
    h().advance(5);
    // Counted after the result page and five more seconds, so a request repeated by either would
    // make it 2.
    EXPECT_EQ(server_.requestsSeen(), 1) << "one request a launch";
}

TEST_F(SpellApplicationAdSettingTest, WithoutTheSettingNothingIsSentAndResultPagesShowBanners) {
    launch();
    EXPECT_TRUE(
        h().log().contains("no ad-setting server is configured (QUORBLE_AD_SETTING_URL); no request"));
    EXPECT_FALSE(h().log().contains("req_url:"));
    // Checked along with the log, since a request could be waiting without having been logged.
    EXPECT_EQ(qe::HttpClient::shared().pendingCount(), 0u);
    h().advance(1);
    showResultPage();
    EXPECT_TRUE(h().log().contains("---AD MANAGER: start show ads ----"));
    // The server listens throughout but its address was never configured, so a count of zero is
    // expected even after the result page.
    EXPECT_EQ(server_.requestsSeen(), 0);
}

}  // namespace
