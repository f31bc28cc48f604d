// One rule for a page that cannot be built: its scene() gives null, never an empty page.
#include "pagekit/SpellPageScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "audio/RecordingAudioBackend.h"
#include "classic/SpellGamePage.h"
#include "core/Director.h"
#include "data/SPELL_GAME_TYPE.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "testing/HarnessTest.h"
#include "testmode/SpellTestPage.h"
#include "widgets/WidgetStage.h"

namespace {

// Checks how pages become scenes and how they give way to one another. A null page gives a null
// scene, both from the wrapper called directly and from two pages set up on an empty asset root.
// PageSwitchTest then lays a scene over the stage's page and compares the director's running scene
// before and after spellShowResult or spellGoBack. Each push, pop or switch is followed by a step
// or an advance of the harness before the running scene is read.
TEST(SpellPageSceneTest, WrapsAPageAndPassesNullOn) {
    EXPECT_EQ(spellPageScene(nullptr), nullptr);
}

// Pages whose set-up needs their pictures, on an asset root that has none.
class PageWithoutAssetsTest : public qe::HarnessTest {
protected:
    qe::EngineHarness::Options harnessOptions() const override {
        const std::string root = std::string(QUORBLE_TEST_OUTPUT_DIR) + "/no-assets";
        // The root itself exists and gets no files, so a picture is what the set-up fails to find.
        // A directory left by an earlier run is no error here.
        std::filesystem::create_directories(root);
        qe::EngineHarness::Options options;
        options.assetRoot = root;
        return options;
    }
};

TEST_F(PageWithoutAssetsTest, AFailedSetUpGivesNoPage) {
    struct Case {
        const char* name;
        std::function<qe::Scene*()> scene;
    };
    const Case cases[] = {
        {"test game", [] { return SpellTestPage::scene(SPELL_GAME_TEST_EASY); }},
        {"classic game of two letters", [] { return SpellGamePage::scene(2); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.scene(), nullptr) << c.name;
}

// A game page over the menu (the stage's page), switching to its result or going back.
class PageSwitchTest : public WidgetStage {
protected:
    void SetUp() override {
        WidgetStage::SetUp();
        game = qe::Scene::create();
        qe::Director::shared().pushScene(game);
        h().step(0);
    }
    qe::Scene* running() const { return qe::Director::shared().runningScene(); }
    qe::Scene* game = nullptr;
};

TEST_F(PageSwitchTest, AResultTakesTheGamesPlaceThroughTheResultFade) {
    qe::Scene* result = qe::Scene::create();
    spellShowResult(result, "Game");
    // The fade ends between 0.5 s and 0.5 + 0.2 = 0.7 s, so the result must not be the running
    // scene at the first look and must be at the second.
    h().advance(0.5);
    EXPECT_NE(running(), result);
    h().advance(0.2);
    EXPECT_EQ(running(), result);
    // Popping the result must uncover the menu. Had the result been pushed over the game instead
    // of replacing it, the game would be running here.
    qe::Director::shared().popScene();
    h().step(0);
    EXPECT_EQ(running(), page());
}

TEST_F(PageSwitchTest, AResultThatCannotBeBuiltShowsTheMenuWithALogLine) {
    spellShowResult(nullptr, "Game");
    h().step(0);
    EXPECT_EQ(running(), page());
    EXPECT_TRUE(h().log().contains("Game: the result page could not be built; back to the menu"));
}

TEST_F(PageSwitchTest, BackClicksAndShowsThePageBelow) {
    spellGoBack();
    h().step(0);
    EXPECT_EQ(running(), page());
    const auto& calls = h().audio().calls();
    // Exactly one click: a missing sound and a doubled one both fail.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "playEffect c/music/spl_key_1.wav"), 1);
}

}  // namespace
