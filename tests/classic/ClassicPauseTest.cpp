// The pause of a running classic game: Space, Escape and the window losing the focus open it,
// the clock stands still behind it, and each of its three choices does what it says.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ClassicStage.h"
#include "app/SpellApplication.h"
#include "pagekit/PausedPage.h"
#include "pagekit/SpellGamePause.h"
#include "scene/Scene.h"
#include "widgets/SpellChoiceLayer.h"
#include "widgets/SpellPauseLayer.h"
#include "widgets/SpellTextButton.h"

namespace {

using classictest::ClassicStage;

// Runs a three-letter game over a bare scene standing for the menu, opens the pause by key or by
// focus change, and reads the effect from the countdown, the tiles and the running scene. The
// tests share startOverMenu(), which has to come first because it sets the menu pointer that the
// return checks compare against. Tests that change the focus also install the handler leading to
// the app. The parameterised suites take the way in, or the answer given, from a table of cases,
// so a new key or button needs only a new row.
class ClassicPause : public ClassicStage {
protected:
    // A running game over a page standing for the menu, its tiles grown in.
    void startOverMenu() {
        menu = qe::Scene::create();
        h().runScene(menu);
        director().pushScene(SpellGamePage::scene(3));
        h().step(0);
        waitForTiles();
        ASSERT_NE(game(), nullptr);
    }
    // Null both when no game page is found and when the game has no pause layer, so a test
    // expecting null after a resume also checks the countdown or the tiles to know the game is
    // still there.
    SpellPauseLayer* layer() { return game() ? game()->pause.layer() : nullptr; }
    // The window's focus reaches the game as the run loop passes it on: through the app.
    void focusThroughTheApp() {
        h().driver().setFocusHandler([this](bool gained) {
            gained ? app.applicationWillEnterForeground() : app.applicationDidEnterBackground();
        });
    }

