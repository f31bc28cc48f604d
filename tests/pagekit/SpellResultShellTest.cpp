// The result pages' shell on its own: back, replay (and a replay that cannot be built), and
// a result without a word.
#include "pagekit/SpellResultShell.h"

#include <gtest/gtest.h>

#include <string>

#include "audio/RecordingAudioBackend.h"
#include "core/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "ui/Label.h"
#include "widgets/WidgetStage.h"

namespace {

// Drives SpellResultShell with plain scenes in place of a real result page. The fixture pushes an
// empty result scene over the stage's page, and each test gives the shell a factory for the next
// game, then watches which scene is on top, what was logged and which sounds were recorded. A
// factory that returns null stands for a game that cannot be built.
constexpr const char* kBtnSound = "playEffect c/music/spl_key_1.wav";

class SpellResultShellTest : public WidgetStage {
protected:
    // The menu (the stage's page), and a result page pushed over it.
    void SetUp() override {
        // The base goes first: it puts up the stage's page that the result is pushed over.
        WidgetStage::SetUp();
        result = qe::Scene::create();
        qe::Director::shared().pushScene(result);
        h().step(0);
    }
    // Counts whole matches among the calls recorded so far. The list is not cleared in these
    // tests, so a second click anywhere in a test raises the count.
    int clicks() {
        int n = 0;
        for (const std::string& call : h().audio().calls())
            n += call == kBtnSound;
        return n;
    }
    bool onTop(const qe::Scene* scene) const { return qe::Director::shared().runningScene() == scene; }

    qe::Scene* result = nullptr;
};

TEST_F(SpellResultShellTest, BackClicksAndShowsThePageBelow) {
    SpellResultShell shell(
        SPELL_GAME_TIMED, 3, [] { return qe::Scene::create(); }, "Result");
    shell.back();
    h().step(0);
    EXPECT_TRUE(onTop(page()));
    EXPECT_EQ(clicks(), 1);
}

TEST_F(SpellResultShellTest, ReplayPutsANewGameInPlaceOfTheResultThroughTheFade) {
    qe::Scene* game = nullptr;
    int made = 0;
    // The factory captures by reference, so the test learns which scene the shell got and how
    // often it asked for one.
    SpellResultShell shell(
        SPELL_GAME_FOUR, 3,
        [&] {
            ++made;
            game = qe::Scene::create();
            return game;
        },
        "Result");
    shell.replay();
    // Read before any time passes: the new game is built at once in replay(), not when the fade
    // ends.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(clicks(), 1);
    h().advance(0.5);
    EXPECT_FALSE(onTop(game));
    h().advance(0.2);
    EXPECT_TRUE(onTop(game));
    // The game took the result's place: the menu is right below it.
    qe::Director::shared().popScene();
    h().step(0);
    EXPECT_TRUE(onTop(page()));
}

TEST_F(SpellResultShellTest, AReplayThatCannotBeBuiltGoesBackToTheMenuWithALogLine) {
    SpellResultShell shell(
        SPELL_GAME_TEST_EASY, 3, [] { return nullptr; }, "Result");
    shell.replay();
    h().step(0);
    EXPECT_TRUE(onTop(page()));
    // The 8 in the line is the number of SPELL_GAME_TEST_EASY, the mode given to the shell above.
    EXPECT_TRUE(h().log().contains("Result: a new game of mode 8 could not be built; back to the menu"));
}

TEST_F(SpellResultShellTest, AResultWithoutAWordHasNoVoiceAndStaysQuiet) {
    SpellResultShell shell(
        SPELL_GAME_TIMED, 3, [] { return nullptr; }, "Result");
    EXPECT_FALSE(shell.hasVoice());
    // The hooks run in the order of a page's life, from entering to having left, with a request
    // for the word in between. None of them may rely on a voice having been added.
    shell.entered();
    shell.entryFinished();
    shell.sayWord();
    shell.exitStarted();
    shell.exited();
    h().advance(1.0);
    // rfind with position 0 tests only the start of the call, so this rejects played effects and
    // lets other recorded calls pass.
    for (const std::string& call : h().audio().calls())
        EXPECT_EQ(call.rfind("playEffect", 0), std::string::npos) << call;
}

TEST_F(SpellResultShellTest, AVoiceAddsItsLineBelowTheRunningHeight) {
    qe::Layer* content = qe::Layer::create();
    result->addChild(content);
    SpellResultShell shell(
        SPELL_GAME_FOUR, 3, [] { return nullptr; }, "Result");
    float y = 800;
    // y goes in as the height to continue from and comes back lowered, ready for whatever is
    // placed next.
    qe::Label* line = shell.addVoice(content, "tea", 320, y);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(shell.hasVoice());
    EXPECT_EQ(line->parent(), content);
    EXPECT_LT(y, 800);
    EXPECT_LT(line->position().y, 800);
}

}  // namespace
