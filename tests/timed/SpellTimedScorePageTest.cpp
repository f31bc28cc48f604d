// The timed result page's buttons: back to the menu, replay of the same mode, the mode's
// leaderboard, and a share button that does nothing where sharing is unavailable.
#include "timed/SpellTimedScorePage.h"

#include <gtest/gtest.h>

#include <string>

#include "TimedStage.h"
#include "core/Director.h"
#include "platform/RecordingHostServices.h"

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
    const char* leaderboard;
    int replayTicks;
};

class ResultOfMode : public SpellTimedScorePageTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ResultOfMode, LeaderboardOfTheModeAndReplayOfTheSameMode) {
    const ModeCase& c = GetParam();
    showResult(c.type, 12);
    ASSERT_TRUE(tapButton("lb"));
    EXPECT_TRUE(h().log().contains(std::string("leaderboard toggled: ") + c.leaderboard));
    EXPECT_EQ(played(kBtnSound), 0);

    ASSERT_TRUE(tapButton("replay"));
    EXPECT_EQ(played(kBtnSound), 1);
    h().advance(SpellTimedScorePage::kReplayFadeSeconds + 0.05);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->gameType, c.type);
    EXPECT_EQ(page()->totalTicks, c.replayTicks);
    EXPECT_EQ(page()->score, 0);
    EXPECT_EQ(result(), nullptr);
    // Replaced: the new game lies directly over the menu.
    EXPECT_EQ(qe::Director::shared().sceneCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Types, ResultOfMode,
                         ::testing::Values(ModeCase{SPELL_GAME_TIMED, "spell_leaderboard_timed", 4500},
                                           ModeCase{SPELL_GAME_TIMED_180, "spell_leaderboard_timed_180s",
                                                    9000}),
                         [](const auto& p) { return "Type" + std::to_string(p.param.type); });

TEST_F(SpellTimedScorePageTest, BackPopsToTheMenu) {
    showResult(SPELL_GAME_TIMED, 3);
    ASSERT_TRUE(tapButton("main"));
    EXPECT_EQ(h().runningScene(), menu_);
    EXPECT_EQ(played(kBtnSound), 1);
}

TEST_F(SpellTimedScorePageTest, ShareDoesNothingWhereSharingIsUnavailable) {
    showResult(SPELL_GAME_TIMED, 3);
    h().log().clear();
    ASSERT_TRUE(tapButton("share"));
    EXPECT_EQ(played(kBtnSound), 0);
    EXPECT_EQ(h().log().lines(), std::vector<std::string>{});
    EXPECT_TRUE(h().host().calls().empty());
    EXPECT_EQ(h().runningScene()->children().front(), result());
}

TEST_F(SpellTimedScorePageTest, TheScoreIsShownOnTheCard) {
    showResult(SPELL_GAME_TIMED_180, 27);
    EXPECT_NE(h().find("text=27"), nullptr);
    EXPECT_NE(h().find("picture=c/score/score_bg_orange2_en.png"), nullptr);
}

}  // namespace
