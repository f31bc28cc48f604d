// The timed result page's buttons: back to the menu, replay of the same mode, the mode's
// leaderboard, and a share button that does nothing where sharing is unavailable.
#include "timed/SpellTimedScorePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TimedStage.h"
#include "ads/KvAdManager.h"
#include "core/Director.h"
#include "data/SpellHighScore.h"
#include "devtools/NodeInspector.h"
#include "host/KvBuildSettings.h"
#include "platform/RecordingHostServices.h"
#include "plugin/RecordingAdsPlugin.h"
#include "ui/Label.h"
#include "util/SpellPageStyle.h"

namespace {

class SpellTimedScorePageTest : public TimedStage {
protected:
    // The result of a game of `type` that scored `score`, over a stand-in for the menu.
    void showResult(SPELL_GAME_TYPE type, int score) {
        useStandardWords();
        h().runScene(menu_ = qe::Scene::create());
        qe::Director::shared().pushScene(SpellTimedScorePage::scene(type, score, SPELL_BTN_ORANGE2));
        h().step(0);
        ASSERT_NE(result(), nullptr);
    }
    SpellTimedScorePage* result() { return h().find<SpellTimedScorePage>("class=SpellTimedScorePage"); }
    bool tapButton(const char* name) {
        return h().tapNode(std::string("picture=c/score/score_") + name + "_orange2.png");
    }
    qe::Scene* menu_ = nullptr;
};

struct ModeCase {
    SPELL_GAME_TYPE type;
    const char* boardTitle;
    int replayTicks;
};

class TimedResultOfMode : public SpellTimedScorePageTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(TimedResultOfMode, LeaderboardOfTheModeAndReplayOfTheSameMode) {
    const ModeCase& c = GetParam();
    showResult(c.type, 12);
    ASSERT_TRUE(tapButton("lb"));
    h().advance(0.5);
    // The board of the mode, on the desktop's own leaderboard page.
    EXPECT_NE(h().find(std::string("text=") + c.boardTitle), nullptr);
    EXPECT_EQ(played(kBtnSound), 0);
    h().key("back");
    h().advance(0.5);
    ASSERT_NE(result(), nullptr);

    h().audio().clear();
    ASSERT_TRUE(tapButton("replay"));
    EXPECT_EQ(played(kBtnSound), 1);
    h().advance(SpellTimedScorePage::kReplayFadeSeconds + 0.05);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->gameType, c.type);
    EXPECT_EQ(page()->countdown.totalTicks, c.replayTicks);
    EXPECT_EQ(page()->score, 0);
    EXPECT_EQ(result(), nullptr);
    // Replaced: the new game lies directly over the menu.
    EXPECT_EQ(qe::Director::shared().sceneCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Types, TimedResultOfMode,
                         ::testing::Values(ModeCase{SPELL_GAME_TIMED, "90 Seconds", 4500},
                                           ModeCase{SPELL_GAME_TIMED_180, "180 Seconds", 9000}),
                         [](const auto& p) { return "Type" + std::to_string(p.param.type); });

TEST_F(SpellTimedScorePageTest, EnterReplaysAndEscapeGoesBack) {
    showResult(SPELL_GAME_TIMED_180, 3);
    h().key("enter");
    h().advance(SpellTimedScorePage::kReplayFadeSeconds + 0.05);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->gameType, SPELL_GAME_TIMED_180);

    qe::Director::shared().replaceScene(SpellTimedScorePage::scene(SPELL_GAME_TIMED, 3, SPELL_BTN_ORANGE2));
    h().step(0);
    ASSERT_NE(result(), nullptr);
    h().key("back");
    EXPECT_EQ(h().runningScene(), menu_);
}

// A recording ad plug-in stands in for the one configured network.
class TimedResultBanner : public SpellTimedScorePageTest {
protected:
    void SetUp() override {
        SpellTimedScorePageTest::SetUp();
        h().providePlugin<qe::RecordingAdsPlugin>("AdsGDT");
        auto& settings = KvBuildSettings::shared();
        settings.clear();
        settings.set(KvBuildSetting::GdtAppId, "1234567890");
        settings.set(KvBuildSetting::GdtBannerId, "9876543210123456");
        settings.set(KvBuildSetting::AdNetworks, "AdsGDT");
        KvAdManager::sharedManager()->init();
    }
    void TearDown() override {
        KvBuildSettings::shared().clear();
        KvAdManager::sharedManager()->init();
        SpellTimedScorePageTest::TearDown();
    }
    // The plug-in's show and hide calls so far.
    std::vector<std::string> banner() {
        std::vector<std::string> out;
        for (const std::string& call : h().pluginCalls("AdsGDT")) {
            if (call.rfind("showAds", 0) == 0 || call.rfind("hideAds", 0) == 0)
                out.push_back(call.substr(0, 7));
        }
        return out;
    }
};

