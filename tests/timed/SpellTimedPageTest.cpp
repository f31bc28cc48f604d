// The timed game's rules played on the page: checking words, taking letters back, the
// delayed point and shake, the refill, the countdown and the end of the game.
#include "timed/SpellTimedPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TimedStage.h"
#include "data/SpellHighScore.h"
#include "pagekit/CoverAndUncover.h"
#include "scene/ColorLayer.h"
#include "scene/FadeTransition.h"
#include "timed/SpellTimedScorePage.h"
#include "widgets/SpellPauseLayer.h"
#include "widgets/SpellTouch.h"

namespace {

// Plays the game through the harness: a test picks a word list, starts the page on a known or
// drawn board, taps or types letters, moves the clock and reads the page's state. An accepted word
// frees the input and refills its tiles at once, but its point counts when a "+1" flight lands
// 0.86 s later. A refused word stays in the input until a shake of 0.4 s ends. Many of the
// advances are chosen around these two delays and the 0.02 s tick of the countdown. Time-up stores
// the best score, covers the page and, after a hold, replaces it with the result page.
class SpellTimedPageTest : public TimedStage {};

// ---- Checking a word --------------------------------------------------------------------

struct CheckCase {
    const char* name;
    std::vector<std::string> submitted;  // in order; the last one is the case
    const char* board;
    const char* label;  // right after the last check
    int score;          // once every flight has landed
    int errorSounds;
};

class TimedCheckOutcome : public SpellTimedPageTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(TimedCheckOutcome, LabelScoreAndSound) {
    const CheckCase& c = GetParam();
    useStandardWords();
    startWithBoard(c.board);
    for (const std::string& word : c.submitted) {
        submit(word);
        // The wait lets the previous word's flight land or its shake end. None follows the last
        // word, so its message is still on the label when it is read. Addresses are compared, not
        // texts, because in {"cat", "cat"} the first word would equal the last one.
        if (&word != &c.submitted.back())
            h().advance(1.0);
    }
    EXPECT_EQ(wordText(), c.label);
    EXPECT_EQ(played(kErrorSound), c.errorSounds);
    // One second outlasts both the flight and the shake, so the input and the selection must be
    // clear whether the word was accepted or refused.
    h().advance(1.0);
    EXPECT_EQ(page()->score, c.score);
    EXPECT_EQ(scoreText(), std::to_string(c.score));
    EXPECT_TRUE(page()->inputItems.empty());
    EXPECT_EQ(selection(), std::vector<bool>(14, false));
}

// The list counts before the length: "at" scores with two letters, while the unlisted "xd" is too
// short. The board holds "cat" twice, so the word can be spelled again on tiles 3 to 5 whatever
// the refill put on the first three.
INSTANTIATE_TEST_SUITE_P(
    Words, TimedCheckOutcome,
    ::testing::Values(CheckCase{"ListedWord", {"cat"}, "catcatdogbirdx", "cat", 1, 0},
                      CheckCase{"TwoLetterListedWord", {"at"}, "catcatdogbirdx", "at", 1, 0},
                      CheckCase{"SameWordTwice", {"cat", "cat"}, "catcatdogbirdx", "USED", 1, 1},
                      CheckCase{"UnlistedTwoLetters", {"xd"}, "catcatdogbirdx", "TOO SHORT", 0, 1},
                      CheckCase{"EmptyCheck", {""}, "catcatdogbirdx", "TOO SHORT", 0, 1},
                      CheckCase{"UnlistedThreeLetters", {"cad"}, "catcatdogbirdx", "ERROR", 0, 1},
                      // Tiles' letters are checked in lower case and shown as they stand.
                      CheckCase{"UpperCaseTiles", {"DOG"}, "catcatDOGbirdx", "DOG", 1, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SpellTimedPageTest, AcceptedWordIsStoredInLowerCaseAndPlaysTheRightSound) {
    useStandardWords();
    startWithBoard("catcatDOGbirdx");
    submit("DOG");
    // The stored form is in lower case although the tiles and the label show "DOG", so the same
    // word on tiles of the other case compares equal.
    EXPECT_EQ(page()->usedWords, std::vector<std::string>{"dog"});
    EXPECT_EQ(played(kRightSound), 1);
    EXPECT_TRUE(h().log().contains("dog right"));
    // The button sound of each of the three tiles and of the check.
    EXPECT_EQ(played(kBtnSound), 4);
}

// ---- Taking letters back ------------------------------------------------------------------

TEST_F(SpellTimedPageTest, TappingTheSecondOfFourSelectedTilesKeepsOnlyTheFirst) {
    useStandardWords();
    startWithBoard();
    // These tiles hold a, o, b and t: the input keeps the order of the taps, not that of the
    // board.
    for (int i : {4, 7, 9, 2})
        tapTile(i);
    ASSERT_EQ(wordText(), "aobt");
    // A tap on a selected tile takes back its letter and those picked after it. Tile 7 was second,
    // so o, b and t go and a stays.
    tapTile(7);
    ASSERT_EQ(page()->inputItems.size(), 1u);
    EXPECT_EQ(page()->inputItems[0].buttonIndex, 4);
    EXPECT_EQ(wordText(), "a");
    std::vector<bool> expected(14, false);
    expected[4] = true;
    EXPECT_EQ(selection(), expected);
}

TEST_F(SpellTimedPageTest, TappingTheFirstSelectedTileTakesBackEveryLetter) {
    useStandardWords();
    startWithBoard();
    spell("bird");
    // Tile 9 holds the b, the first letter of the input, so the same rule leaves nothing, and the
    // empty input brings the prompt back.
    tapTile(9);
    EXPECT_TRUE(page()->inputItems.empty());
    EXPECT_EQ(selection(), std::vector<bool>(14, false));
    EXPECT_TRUE(page()->inputTipLabel->isVisible());
}

TEST_F(SpellTimedPageTest, DeleteTakesBackTheLastLetter) {
    useStandardWords();
    startWithBoard();
    spell("dog");
    tapDelete();
    EXPECT_EQ(wordText(), "do");
    // Tiles 7 and 8 hold o and g. Just the tile of the last letter becomes free again.
    EXPECT_FALSE(page()->letterButtons[8]->selected);
    EXPECT_TRUE(page()->letterButtons[7]->selected);
}

TEST_F(SpellTimedPageTest, DeleteOnAnEmptyListOnlyPlaysTheButtonSound) {
    useStandardWords();
    startWithBoard();
    // Emptied so that an "update word label" line written during set-up cannot be found below.
    h().log().clear();
    tapDelete();
    EXPECT_EQ(played(kBtnSound), 1);
    EXPECT_FALSE(h().log().contains("update word label"));
    EXPECT_TRUE(page()->inputItems.empty());
}

// ---- What arrives later: the point and the shake --------------------------------------------

TEST_F(SpellTimedPageTest, LettersTappedDuringTheShakeAreClearedWithIt) {
    useStandardWords();
    startWithBoard();
    submit("cad");
    ASSERT_EQ(wordText(), "ERROR");
    h().advance(0.2);
    // At 0.2 s c, a and d are still in the input behind the message, so the new letters join them
    // and the label reads "caddo".
    spell("do");
    EXPECT_EQ(wordText(), "caddo");
    // This reaches 0.39 s, where the five letters still stand, and the next advance reaches 0.41
    // s, where they are gone. The two checks together pin the end of the shake to about 0.4 s.
    h().advance(0.19);
    EXPECT_EQ(page()->inputItems.size(), 5u);
    h().advance(0.02);
    EXPECT_TRUE(page()->inputItems.empty());
    EXPECT_EQ(selection(), std::vector<bool>(14, false));
    EXPECT_EQ(wordText(), "");
    EXPECT_TRUE(page()->inputTipLabel->isVisible());
}

TEST_F(SpellTimedPageTest, TheShakeEndsWhereTheLabelStood) {
    useStandardWords();
    startWithBoard();
    // Read before any shake, since the label's position during one is not its home.
    const qe::Vec2 home = page()->wordLabel->position();
    submit("cad");
    h().advance(0.1);
    // The second refusal comes 0.1 s into the first shake, when the label can be off its place. A
    // shake that took its own starting point for home would leave the label displaced at the end.
    submit("xd");
    h().advance(0.12);
    EXPECT_NE(page()->wordLabel->position().x, home.x);
    // Now 0.72 s after the first check and 0.62 s after the second, so both shakes are over.
    h().advance(0.5);
    EXPECT_FLOAT_EQ(page()->wordLabel->position().x, home.x);
    EXPECT_FLOAT_EQ(page()->wordLabel->position().y, home.y);
}

TEST_F(SpellTimedPageTest, TwoAcceptedWordsScoreTwoOnceBothFlightsHaveLanded) {
    useStandardWords();
    startWithBoard();
    submit("cat");
    h().advance(0.3);
    submit("dog");
    // The flights land at 0.86 s and at 0.3 + 0.86 = 1.16 s. The score is therefore 0 at 0.85 s, 1
    // at 0.87 s and 2 at 1.17 s, and the label keeps showing the newer word meanwhile.
    h().advance(0.55);  // 0.85 s after the first check
    EXPECT_EQ(page()->score, 0);
    EXPECT_EQ(wordText(), "dog");
    h().advance(0.02);
    EXPECT_EQ(page()->score, 1);
    EXPECT_EQ(scoreText(), "1");
    h().advance(0.3);
    EXPECT_EQ(page()->score, 2);
    EXPECT_EQ(scoreText(), "2");
    // A flight's label must leave the page once it has landed, or one would pile up with each
    // accepted word.
    EXPECT_EQ(h().findAll("text=+1").size(), 0u);
}

TEST_F(SpellTimedPageTest, TheScoreFlightMovesFromTheWordToTheScore) {
    useStandardWords();
    startWithBoard();
    submit("cat");
    qe::Label* flight = h().find<qe::Label>("text=+1");
    ASSERT_NE(flight, nullptr);
    // The flight's position is compared with the labels' positions directly, in the same
    // coordinates, without a conversion to world points.
    EXPECT_EQ(flight->position(), page()->wordLabel->position());
    EXPECT_EQ(flight->fontName(), "fonts/Piximisa.ttf");
    EXPECT_EQ(flight->color(), (qe::Color3B{255, 84, 60}));
    const float from = page()->wordLabel->position().y;
    const float to = page()->scoreLabel->position().y;
    // The move lasts 0.8 s after a lead of 0.06 s, 0.86 s together, so 0.4 s into it the label is
    // halfway. It has not landed yet, so the pointer found above is still good.
    h().advance(0.06 + 0.4);
    EXPECT_NEAR(flight->position().y, (from + to) / 2, 1.0);
}

// ---- TimedRefill -------------------------------------------------------------------------------

TEST_F(SpellTimedPageTest, RefillCountsTheLettersThatStoodOnTheOtherTiles) {
    // The only word a refill can draw is "igloo"; two o's stand on the other tiles, and each
    // o of the word is counted against those two, so the board ends with four.
    useWords({{"lemon", 0, 0}, {"igloo"}});
    startWithBoard("lemonooxyzwvkq");
    submit("lemon");
    // Tiles 0 to 4 spelled "lemon" and take "igloo"; the other nine keep their letters. An o would
    // be left out if three other tiles showed one. Both o's of "igloo" meet a count of two,
    // because the first is not added to it, so both go in.
    EXPECT_EQ(board(), "iglooooxyzwvkq");
    EXPECT_EQ(logged("o used 2 times"), 2);
    EXPECT_TRUE(h().log().contains("existchars9:ooxyzwvkq"));
    EXPECT_TRUE(h().log().contains("try to add word:igloo"));
}

TEST_F(SpellTimedPageTest, RefillLeavesOutLettersOnThreeOtherTiles) {
    useWords({{"lemon", 0, 0}, {"igloo"}});
    startWithBoard("lemonoooxyzwvk");
    submit("lemon");
    // "igl" of each draw, the o's dropped: "igligl" gives five letters.
    EXPECT_EQ(board().substr(0, 5), "iglig");
    // The sixth letter drawn is not placed, and tiles 5 to 13 stay as they were: a refill writes
    // to the tiles of the accepted word.
    EXPECT_EQ(board().substr(5), "oooxyzwvk");
}

TEST_F(SpellTimedPageTest, WithNoFiveLetterWordTheRefillStillGivesEveryTileALetter) {
    useWords({{"cat"}});
    startWithBoard();
    submit("cat");
    const std::string letters = board();
    ASSERT_EQ(letters.size(), 14u);
    // The three new letters are drawn by chance, so the test can ask for their range but not their
    // values.
    EXPECT_TRUE(std::all_of(letters.begin(), letters.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
    // "cat" was spelled on tiles 0 to 2, so from tile 3 on the board must be unchanged.
    EXPECT_EQ(letters.substr(3), std::string(TimedStage::kBoard).substr(3));
    EXPECT_TRUE(h().log().contains("by letter frequency"));
    EXPECT_EQ(selection(), std::vector<bool>(14, false));
}

// ---- Set-up -------------------------------------------------------------------------------

struct SetUpCase {
    const char* name;
    std::vector<TimedWord> words;
    int frequencyLines;  // set-up words taken by letter frequency
};

class TimedSetUpLetters : public SpellTimedPageTest, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(TimedSetUpLetters, AGameAlwaysStartsWithFourteenLetters) {
    useWords(GetParam().words);
    start();
    const std::string letters = board();
    ASSERT_EQ(letters.size(), 14u);
    EXPECT_TRUE(std::all_of(letters.begin(), letters.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
    // Set-up wants two words of three letters and two of four, 14 letters in all, and logs one
    // line for each it has to replace. A list with just "cat" lacks both four-letter words, hence
    // 2.
    EXPECT_EQ(logged("by letter frequency"), GetParam().frequencyLines);
    // An input item refers to its tile by buttonIndex, so a tile's own index has to match its
    // place in letterButtons.
    for (std::size_t i = 0; i < page()->letterButtons.size(); ++i)
        EXPECT_EQ(page()->letterButtons[i]->index, static_cast<int>(i));
}

// In the last row the words have the right lengths but are too hard to be drawn, so it counts 4
// lines like the empty list.
INSTANTIATE_TEST_SUITE_P(WordLists, TimedSetUpLetters,
                         ::testing::Values(SetUpCase{"FullList", {{"cat"}, {"dog"}, {"bird"}, {"lamp"}}, 0},
                                           SetUpCase{"EmptyList", {}, 4},
                                           SetUpCase{"NoFourLetterWord", {{"cat"}}, 2},
                                           SetUpCase{"OnlyHardWords", {{"cat", 6}, {"bird", 7}}, 4}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SpellTimedPageTest, SetUpJoinsTheLettersOfTwoThreeAndTwoFourLetterWords) {
    useWords({{"cat"}, {"bird"}});
    start();
    // Set-up shuffles the letters, so they are sorted before the comparison: "cat" and "bird",
    // each drawn twice.
    std::string letters = board();
    std::sort(letters.begin(), letters.end());
    EXPECT_EQ(letters, "aabbccddiirrtt");
}

// ---- TimedCountdown ----------------------------------------------------------------------------

struct CountdownCase {
    int type;
    int totalTicks;
    const char* afterOneTick;
};

class TimedCountdown : public SpellTimedPageTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(TimedCountdown, LabelReadsWholeSecondsInThreeCharacters) {
    const CountdownCase& c = GetParam();
    useStandardWords();
    start(c.type);
    EXPECT_EQ(page()->countdown.totalTicks, c.totalTicks);
    EXPECT_EQ(timeText(), " ");
    // One tick leaves 4499 * 0.02 = 89.98 s, cut to 89 and padded on the left to three characters.
    // The longer game reads 179 from 179.98 s. Until this first tick the label shows a single
    // space.
    h().step(SpellTimedPage::kTickSeconds);
    EXPECT_EQ(page()->countdown.remainTicks, c.totalTicks - 1);
    EXPECT_EQ(timeText(), c.afterOneTick);
    // One tick more than is left, so the end is surely passed. That is why remainTicks below may
    // be 0 or less.
    h().advance(c.totalTicks * SpellTimedPage::kTickSeconds);
    EXPECT_EQ(timeText(), "  0");
    EXPECT_LE(page()->countdown.remainTicks, 0);
    EXPECT_FLOAT_EQ(page()->leftBar->contentSize().height, 1136);
    EXPECT_FLOAT_EQ(page()->rightBar->contentSize().height, 1136);
    // Exactly one, although the clock may have moved on past the end.
    EXPECT_EQ(played(kTimeoutSound), 1);
}

INSTANTIATE_TEST_SUITE_P(Types, TimedCountdown,
                         ::testing::Values(CountdownCase{SPELL_GAME_TIMED, 4500, " 89"},
                                           CountdownCase{SPELL_GAME_TIMED_180, 9000, "179"}),
                         [](const auto& p) { return "Type" + std::to_string(p.param.type); });

TEST_F(SpellTimedPageTest, TimeBarsGrowWithTheElapsedShareInTheThemeColour) {
    useStandardWords();
    start();
    EXPECT_EQ(page()->leftBar->color(), (qe::Color3B{255, 84, 60}));
    // Half of the 90 s, so half of 1136, or 568. A tick adds about 0.25 points, so the tolerance
    // of 1 point is worth some four ticks.
    h().advance(45.0);
    EXPECT_NEAR(page()->leftBar->contentSize().height, 568, 1.0);
    EXPECT_FLOAT_EQ(page()->leftBar->contentSize().width, 6);
}

TEST_F(SpellTimedPageTest, TheCountdownStartsWhenTheEntryFadeHasFinished) {
    useStandardWords();
    h().runScene(qe::Scene::create());
    qe::Scene* scene = SpellTimedPage::scene(SPELL_GAME_TIMED_180);
    // The page is the first child of its scene. It is taken from there because the test pushes the
    // scene itself, under a fade, instead of calling start().
    auto* game = dynamic_cast<SpellTimedPage*>(scene->children().front());
    ASSERT_NE(game, nullptr);
    qe::Director::shared().pushScene(qe::FadeTransition::create(0.36f, scene, {209, 206, 195}));
    h().advance(0.3);
    // The fade takes 0.36 s, so at 0.3 s it is still running and no tick may be scheduled.
    // Otherwise the player would lose time before the page is fully shown.
    EXPECT_FALSE(game->isScheduled(&SpellTimedPage::tick));
    ASSERT_TRUE(h().advanceUntil([&] { return game->isScheduled(&SpellTimedPage::tick); }, 1.0));
    EXPECT_EQ(game->countdown.remainTicks, 9000);
    // A second is 50 ticks; one tick either way is allowed for where the frames fall.
    h().advance(1.0);
    EXPECT_NEAR(game->countdown.remainTicks, 9000 - 50, 1);
}

TEST_F(SpellTimedPageTest, APagePushedOverTheGameAndPoppedLetsItGoOn) {
    useStandardWords();
    startWithBoard();
    submit("cat");
    h().advance(10.0);
    const std::string letters = board();
    const int left = page()->countdown.remainTicks;
    // Repeated so that a fault which builds up with each return to the page would show. The
    // remaining ticks must stay equal over a round, so no time may be lost while the page is
    // covered.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        coverAndUncover(h());
        ASSERT_NE(page(), nullptr);
        EXPECT_EQ(page()->countdown.remainTicks, left);
        EXPECT_EQ(board(), letters);
        EXPECT_EQ(scoreText(), "1");
        EXPECT_TRUE(page()->isScheduled(&SpellTimedPage::tick));
    }
    h().advance(1.0);
    // After three returns a second must still cost 50 ticks. A tick scheduled twice would take
    // about 100.
    EXPECT_NEAR(page()->countdown.remainTicks, left - 50, 1);
}

TEST_F(SpellTimedPageTest, StopTickEndsTheCountdownWithoutATimeUp) {
    useStandardWords();
    start();
    h().advance(1.0);
    // The count drops to 0 at once, yet the time-up steps must not follow: no cover, no sound, and
    // no further counting down in the second after it.
    page()->stopTick();
    EXPECT_EQ(page()->countdown.remainTicks, 0);
    h().advance(1.0);
    EXPECT_EQ(page()->countdown.remainTicks, 0);
    EXPECT_EQ(page()->timeUpLayer, nullptr);
    EXPECT_EQ(played(kTimeoutSound), 0);
}

// ---- The end of the game ------------------------------------------------------------------

TEST_F(SpellTimedPageTest, TimeUpStoresTheBestCoversThePageAndShowsTheResult) {
    useStandardWords();
    startWithBoard();
    submit("cat");
    h().advance(1.0);
    // With one tick left the next step is the time-up, so the test need not play through the 90 s.
    page()->countdown.remainTicks = 1;
    h().step(SpellTimedPage::kTickSeconds);
    // The best is stored in the time-up tick itself, before the hold and the result page.
    EXPECT_EQ(SpellHighScore::sharedHighScore()->getHighScore(SPELL_GAME_TIMED), 1);
    ASSERT_NE(page()->timeUpLayer, nullptr);
    qe::Node* tip = h().find("text=TIME UP!");
    ASSERT_NE(tip, nullptr);
    // The cover that holds the tip is a sibling of the page, not its child: both have the same
    // parent.
    EXPECT_EQ(tip->parent()->parent(), page()->parent());
    // The cover takes the touches meant for the tiles.
    tapTile(0);
    EXPECT_FALSE(page()->letterButtons[0]->selected);
    // The result page must still be absent 1.75 s after time-up and present at 2.45 s, so the
    // change falls between the two.
    h().advance(1.75);
    EXPECT_EQ(h().find("class=SpellTimedScorePage"), nullptr);
    h().advance(0.7);
    auto* result = h().find<SpellTimedScorePage>("class=SpellTimedScorePage");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->score, 1);
    EXPECT_EQ(result->foundWords, std::vector<std::string>{"cat"});
    EXPECT_EQ(result->gameType, SPELL_GAME_TIMED);
    EXPECT_EQ(result->color, SPELL_BTN_ORANGE2);
    // Replaced, not pushed: the menu lies directly below.
    EXPECT_EQ(qe::Director::shared().sceneCount(), 2u);
}

struct LatePointCase {
    const char* name;
    double checkBeforeTimeUp;  // negative: after time-up, from letters tapped before
};

class TimedLatePoint : public SpellTimedPageTest, public ::testing::WithParamInterface<LatePointCase> {};

// The best is stored at time-up with the points landed by then, while the result page takes its
// score after the hold. A point that lands in between shows there as 2, while the stored best
// stays 1.
TEST_P(TimedLatePoint, CountsOnTheResultPageButNotInTheStoredBest) {
    useStandardWords();
    startWithBoard();
    submit("cat");
    h().advance(1.0);
    ASSERT_EQ(page()->score, 1);
    const double lead = GetParam().checkBeforeTimeUp;
    page()->countdown.remainTicks = 50;  // one second left
    if (lead >= 0) {
        // For a lead of 0.5 the check comes 0.5 s before the end and its flight lands 0.36 s after
        // it. The advance after the check passes time-up by 0.01 s.
        h().advance(1.0 - lead);
        submit("dog");
        h().advance(lead + 0.01);
    } else {
        // For -0.3 the letters are picked while the tiles still take touches. Time-up comes after
        // 1 s, the check 0.3 s later, and the point lands 1.16 s after time-up, still within the
        // hold.
        spell("dog");
        h().advance(1.0 - lead);
        tapCheck();
    }
    ASSERT_NE(page()->timeUpLayer, nullptr);
    EXPECT_EQ(SpellHighScore::sharedHighScore()->getHighScore(SPELL_GAME_TIMED), 1);
    h().advance(3.0);
    auto* result = h().find<SpellTimedScorePage>("class=SpellTimedScorePage");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->score, 2);
    EXPECT_EQ(result->foundWords, (std::vector<std::string>{"cat", "dog"}));
    EXPECT_NE(h().find("text=2"), nullptr);
    // Read again after the result page has come up, because showing a score of 2 must not raise
    // the stored best either.
    EXPECT_EQ(SpellHighScore::sharedHighScore()->getHighScore(SPELL_GAME_TIMED), 1);
}

INSTANTIATE_TEST_SUITE_P(Checks, TimedLatePoint,
                         ::testing::Values(LatePointCase{"AcceptedJustBeforeTimeUp", 0.5},
                                           LatePointCase{"CheckedAfterTimeUp", -0.3}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SpellTimedPageTest, BackInTheHoldAfterTimeUpReturnsToTheMenuWithNoResultPage) {
    useStandardWords();
    startWithBoard();
    submit("cat");
    h().advance(1.0);
    page()->countdown.remainTicks = 1;
    h().step(SpellTimedPage::kTickSeconds);
    // One second into the hold, so the change to the result page is still pending when back is
    // tapped.
    h().advance(1.0);
    ASSERT_TRUE(h().tapNode("picture=c/game2/game_btn_back.png"));
    EXPECT_EQ(h().runningScene(), menu());
    // Long enough for the hold to have run out. The pending change must have died with the game,
    // or the result page would now replace the menu.
    h().advance(3.0);
    EXPECT_EQ(h().runningScene(), menu());
    EXPECT_EQ(qe::Director::shared().sceneCount(), 1u);
    EXPECT_EQ(SpellHighScore::sharedHighScore()->getHighScore(SPELL_GAME_TIMED), 1);
}

TEST_F(SpellTimedPageTest, BackDuringTheGameStoresNothing) {
    useStandardWords();
    startWithBoard();
    submit("cat");
    h().advance(1.0);
    ASSERT_TRUE(h().tapNode("picture=c/game2/game_btn_back.png"));
    EXPECT_EQ(h().runningScene(), menu());
    // The point has landed, but the best is stored at time-up, which this game did not reach.
    EXPECT_EQ(SpellHighScore::sharedHighScore()->getHighScore(SPELL_GAME_TIMED), 0);
    // Three tiles, the check and the back button.
    EXPECT_EQ(played(kBtnSound), 5);
}

TEST_F(SpellTimedPageTest, EnteringTheStageOpensTheTouchGate) {
    useStandardWords();
    // Closed by hand first, because the gate is shared by all pages and could be open already, in
    // which case the test would prove nothing.
    SpellTouch::sharedInstance()->setUsable(false);
    start();
    EXPECT_TRUE(SpellTouch::sharedInstance()->usable);
}

// ---- Desktop keys -------------------------------------------------------------------------

TEST_F(SpellTimedPageTest, TypedLettersPickTheFirstFreeTileShowingThemInEitherCase) {
    useStandardWords();
    startWithBoard();
    // Tiles 0 and 3 hold a c and tile 1 an a. The second c has to skip tile 0, which is already
    // selected, and take tile 3.
    h().typeKeys("CcA");
    std::vector<bool> expected(14, false);
    expected[0] = expected[3] = expected[1] = true;
    EXPECT_EQ(selection(), expected);
    EXPECT_EQ(wordText(), "cca");
    // No free tile shows a z, a third c or a digit: nothing changes.
    h().typeKeys("zc7");
    EXPECT_EQ(selection(), expected);
    // One sound for each letter that found a tile; the three keys without one are silent.
    EXPECT_EQ(played(kBtnSound), 3);
}

TEST_F(SpellTimedPageTest, BackspaceDeletesEnterChecksEscapePausesThenGoesBack) {
    useStandardWords();
    startWithBoard();
    h().typeKeys("dogx");
    h().key("backspace");
    EXPECT_EQ(wordText(), "dog");
    h().key("enter");
    EXPECT_EQ(page()->usedWords, std::vector<std::string>{"dog"});
    // The accepted word has emptied the input at once, so this second check finds no letters and
    // is refused as too short.
    h().key("enter");
    EXPECT_EQ(wordText(), "TOO SHORT");
    // The first back key just pauses; it takes a second one during the pause to leave for the
    // menu.
    h().key("back");
    EXPECT_TRUE(page()->pause.isPaused());
    h().key("back");
    h().advance(0.5);
    EXPECT_EQ(h().runningScene(), menu());
}

TEST_F(SpellTimedPageTest, AfterTimeUpTypingStopsButEnterStillChecks) {
    useStandardWords();
    startWithBoard();
    h().typeKeys("ca");
    page()->countdown.remainTicks = 1;
    h().step(SpellTimedPage::kTickSeconds);
    ASSERT_NE(page()->timeUpLayer, nullptr);
    // Had this t been taken, the check below would accept "cat". The empty usedWords and the
    // message for two letters show that it was not.
    h().typeKeys("t");
    EXPECT_EQ(wordText(), "ca");
    h().key("enter");
    EXPECT_EQ(page()->usedWords, std::vector<std::string>{});
    EXPECT_EQ(wordText(), "TOO SHORT");
}

// ---- The input prompt ---------------------------------------------------------------------

TEST_F(SpellTimedPageTest, ThePromptBlinksWhileTheInputIsEmpty) {
    useStandardWords();
    startWithBoard();
    qe::Label* prompt = page()->inputTipLabel;
    EXPECT_EQ(prompt->string(), "INPUT");
    h().advance(1.2);
    // The blink has made the prompt visible by 1.2 s; the exact opacity is left open, as it
    // changes all the time.
    EXPECT_GT(prompt->opacity(), 0);
    spell("c");
    EXPECT_FALSE(prompt->isVisible());
    tapDelete();
    EXPECT_TRUE(prompt->isVisible());
    // The prompt comes back fully transparent, so the blink starts from its beginning instead of
    // where it was when the prompt was hidden.
    EXPECT_EQ(prompt->opacity(), 0);
    spell("cat");
    tapCheck();
    // The input is already empty here, but the accepted word still stands on the label, so the
    // prompt stays hidden. It returns once the flight has landed at 0.86 s, before the 0.9 s
    // advanced below.
    EXPECT_FALSE(prompt->isVisible());
    h().advance(0.9);
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_TRUE(h().log().contains("start input tip label ani"));
}

}  // namespace
