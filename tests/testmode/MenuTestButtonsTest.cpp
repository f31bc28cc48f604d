// The menu's three test buttons, shown in Chinese only, start the test games.
#include <gtest/gtest.h>

#include <string>

#include "data/WordDB.h"
#include "front/MenuStage.h"
#include "scene/FadeTransition.h"
#include "testmode/SpellTestPage.h"

namespace {

// Taps the test buttons on the real menu and checks that each fades in a test page of its own
// type, and that a drag or a closed touch gate starts nothing. The language is set to Chinese
// because the buttons are shown in that language only. The cases of the first test share one menu,
// so each ends by going back to it and clearing the recorded sounds.
class MenuTestButtonsTest : public MenuStage {
protected:
    qe::EngineHarness::Options harnessOptions() const override {
        qe::EngineHarness::Options options;
        options.language = qe::Language::Chinese;
        return options;
    }
    void TearDown() override {
        WordDB::closeShared();  // the games drew from this test's copy of the list
        MenuStage::TearDown();
    }
    SpellTestPage* testPage() {
        // Null means no test page exists at the moment, which the tests use to tell that a game
        // has not come up.
        auto pages = h().findAllOf<SpellTestPage>();
        return pages.empty() ? nullptr : pages.front();
    }
};

TEST_F(MenuTestButtonsTest, EachTestButtonFadesInItsGame) {
    struct Case {
        const char* picture;
        SPELL_GAME_TYPE type;
    };
    const Case cases[] = {
        {"c/menu/menu_test_easy.png", SPELL_GAME_TEST_EASY},
        {"c/menu/menu_test_medium.png", SPELL_GAME_TEST_MEDIUM},
        {"c/menu/menu_test_hard.png", SPELL_GAME_TEST_HARD},
    };
    showMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        tapButton(c.picture);
        // Compares the whole list, so the click must be the only sound since the last clear.
        EXPECT_EQ(h().audio().calls(), std::vector<std::string>{"playEffect c/music/spl_key_1.wav"});
        EXPECT_TRUE(qe::Director::shared().isInTransition());
        h().advance(0.17);
        EXPECT_EQ(testPage(), nullptr);  // the menu is still fading out
        // At 0.17 + 0.2 = 0.37 s the game page is there, with its first word already drawn.
        h().advance(0.2);
        SpellTestPage* page = testPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->gameType, c.type);
        EXPECT_TRUE(SpellTouch::sharedInstance()->usable);
        EXPECT_NE(page->curWord, nullptr);
        // Two scenes: the game lies over the menu and has not replaced it.
        EXPECT_EQ(qe::Director::shared().sceneCount(), 2u);
        h().key("back");  // the pause, then its menu choice
        h().key("back");
        h().advance(0.5);
        // An assertion that stops the test, since the next case can only tap its button with the
        // menu on top.
        ASSERT_EQ(qe::Director::shared().runningScene()->children().front(), menu());
        h().audio().clear();
    }
}

TEST_F(MenuTestButtonsTest, ADragOrAClosedGateStartsNoTestAndLogsNothing) {
    showMenu();
    qe::Node* button = h().find("picture=c/menu/menu_test_hard.png");
    ASSERT_NE(button, nullptr);
    bringIntoView(button);
    const qe::Vec2 at = qe::NodeInspector::worldCentre(*button);
    // Cleared after the button was brought into view, so the check for "moved:" below covers only
    // the drag and the tap.
    h().log().clear();
    h().drag(at, at + qe::Vec2(0, 3), 0.05f);
    // The gate is closed only now, so the drag was tried with it open and the tap is tried with it
    // closed. One look at the end covers both.
    SpellTouch::sharedInstance()->setUsable(false);
    h().tapNode("picture=c/menu/menu_test_easy.png");
    h().advance(0.5);
    EXPECT_EQ(testPage(), nullptr);
    EXPECT_FALSE(h().log().contains("moved:"));
    EXPECT_TRUE(h().audio().calls().empty());
}

}  // namespace