TEST_F(TimedResultBanner, ShowsFromTheFadeOfTheGameToTheFadeOfTheReplay) {
    useStandardWords();
    startWithBoard();
    page()->countdown.remainTicks = 1;
    h().step(SpellTimedPage::kTickSeconds);
    h().advance(SpellTimedPage::kTimeUpHoldSeconds + 0.05);
    // The result page has entered the stage at the start of the fade.
    EXPECT_EQ(banner(), std::vector<std::string>{"showAds"});
    h().advance(SpellTimedPage::kResultFadeSeconds);
    ASSERT_NE(result(), nullptr);
    ASSERT_TRUE(tapButton("replay"));
    EXPECT_EQ(banner(), (std::vector<std::string>{"showAds", "hideAds"}));
}

TEST_F(TimedResultBanner, HiddenWhenBackLeavesThePage) {
    showResult(SPELL_GAME_TIMED, 3);
    ASSERT_TRUE(tapButton("main"));
    EXPECT_EQ(banner(), (std::vector<std::string>{"showAds", "hideAds"}));
}

TEST_F(SpellTimedScorePageTest, BackPopsToTheMenu) {
    showResult(SPELL_GAME_TIMED, 3);
    ASSERT_TRUE(tapButton("main"));
    EXPECT_EQ(h().runningScene(), menu_);
    EXPECT_EQ(played(kBtnSound), 1);
}

// The desktop shares through the clipboard what happened in the game: the mode, the score,
// a new best when the store took it as one, and the link when one is set.
struct ShareCase {
    const char* name;
    int best;  // the stored best before the game
    int score;
    const char* link;
    std::vector<std::string> hostCalls;
};

class TimedResultShare : public SpellTimedScorePageTest, public ::testing::WithParamInterface<ShareCase> {
protected:
    void TearDown() override {
        KvBuildSettings::shared().clear();
        SpellTimedScorePageTest::TearDown();
    }
};

TEST_P(TimedResultShare, SharesWhatHappenedInTheGame) {
    const ShareCase& c = GetParam();
    KvBuildSettings::shared().set(KvBuildSetting::ResultShareLink, c.link);
    SpellHighScore::sharedHighScore()->setHighScore(SPELL_GAME_TIMED, c.best);
    SpellHighScore::sharedHighScore()->setHighScore(SPELL_GAME_TIMED, c.score);  // as the game page does
    showResult(SPELL_GAME_TIMED, c.score);
    ASSERT_TRUE(tapButton("share"));
    EXPECT_EQ(h().host().calls(), c.hostCalls);
    EXPECT_EQ(played(kBtnSound), 0);
    EXPECT_NE(result(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Links, TimedResultShare,
    ::testing::Values(
        ShareCase{"BelowTheBest",
                  10,
                  3,
                  "https://example.org/q",
                  {"copyToClipboard I scored 3 points in Quorble (90 Seconds). https://example.org/q"}},
        ShareCase{
            "NewBest",
            10,
            98,
            "https://example.org/q",
            {"copyToClipboard New best! I scored 98 points in Quorble (90 Seconds). https://example.org/q"}},
        ShareCase{"EqualToTheBestIsNoNewBest",
                  12,
                  12,
                  "",
                  {"copyToClipboard I scored 12 points in Quorble (90 Seconds)."}},
        ShareCase{
            "NoLinkSet", 0, 3, "", {"copyToClipboard New best! I scored 3 points in Quorble (90 Seconds)."}}),
    [](const auto& p) { return std::string(p.param.name); });

// Under the buttons: the mode's best, or "New best!" when this game set it.
struct BestCase {
    const char* name;
    int best;  // stored before the game
    int score;
    const char* shown;
    bool red;
};

class TimedResultBest : public SpellTimedScorePageTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(TimedResultBest, ShowsTheBestOrANewBestUnderTheButtons) {
    const BestCase& c = GetParam();
    SpellHighScore::sharedHighScore()->setHighScore(SPELL_GAME_TIMED_180, c.best);
    SpellHighScore::sharedHighScore()->setHighScore(SPELL_GAME_TIMED_180, c.score);  // as the game page does
    showResult(SPELL_GAME_TIMED_180, c.score);
    auto* line = h().find<qe::Label>(std::string("text=") + c.shown);
    ASSERT_NE(line, nullptr) << c.shown;
    EXPECT_EQ(line->color(), c.red ? kSpellLastSecondsRed : kSpellGreyDark);
    const qe::Rect buttons =
        qe::NodeInspector::worldBounds(*h().find("picture=c/score/score_main_orange2.png"));
    EXPECT_LT(qe::NodeInspector::worldBounds(*line).maxY(), buttons.minY());
    EXPECT_GT(qe::NodeInspector::worldBounds(*line).minY(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scores, TimedResultBest,
                         ::testing::Values(BestCase{"BelowTheBest", 30, 12, "Best: 30", false},
                                           BestCase{"EqualIsNoNewBest", 12, 12, "Best: 12", false},
                                           BestCase{"NewBest", 12, 31, "New best!", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SpellTimedScorePageTest, TheScoreIsShownOnTheCard) {
    showResult(SPELL_GAME_TIMED_180, 27);
    EXPECT_NE(h().find("text=27"), nullptr);
    EXPECT_NE(h().find("picture=c/score/score_bg_orange2_en.png"), nullptr);
}

}  // namespace
