// The test page's pause: the clock of the word stands still behind it, Enter and typed
// letters answer the pause and not the question, and the menu choice leaves the game.
#include <gtest/gtest.h>

#include "TestModeStage.h"
#include "data/SPELL_GAME_TYPE.h"
#include "pagekit/PausedPage.h"
#include "widgets/SpellPauseLayer.h"

namespace {

class TestModePause : public TestModeStage {};

TEST_F(TestModePause, EscapeFreezesTheWordsClockAndTheMenuChoiceLeaves) {
    useWords({{"cat", 4}, {"dog", 4}});
    SpellTestPage* page = start(SPELL_GAME_TEST_MEDIUM);
    h().advance(1.0);
    h().key("back");
    ASSERT_TRUE(page->pause.isPaused());
    EXPECT_FALSE(menuOnTop()) << "Escape in a running game pauses it";
    const int left = page->countdown.remainTicks;
    h().typeKeys(asked(page));
    h().advance(3.0);
    EXPECT_EQ(page->countdown.remainTicks, left);
    EXPECT_TRUE(page->inputText.empty()) << "letters do not spell while paused";
    h().key("enter");  // resumes; the question gets no Enter
    h().advance(1.5);
    EXPECT_FALSE(page->pause.isPaused());
    EXPECT_EQ(page->score, 0);
    EXPECT_LT(page->countdown.remainTicks, left);
    h().key("space");
    ASSERT_TRUE(page->pause.isPaused());
    h().key("back");
    h().advance(1.0);
    EXPECT_TRUE(menuOnTop());
}

TEST_F(TestModePause, TheBlinkingPromptStandsStillUntilResumed) {
    useWords({{"cat", 4}, {"dog", 4}});
    SpellTestPage* page = start(SPELL_GAME_TEST_MEDIUM);
    h().advance(1.0);
    h().key("space");
    ASSERT_TRUE(page->pause.isPaused());
    expectPageStandsStill(h(), 3);
    h().key("space");
    h().advance(0.5);
    ASSERT_FALSE(page->pause.isPaused());
    expectPageMovesAgain(h(), 0.5);
}

}  // namespace
