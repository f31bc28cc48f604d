// The timed page's pause: the game clock stands still behind it, the tiles take no letters,
// and the restart choice deals a new game of the same mode over the same menu.
#include <gtest/gtest.h>

#include "TimedStage.h"
#include "data/SPELL_GAME_TYPE.h"
#include "pagekit/PausedPage.h"
#include "widgets/SpellPauseLayer.h"

namespace {

class TimedPause : public TimedStage {};

TEST_F(TimedPause, SpaceFreezesTheClockAndRestartDealsANewGame) {
    useStandardWords();
    startWithBoard();
    h().advance(1.0);
    h().key("space");
    ASSERT_TRUE(page()->pause.isPaused());
    const int left = page()->countdown.remainTicks;
    const std::string word = wordText();
    h().typeKeys("cat");
    h().key("enter");  // resumes: no word is checked
    h().advance(0.5);
    EXPECT_EQ(wordText(), word);
    EXPECT_EQ(page()->score, 0);
    h().key("space");
    h().advance(3.0);
    const int paused = page()->countdown.remainTicks;
    EXPECT_LE(left - paused, 20) << "only the fade of the first resume ran";
    h().advance(2.0);
    EXPECT_EQ(page()->countdown.remainTicks, paused);
    h().typeKeys("r");
    h().advance(2.0);
    ASSERT_NE(page(), nullptr);
    EXPECT_FALSE(page()->pause.isPaused());
    EXPECT_EQ(page()->gameType, SPELL_GAME_TIMED);
    EXPECT_GT(page()->countdown.remainTicks, paused) << "a new game with a full clock";
    qe::Director::shared().popScene();
    h().step(0);
    EXPECT_EQ(qe::Director::shared().runningScene(), menu());
}

TEST_F(TimedPause, ThePromptAndTheShakingButtonStandStillUntilResumed) {
    useStandardWords();
    startWithBoard();
    h().advance(1.0);  // the prompt blinks, the check button shakes
    h().key("space");
    ASSERT_TRUE(page()->pause.isPaused());
    expectPageStandsStill(h(), 5.5);  // longer than the button's rest between shakes
    h().key("space");
    h().advance(0.5);
    ASSERT_FALSE(page()->pause.isPaused());
    expectPageMovesAgain(h(), 0.5);
}

}  // namespace