    qe::Scene* menu = nullptr;
    SpellApplication app;
};

struct OpenCase {
    const char* name;
    std::function<void(qe::EngineHarness&)> open;
    // Left empty for the two keys, which have nothing to undo; the focus case uses it to give the
    // focus back.
    std::function<void(qe::EngineHarness&)> back;  // after the pause opened, before resuming
};

class ClassicPauseOpens : public ClassicPause, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(ClassicPauseOpens, TheClockStandsStillUntilResumed) {
    focusThroughTheApp();
    startOverMenu();
    // The clock runs at about 50 ticks a second, so a pause that failed to hold would lose some
    // 150 ticks in the three-second wait below.
    const int before = game()->countdown.remainTicks;
    ASSERT_GT(before, 0);
    GetParam().open(h());
    ASSERT_NE(layer(), nullptr);
    ASSERT_NE(layer()->choices, nullptr);
    // Calling an empty std::function throws, hence the test first. For FocusLost this returns the
    // focus, and the checks that follow then prove that regaining it does not resume the game by
    // itself.
    if (GetParam().back)
        GetParam().back(h());
    const int paused = game()->countdown.remainTicks;
    EXPECT_LE(before - paused, 1) << "at most the tick of the opening frame";
    wait(3);
    EXPECT_EQ(game()->countdown.remainTicks, paused);
    // A typed letter does not spell while paused, and the tiles take no tap.
    const std::string word = currentWord();
    h().typeKeys(word.substr(0, 1));
    tapTile(homeTile(word[0]));
    for (const SpellLetterButton* tile : game()->letterButtons)
        EXPECT_FALSE(tile->inVacancy);
    // Space again does not pause twice: it resumes.
    h().key("space");
    // Half a second outlasts the fade of the cover and leaves time for some ticks, which is why
    // the count read next must already be below the paused one.
    wait(0.5);
    EXPECT_EQ(layer(), nullptr);
    EXPECT_FALSE(game()->pause.isPaused());
    const int resumed = game()->countdown.remainTicks;
    EXPECT_LT(resumed, paused) << "the clock runs once the cover has faded";
    wait(1);
    EXPECT_NEAR(game()->countdown.remainTicks, resumed - 50, 1);
    h().typeKeys(word.substr(0, 1));
    wait(0.4);
    // Any tile in a vacancy will do, as the word may hold its first letter twice and either tile
    // could answer the key.
    bool placed = false;
    for (const SpellLetterButton* tile : game()->letterButtons)
        placed = placed || tile->inVacancy;
    EXPECT_TRUE(placed) << "letters spell again";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClassicPauseOpens,
    ::testing::Values(OpenCase{"Space", [](qe::EngineHarness& h) { h.key("space"); }, {}},
                      OpenCase{"Escape", [](qe::EngineHarness& h) { h.key("back"); }, {}},
                      OpenCase{"FocusLost", [](qe::EngineHarness& h) { h.focus(false); },
                               [](qe::EngineHarness& h) { h.focus(true); }}),
    [](const auto& p) { return std::string(p.param.name); });

// Stops a tile between its home and the first vacancy, then checks that the interrupted move is
// finished after the pause and neither dropped nor jumped ahead.
TEST_F(ClassicPause, ATileMovingUnderThePauseStopsAndArrivesAfterIt) {
    startOverMenu();
    SpellLetterButton* tile = homeTile(currentWord()[0]);
    ASSERT_NE(tile, nullptr);
    const qe::Vec2 home = tile->position();
    tapTile(tile);
    // Shorter than the move, so the tile has left home but not arrived; a longer wait here would
    // leave nothing in motion to freeze.
    wait(0.1);
    h().key("space");
    ASSERT_NE(layer(), nullptr);
    const qe::Vec2 midway = tile->position();
    EXPECT_NE(midway, home) << "the tile is on its way";
    expectPageStandsStill(h(), 3);
    EXPECT_EQ(tile->position(), midway);
    h().key("space");
    wait(0.5);
    ASSERT_EQ(layer(), nullptr);
    expectPageMovesAgain(h(), 0.5);
    EXPECT_TRUE(tile->inVacancy);
    EXPECT_EQ(tile->position(), game()->slotPos[0]) << "the move ends where it was going";
}

TEST_F(ClassicPause, NothingPausesBeforeTheGameOrAfterItsTime) {
    focusThroughTheApp();
    startOverMenu();
    // One tick is left, and 0.1 s is about five ticks, so time-up comes without waiting out a
    // whole countdown.
    game()->countdown.remainTicks = 1;
    wait(0.1);
    ASSERT_NE(game()->timeUpLayer, nullptr);
    h().key("space");
    h().focus(false);
    h().focus(true);
    EXPECT_EQ(layer(), nullptr);
    // Escape without a game to pause still goes back.
    h().key("back");
    // With no pause to open, the same key that pauses a running game leaves it, and the pushed
    // game page gives way to the menu below.
    wait(0.1);
    EXPECT_EQ(director().runningScene(), menu);
}

// Each choice by its key or its button, in both languages.
struct ChoiceCase {
    const char* name;
    qe::Language language;
    std::string answer;  // a key name, "type:<letter>" or "tap:<button text>"
    // What must hold two seconds after the answer; it selects the branch of the switch in the
    // test.
    enum { Resume, Restart, Menu } result;
};

class ClassicPauseChoices : public ClassicPause, public ::testing::WithParamInterface<ChoiceCase> {
protected:
    // The language has to be set when the harness is made, since the button texts the cases tap
    // depend on it.
    qe::EngineHarness::Options harnessOptions() const override { return {.language = GetParam().language}; }
};

TEST_P(ClassicPauseChoices, DoWhatTheySay) {
    const ChoiceCase& c = GetParam();
    startOverMenu();
    // A mark on this very game: 7 survives a resume, while a restarted game shows 0.
    game()->score = 7;
    h().key("space");
    ASSERT_NE(layer(), nullptr);
    ASSERT_EQ(layer()->choices->buttons().size(), 3u);
    const int paused = game()->countdown.remainTicks;
    // A prefix at position 0 picks the kind of answer: "type:r" types "r", "tap:Menu (Esc)" taps
    // the node "text=Menu (Esc)", and anything else, such as "enter", is pressed as a named key.
    if (c.answer.rfind("type:", 0) == 0)
        h().typeKeys(c.answer.substr(5));
    else if (c.answer.rfind("tap:", 0) == 0)
        ASSERT_TRUE(h().tapNode("text=" + c.answer.substr(4)));
    else
        h().key(c.answer);
    wait(2);
    switch (c.result) {
        case ChoiceCase::Resume:
            ASSERT_NE(game(), nullptr);
            EXPECT_EQ(game()->score, 7);
            EXPECT_FALSE(game()->pause.isPaused());
            EXPECT_LT(game()->countdown.remainTicks, paused);
            break;
        case ChoiceCase::Restart:
            ASSERT_NE(game(), nullptr);
            EXPECT_EQ(game()->score, 0) << "a new game";
            EXPECT_FALSE(game()->pause.isPaused());
            // One pop must reach the menu; had the restart pushed its game over the old one, the
            // old game would appear instead.
            director().popScene();  // the new game stands over the same menu
            h().step(0);
            EXPECT_EQ(director().runningScene(), menu);
            break;
        case ChoiceCase::Menu:
            EXPECT_EQ(director().runningScene(), menu);
            break;
    }
}

// The part after "tap:" must match the button's text exactly, full-width brackets included. Case
// names become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, ClassicPauseChoices,
    ::testing::Values(
        ChoiceCase{"SpaceResumes", qe::Language::English, "space", ChoiceCase::Resume},
        ChoiceCase{"EnterResumes", qe::Language::English, "enter", ChoiceCase::Resume},
        ChoiceCase{"ResumeButton", qe::Language::English, "tap:Resume (Space)", ChoiceCase::Resume},
        ChoiceCase{"RRestarts", qe::Language::English, "type:r", ChoiceCase::Restart},
        ChoiceCase{"RestartButton", qe::Language::English, "tap:Restart (R)", ChoiceCase::Restart},
        ChoiceCase{"EscapeGoesToTheMenu", qe::Language::English, "back", ChoiceCase::Menu},
        ChoiceCase{"MGoesToTheMenu", qe::Language::English, "type:M", ChoiceCase::Menu},
        ChoiceCase{"MenuButton", qe::Language::English, "tap:Menu (Esc)", ChoiceCase::Menu},
        ChoiceCase{"ChineseResumeButton", qe::Language::Chinese, "tap:继续（空格）", ChoiceCase::Resume},
        ChoiceCase{"ChineseRestartButton", qe::Language::Chinese, "tap:重新开始（R）", ChoiceCase::Restart},
        ChoiceCase{"ChineseMenuButton", qe::Language::Chinese, "tap:回到菜单（Esc）", ChoiceCase::Menu}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
