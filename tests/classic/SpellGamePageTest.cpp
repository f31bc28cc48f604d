/*
 * Plays the classic spelling game through the stage fixture and checks what a player would see and
 * hear: layout, countdown, word drawing, tile moves, judging, time-up and leaving. A typical test
 * starts a game, waits for the tiles to grow in, spells by tapping tiles, then moves the clock on
 * and reads the page, the recorded sounds and the log. Input before the tiles are ready, or a
 * check before a move has ended, would test the wrong moment. Slots 0 to 4 of slotPos are the
 * vacancies and those from 5 on are the tiles' homes. The expected times build on a tick of 0.02 s
 * and a tile move of 0.36 s.
 */
#include "classic/SpellGamePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ClassicStage.h"
#include "audio/RecordingAudioBackend.h"
#include "data/SpellGameLog.h"
#include "data/SpellHighScore.h"
#include "data/SpellMusic.h"
#include "platform/Settings.h"
#include "scene/ColorLayer.h"
#include "scene/Scene.h"
#include "ui/Label.h"
#include "util/SpellPageStyle.h"
#include "widgets/SpellPauseLayer.h"
#include "widgets/SpellTipLabel.h"
#include "widgets/SpellTouch.h"

namespace {

using classictest::ClassicStage;
using classictest::Row;

constexpr const char* kTapSound = "playEffect c/music/spl_key_1.wav";
constexpr const char* kRightSound = "playEffect c/music/spl_right_2.mp3";
constexpr const char* kErrorSound = "playEffect c/music/spl_error_1.wav";
constexpr const char* kTimeoutSound = "playEffect c/music/spl_timeout_3.wav";
constexpr const char* kShowSound = "playEffect c/music/spl_show_btn_2.m4a";

// Compares whole entries, so the text must match the recorded call exactly, verb and path
// included. Any other sound in the list is passed over.
int countOf(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

class ClassicGameTest : public ClassicStage {
protected:
    // The sound counts need effects switched on, and the list is cleared last so that nothing
    // recorded during set-up is counted.
    void SetUp() override {
        ClassicStage::SetUp();
        SpellMusic::sharedMusic()->setMusicEffectOn(true);
        h().audio().clear();
    }
    // A reference to the recorder's list and not a snapshot, so each call shows what has been
    // recorded since the last clear.
    const std::vector<std::string>& sounds() { return h().audio().calls(); }
    std::string scoreText() { return qe::EngineHarness::textOf(game()->scoreLabel); }
    // The tiles' letters in creation order.
    std::string tileLetters() {
        std::string out;
        for (SpellLetterButton* tile : game()->letterButtons)
            out += tile->letter[0];
        return out;
    }
};

// ---- Layout at 640 x 1136 points (s = 1) ----------------------------------------------------

struct LayoutCase {
    int letters;
    // The cell width over the 118-point tile width. Three letters share 60 % of 640 points, which
    // gives 384 / 3 = 128 a cell and a scale of 128 / 118.
    float tileScale;
    std::vector<float> vacancyX;
    // One gap and half a cell below y0 = 1036. With a cell of 128 the gap is (1036 - 384) / 5 =
    // 130.4, so the centre lies at 1036 - 130.4 - 64 = 841.6.
    float vacancyY;
    // One gap below the centres of the vacancies: 841.6 - 130.4 = 711.2.
    qe::Vec2 tip;
    // In tile order. The first row lies one cell below the tip, 711.2 - 128 = 583.2, and the
    // second 1.052 cells lower, 583.2 - 134.656 = 448.544.
    std::vector<qe::Vec2> homes;
};

// GoogleTest finds this overload by argument lookup and prints it for a failing case, where it
// would otherwise dump the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.letters << " letters";
}

class ClassicGameLayoutTest : public ClassicGameTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ClassicGameLayoutTest, PlacesVacanciesHomesAndTipFromTheTopDown) {
    const LayoutCase& c = GetParam();
    SpellGamePage* page = startGame(c.letters);
    // The checks below go through the pointer, so a page that was not built has to end the test
    // here.
    ASSERT_NE(page, nullptr);
    EXPECT_NEAR(page->tileScale, c.tileScale, 1e-4);
    for (int i = 0; i < c.letters; ++i) {
        EXPECT_NEAR(page->slotPos[i].x, c.vacancyX[i], 1e-3) << "vacancy " << i;
        EXPECT_NEAR(page->slotPos[i].y, c.vacancyY, 1e-3) << "vacancy " << i;
        // Homes start at index 5 whatever the word length, so a three-letter game uses 0 to 2 and
        // 5 to 7 and leaves 3, 4, 8 and 9 out of this check.
        EXPECT_NEAR(page->slotPos[5 + i].x, c.homes[i].x, 1e-3) << "home " << i;
        EXPECT_NEAR(page->slotPos[5 + i].y, c.homes[i].y, 1e-3) << "home " << i;
        EXPECT_NEAR(page->letterButtons[i]->position().x, c.homes[i].x, 1e-3) << "tile " << i << " at home";
    }
    EXPECT_NEAR(page->slotPos[SpellGamePage::kTipSlot].x, c.tip.x, 1e-3);
    EXPECT_NEAR(page->slotPos[SpellGamePage::kTipSlot].y, c.tip.y, 1e-3);
    // The row spans 60, 80 or 90 % of the width, centred.
    const float cell = 118 * c.tileScale;
    // From the left edge of the first cell to the right edge of the last. For three letters that
    // is 448 - 192 + 128 = 384, or 0.6 of 640.
    const float span = c.vacancyX.back() - c.vacancyX.front() + cell;
    EXPECT_NEAR(span / 640, c.letters == 3 ? 0.6 : c.letters == 4 ? 0.8 : 0.9, 1e-4);
}

// Back button 100 points high: y0 = 1136 - 100. Cells c = 640 r / L; gap g = (y0 - 3c) / 5.
INSTANTIATE_TEST_SUITE_P(
    At640, ClassicGameLayoutTest,
    ::testing::Values(LayoutCase{3,
                                 128.f / 118,
                                 {192, 320, 448},
                                 841.6f,
                                 {320, 711.2f},
                                 {{256, 583.2f}, {384, 583.2f}, {320, 448.544f}}},
                      LayoutCase{4,
                                 128.f / 118,
                                 {128, 256, 384, 512},
                                 841.6f,
                                 {320, 711.2f},
                                 {{256, 583.2f}, {384, 583.2f}, {256, 448.544f}, {384, 448.544f}}},
                      // Five letters: tile 3 goes to the right of the second row and tile 4 to its left.
                      LayoutCase{5,
                                 115.2f / 118,
                                 {89.6f, 204.8f, 320, 435.2f, 550.4f},
                                 840.32f,
                                 {320, 702.24f},
                                 {{204.8f, 587.04f},
                                  {320, 587.04f},
                                  {435.2f, 587.04f},
                                  {377.6f, 465.8496f},
                                  {262.4f, 465.8496f}}}),
    [](const auto& param) { return std::to_string(param.param.letters) + "Letters"; });

TEST_F(ClassicGameTest, HeaderHasNaturalSizesAtScaleOne) {
    SpellGamePage* page = startGame(4);
    auto* back = h().find("picture=c/game2/game_btn_back.png");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->scale(), 1);
    // The anchor point is compared in world space, which holds whatever node the button hangs on.
    // A 100-point button in the top left corner has its centre at 50 and 1136 - 50 = 1086.
    EXPECT_EQ(back->convertToWorldSpace(back->anchorPointInPoints()), qe::Vec2(50, 1086));
    EXPECT_EQ(page->scoreLabel->fontSize(), 64);
    EXPECT_EQ(page->scoreLabel->position(), qe::Vec2(320, 1086));
    EXPECT_EQ(page->scoreLabel->color(), kSpellGreyDark);
    auto* prompt = h().find<qe::Label>("text=quorble");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->fontSize(), 32);
    // Counted from the first row of homes at 583.2: one and a half cells of 128 down, then twice
    // the height of the prompt's own text, which depends on the font and is therefore measured.
    EXPECT_NEAR(prompt->position().y, 583.2 - 1.5 * 128 - 2 * prompt->contentSize().height, 1e-3);
    // One of each grid picture per letter, so four of both in a four-letter game.
    EXPECT_EQ(h().findAll("picture=c/game2/game_grid_bg_118.png").size(), 4u);
    EXPECT_EQ(h().findAll("picture=c/game2/game_grid_bg_120.png").size(), 4u);
}

TEST_F(ClassicGameTest, TimeBarsGrowFromNothingOneTickAtATime) {
    // Run directly, without a wait, so that the state before the first tick can be seen.
    h().runScene(SpellGamePage::scene(4));
    // Built and shown, the first word drawn in this very frame: no tick has run yet.
    SpellGamePage* page = game();
    EXPECT_EQ(page->leftBar->contentSize().height, 0);
    // At 0.02 s a tick, 750 ticks give a four-letter word 15 seconds.
    EXPECT_EQ(page->countdown.totalTicks, 750);
    EXPECT_EQ(page->leftBar->color(), spellBtnTheme(SPELL_BTN_ORANGE2).themeColor);
    wait(SpellGamePage::kTickInterval);
    EXPECT_EQ(page->countdown.remainTicks, 749);
    // The full height is reached after all 750 ticks, so one tick adds 1136 / 750, about 1.515
    // points.
    EXPECT_NEAR(page->leftBar->contentSize().height, 1136.0 / 750, 1e-4);
    EXPECT_EQ(page->rightBar->contentSize(), page->leftBar->contentSize());
    EXPECT_EQ(page->leftBar->contentSize().width, 6);
    // The right bar's left edge is the view width less the bar width: 640 - 6 = 634.
    EXPECT_EQ(page->rightBar->position(), qe::Vec2(634, 0));
}

// The seconds left stand beside the score, level with it, as large, in the theme's colour
// made readable; in the last five seconds the number and the bars are red and a soft tick
// sounds as each second begins, at its very tick.
TEST_F(ClassicGameTest, TheClockBesideTheScoreTurnsRedAndTicksInTheLastFiveSeconds) {
    h().runScene(SpellGamePage::scene(3));  // 300 ticks a word
    SpellGamePage* page = game();
    ASSERT_NE(page->clockLabel, nullptr);
    EXPECT_EQ(page->clockLabel->position().y, page->scoreLabel->position().y);
    EXPECT_EQ(page->clockLabel->fontSize(), page->scoreLabel->fontSize());
    EXPECT_GT(page->clockLabel->position().x, page->scoreLabel->position().x + 150);
    struct At {
        int ticks;  // run since the word started
        const char* text;
        bool red;
        int tickSounds;
    };
    const qe::Color3B theme = spellTextOnPage(spellBtnTheme(SPELL_BTN_ORANGE2).themeColor);
    // Clears what the start of the game recorded, because the ticking sounds are counted from here
    // on.
    h().audio().clear();
    int ran = 0;
    // The seconds are rounded up. After 49 ticks 251 are left, or 5.02 s, which shows as 6; after
    // 50 ticks exactly 5 s are left, so the number turns to 5, goes red and ticks for the first
    // time. After 250 ticks one second is left and five ticks have sounded.
    for (const At& at : {At{1, "6", false, 0}, At{49, "6", false, 0}, At{50, "5", true, 1},
                         At{99, "5", true, 1}, At{100, "4", true, 2}, At{250, "1", true, 5}}) {
        SCOPED_TRACE(at.ticks);
        // All rows run on the same page, so only the ticks added since the previous row are waited
        // for.
        wait((at.ticks - ran) * SpellGamePage::kTickInterval);
        ran = at.ticks;
        EXPECT_EQ(page->clockLabel->string(), at.text);
        EXPECT_EQ(page->clockLabel->color(), at.red ? kSpellLastSecondsRed : theme);
        EXPECT_EQ(page->leftBar->color(),
                  at.red ? kSpellLastSecondsRed : spellBtnTheme(SPELL_BTN_ORANGE2).themeColor);
        int ticks = 0;
        for (const std::string& call : h().audio().calls())
            ticks += call == "playEffect c/music/spl_tick.wav";
        EXPECT_EQ(ticks, at.tickSounds);
    }
}

// ---- Drawing words ----------------------------------------------------------------------

TEST_F(ClassicGameTest, DrawsAPlayableWordBelowTheCeilingAndShufflesItOntoTheTiles) {
    struct Case {
        int letters;
        std::set<std::string> pool;  // playable, of that length, grade below 2
        int budget;
    };
    for (const Case& c : {Case{3, {"tea", "oak", "sun"}, 300}, Case{4, {"bear", "lion", "frog"}, 750},
                          Case{5, {"apple", "night"}, 1500}}) {
        SCOPED_TRACE(c.letters);
        startGame(c.letters);
        const std::string word = currentWord();
        EXPECT_TRUE(c.pool.count(word)) << word;
        // The tile order is random and may differ from run to run, so both sides are sorted. Equal
        // results mean the same letters in the same numbers, including doubles such as the two p
        // of apple.
        std::string shuffled = tileLetters(), sorted = word;
        std::sort(shuffled.begin(), shuffled.end());
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(shuffled, sorted);
        EXPECT_EQ(game()->countdown.remainTicks, c.budget);
        // The word is entered when it is drawn and not when it is solved, so a fresh game already
        // holds one.
        EXPECT_EQ(game()->usedWords, std::set<std::string>{word});
    }
}

TEST_F(ClassicGameTest, TilesGrowInOneByOneWithTheShowSound) {
    startGame(4);
    const auto tiles = game()->letterButtons;
    // Tile i starts at 0.12 + 0.14 i with its sound and grows for 0.24 s.
    for (int i = 0; i < 4; ++i) {
        const double start = 0.12 + 0.14 * i;
        // Looks 5 ms before and 5 ms after the start. Before it, tile i still has no width and
        // only the i earlier tiles have sounded.
        waitUntil(start - 0.005);
        EXPECT_EQ(tiles[i]->scaleX(), 0) << i;
        EXPECT_EQ(countOf(sounds(), kShowSound), i);
        waitUntil(start + 0.005);
        EXPECT_EQ(countOf(sounds(), kShowSound), i + 1);
        EXPECT_TRUE(h().log().contains("i:" + std::to_string(i) + " time:"));
    }
    // The last tile starts at 0.54 s and is full size 0.24 s later, at 0.78 s.
    waitUntil(0.12 + 0.14 * 3 + 0.24);
    for (SpellLetterButton* tile : tiles)
        EXPECT_FLOAT_EQ(tile->scaleX(), 1);
}

TEST_F(ClassicGameTest, NoWordOfAGameComesTwiceWhileThePoolHasAnother) {
    startGame(4);
    std::vector<std::string> played;
    // As many rounds as there are playable four-letter words, so each has to come up exactly once.
    for (int round = 0; round < 3; ++round) {
        waitForTiles();
        played.push_back(currentWord());
        spell(currentWord());
        // A solved word is replaced 1.2 s after it was judged.
        wait(1.2);
    }
    // The words come in random order, so they are sorted before the comparison.
    std::sort(played.begin(), played.end());
    EXPECT_EQ(played, (std::vector<std::string>{"bear", "frog", "lion"}));
}

TEST_F(ClassicGameTest, OncePoolIsPlayedOutWordsComeAgainInsteadOfDrawingForever) {
    // Two words for four rounds: from the third drawing on, each candidate has been played before.
    useWords({{"tea", "tea;eat;ate;"}, {"sun", "sun;"}});
    startGame(3);
    for (int round = 0; round < 4; ++round) {
        waitForTiles();
        spell(currentWord());
        wait(1.2);
    }
    EXPECT_EQ(game()->score, 4);
    // A set, so a word drawn again leaves it as it is, even after the repeats.
    EXPECT_EQ(game()->usedWords, (std::set<std::string>{"sun", "tea"}));
    EXPECT_TRUE(h().log().contains("has been played in this game"));
    EXPECT_FALSE(currentWord().empty());
}

TEST_F(ClassicGameTest, AnEmptyListEndsTheGameAsAtTimeUp) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
    };
    for (const Case& c :
         {Case{"no rows", {}}, Case{"none playable", {{"cat", "cat;", 0, "n. 猫", 0}, {"dog", "", 7}}}}) {
        SCOPED_TRACE(c.name);
        useWords(c.rows);
        // Both cases expect the same message, so the one logged by the first must not satisfy the
        // second.
        h().log().clear();
        startGame(3);
        EXPECT_TRUE(h().log().contains("no 3-letter word to play: the game ends as at time-up"));
        EXPECT_NE(game()->timeUpLayer, nullptr);
        wait(0.5);
        EXPECT_TRUE(h().findAllOf<SpellLetterButton>().empty()) << "no placeholder tile shows";
        // Together with the 0.5 s above this passes the 3.6 s up to the fade and the 0.6 s of the
        // fade itself, with 0.1 s to spare.
        wait(3.1 + 0.6 + 0.1);
        SpellScorePage* page = result();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->answers.empty());
        // With no answers there is no word to measure, so the length has to reach the result page
        // by itself.
        EXPECT_EQ(page->letterCount, 3) << "replay still knows the mode";
    }
}

// ---- Input --------------------------------------------------------------------------------

TEST_F(ClassicGameTest, TappedTileTakesTheLeftmostFreeVacancy) {
    startGame(3);
    waitForTiles();
    SpellGamePage* page = game();
    auto tiles = page->letterButtons;
    tapTile(tiles[2]);
    tapTile(tiles[0]);
    wait(0.1);
    // After 0.1 s the tiles are still on their way, since a move takes 0.36 s. The vacancy is
    // taken at the tap and not on arrival, otherwise two quick taps would aim at the same place.
    EXPECT_EQ(tiles[2]->vacancyIndex, 0);
    EXPECT_EQ(tiles[0]->vacancyIndex, 1);
    EXPECT_EQ(page->getCurrentVacancyPos(), 2);
    // The first-placed tile goes home and frees vacancy 0, which the next tile takes.
    tapTile(tiles[2]);
    wait(0.4);
    EXPECT_EQ(tiles[2]->position(), page->slotPos[5 + 2]);
    EXPECT_FALSE(tiles[2]->inVacancy);
    // The leftmost free place counts: vacancy 1 is still taken, yet the next tile goes to 0 and
    // not to 2.
    EXPECT_EQ(page->getCurrentVacancyPos(), 0);
    tapTile(tiles[1]);
    wait(0.4);
    EXPECT_EQ(tiles[1]->vacancyIndex, 0);
    EXPECT_EQ(tiles[1]->position(), page->slotPos[0]);
    // Three letters use vacancies 0 to 2 only.
    EXPECT_TRUE(page->vacancyFree[3] && page->vacancyFree[4]);
    // Tiles 2, 0, 2 and 1 were tapped; sending a tile home sounds like placing it.
    EXPECT_EQ(countOf(sounds(), kTapSound), 4);
}

TEST_F(ClassicGameTest, RightWordFlashesFliesItsPointAndBringsTheNextWordInTheNextColour) {
    startGame(4);
    waitForTiles();
    SpellGamePage* page = game();
    const std::string first = currentWord();
    // Three letters leave the row open, so nothing is judged until the fourth tile arrives.
    spell(first.substr(0, 3));
    const int ticksBefore = page->countdown.remainTicks;
    tapTile(homeTile(first[3]));
    wait(0.36);  // the last tile arrives: the word is judged
    EXPECT_EQ(countOf(sounds(), kRightSound), 1);
    EXPECT_EQ(page->countdown.remainTicks, 0) << "the countdown stops";
    // No ticks left is also the state at time-up, so the tick itself must have been taken off the
    // schedule as well.
    EXPECT_FALSE(page->isScheduled(&SpellGamePage::tick));
    EXPECT_LT(ticksBefore, 750);
    auto* flight = h().find<qe::Label>("text=+1");
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->color(), spellBtnTheme(SPELL_BTN_ORANGE2).themeColor);
    EXPECT_EQ(flight->fontSize(), 48);
    const double judged = now();
    // The point lands 0.86 s after the judgement. The score still reads 0 just before and 1 just
    // after, when the flying label is gone and the play is counted.
    waitUntil(judged + 0.85);
    EXPECT_EQ(scoreText(), "0");
    waitUntil(judged + 0.87);
    EXPECT_EQ(scoreText(), "1");
    EXPECT_EQ(h().find("text=+1"), nullptr);
    EXPECT_EQ(SpellGameLog::sharedLog()->getGameTimes(4), 1);
    // The next word comes at 1.2 s, checked from 0.01 s either side.
    waitUntil(judged + 1.19);
    EXPECT_EQ(currentWord(), first);
    waitUntil(judged + 1.21);
    EXPECT_NE(currentWord(), first);
    EXPECT_EQ(page->color, SPELL_BTN_RED);
    EXPECT_EQ(page->letterButtons[0]->color, SPELL_BTN_RED);
    // Within the 0.01 s since the new word at most one tick can have run.
    EXPECT_GE(page->countdown.remainTicks, 749) << "a fresh budget";
}

TEST_F(ClassicGameTest, AnyWordTheLettersSpellCounts) {
    // With a single row the word drawn is certain to be tea, so eat is accepted through its list
    // of answers and not because it was drawn.
    useWords({{"tea", "tea;eat;ate;"}});
    startGame(3);
    waitForTiles();
    spell("eat");
    EXPECT_EQ(countOf(sounds(), kRightSound), 1);
    wait(0.9);
    EXPECT_EQ(game()->score, 1);
}

TEST_F(ClassicGameTest, WrongWordShakesAndGoesHomeWhileTheCountdownRunsOn) {
    startGame(4);
    waitForTiles();
    SpellGamePage* page = game();
    spell(wrongSpelling());
    EXPECT_EQ(countOf(sounds(), kErrorSound), 1);
    const int ticksAtJudgement = page->countdown.remainTicks;
    auto* tile = page->letterButtons[0];
    const qe::Vec2 placed = tile->position();
    wait(0.04);
    // One hundredth of the view width, 6.4 points to the left of the vacancy.
    EXPECT_NEAR(tile->position().x, placed.x - 0.01 * 640, 0.5) << "halfway into the first swing";
    wait(0.37);
    for (SpellLetterButton* each : page->letterButtons) {
        EXPECT_FALSE(each->inVacancy);
        EXPECT_EQ(each->position(), page->slotPos[5 + each->homeIndex]);
        EXPECT_EQ(each->scaleX(), 1);
    }
    EXPECT_EQ(page->getCurrentVacancyPos(), 0);
    // A wrong word neither stops nor refills the countdown: 0.41 s at 0.02 s a tick is 20 whole
    // ticks.
    EXPECT_EQ(page->countdown.remainTicks, ticksAtJudgement - 20) << "0.4 s more of the same countdown";
    EXPECT_EQ(page->score, 0);
}

TEST_F(ClassicGameTest, JudgedWordTakesNoTapsSoItScoresOnce) {
    startGame(3);
    waitForTiles();
    SpellGamePage* page = game();
    const std::string word = currentWord();
    spell(word);
    // During the celebration: a placed tile tapped out and in again is no second judgement.
    SpellLetterButton* tile = page->letterButtons[0];
    tapTile(tile);
    wait(0.1);
    tapTile(tile);
    // Goes past the 0.86 s flight of the point, so a second judgement would show in the score as
    // well as in the sounds.
    wait(0.8);
    EXPECT_EQ(page->score, 1);
    EXPECT_EQ(countOf(sounds(), kRightSound), 1);
    EXPECT_TRUE(h().log().contains("tile tap while the word is judged: ignored"));
}

TEST_F(ClassicGameTest, TileSentBackWhileTravellingIsNotCountedByItsFirstMove) {
    useWords({{"tea", "tea;eat;ate;"}});
    startGame(3);
    waitForTiles();
    SpellGamePage* page = game();
    spell("te");
    SpellLetterButton* a = homeTile('a');
    tapTile(a);  // to vacancy 2
    wait(0.1);
    tapTile(a);  // home again, mid-flight
    tapTile(a);  // and back to vacancy 2
    // The first move began about 0.1 s earlier and would have ended near lastTap + 0.26, ahead of
    // the check at 0.3. The last move ends at 0.36, ahead of the check at 0.37.
    const double lastTap = now();
    // The first move would have ended 0.36 s after the first tap: no judgement then.
    waitUntil(lastTap + 0.3);
    EXPECT_EQ(countOf(sounds(), kRightSound), 0);
    EXPECT_FALSE(page->tileArrived[2]);
    waitUntil(lastTap + 0.37);
    EXPECT_EQ(countOf(sounds(), kRightSound), 1);
}

TEST_F(ClassicGameTest, LastTileArrivingAfterTheTimeRanOutIsStillJudged) {
    struct Case {
        bool right;
        bool gameGoesOn;
    };
    // The same late arrival with both outcomes: a right word brings a fresh budget, a wrong one
    // ends the game once its shake is over.
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.right ? "right" : "wrong");
        startGame(3);
        waitForTiles();
        SpellGamePage* page = game();
        const std::string spelling = c.right ? currentWord() : wrongSpelling();
        spell(spelling.substr(0, 2));
        // Three ticks are left: the last tile is placed and arrives 0.36 s later.
        wait((page->countdown.remainTicks - 3) * SpellGamePage::kTickInterval);
        tapTile(homeTile(spelling[2]));
        wait(0.2);
        // Three ticks were left and 0.2 s runs ten, so the count goes below zero. A full row whose
        // last tile is still moving holds back the time-up.
        EXPECT_LT(page->countdown.remainTicks, 0) << "the time is up but the full row waits";
        EXPECT_EQ(page->timeUpLayer, nullptr);
        wait(0.2);
        if (c.gameGoesOn) {
            wait(1.2);
            EXPECT_EQ(page->timeUpLayer, nullptr);
            // The word was judged 0.36 s after the tap and replaced 1.2 s later; this check comes
            // at 1.6 s, so about two of the 300 ticks are gone.
            EXPECT_GT(page->countdown.remainTicks, 290) << "a fresh budget";
            EXPECT_EQ(page->score, 1);
        } else {
            wait(0.45);  // the shake, then the next tick ends the game
            EXPECT_NE(page->timeUpLayer, nullptr);
        }
    }
}

TEST_F(ClassicGameTest, SixRightWordsStepThroughTheColours) {
    std::vector<Row> rows;
    // Seven words for six rounds, because a further one is drawn after the sixth. None has to come
    // again.
    for (const char* w : {"tea", "oak", "sun", "owl", "pig", "hen", "elk"})
        rows.push_back({w, std::string(w) + ";"});
    useWords(rows);
    startGame(3);
    std::vector<int> colours{game()->color};
    for (int round = 0; round < 6; ++round) {
        waitForTiles();
        spell(currentWord());
        wait(1.2);
        colours.push_back(game()->color);
    }
    // The colour goes up by one with each solved word and wraps from 12 to 0.
    EXPECT_EQ(colours, (std::vector<int>{9, 10, 11, 12, 0, 1, 2}));
}

TEST_F(ClassicGameTest, KeyboardTypesLettersAndTakesTheLastTileBack) {
    useWords({{"bear", "bear;bare;"}});
    startGame(4);
    waitForTiles();
    SpellGamePage* page = game();
    h().typeKeys("Bxa");  // either case; x shows on no tile
    wait(0.4);
    // The letters are kept in lower case whatever was typed. The length is given, so just the two
    // filled places are read.
    EXPECT_EQ(std::string(page->inputLetters, 2), "ba");
    EXPECT_EQ(page->getCurrentVacancyPos(), 2);
    h().typeKeys("e");
    // Sent while the e is still moving: the tile placed last is the one taken back, arrived or
    // not.
    h().key("backspace");  // the e goes home again, b and a stay
    wait(0.4);
    EXPECT_EQ(page->getCurrentVacancyPos(), 2);
    EXPECT_FALSE(homeTile('e')->inVacancy);
    h().key("backspace");
    wait(0.4);
    EXPECT_EQ(page->getCurrentVacancyPos(), 1) << "then the a";
    h().typeKeys("are");
    wait(0.4);
    // The word has been judged, but its point is still flying, so the score has not changed yet.
    EXPECT_EQ(page->score, 0);
    EXPECT_EQ(countOf(sounds(), kRightSound), 1) << "b-a-r-e is right";
}

// ---- Time-up and leaving ------------------------------------------------------------------

TEST_F(ClassicGameTest, TimeUpOffersTheScoreCoversTheTilesAndShowsTheResultAfter3_6s) {
    // Starts the stored best at 0, so that the single point earned here is a new best.
    qe::Settings::shared().setInt("SPELL_KEY_HIGHSCORE3", 0);
    startGame(3);
    waitForTiles();
    spell(currentWord());
    wait(1.2 + 0.1);  // next word
    SpellGamePage* page = game();
    const std::string missed = currentWord();
    // A copy taken now, because it is compared with the result page after the game page has given
    // way.
    const auto answers = page->curWord->answers;
    h().audio().clear();
    // Stops one tick short, which shows that the game ends at zero and not before it.
    wait((page->countdown.remainTicks - 1) * SpellGamePage::kTickInterval);
    EXPECT_EQ(page->countdown.remainTicks, 1);
    EXPECT_EQ(page->timeUpLayer, nullptr);
    wait(SpellGamePage::kTickInterval);
    EXPECT_EQ(page->countdown.remainTicks, 0);
    ASSERT_NE(page->timeUpLayer, nullptr);
    const double up = now();
    // The score is offered as the best at the moment of time-up, before the result page exists.
    EXPECT_EQ(SpellHighScore::sharedHighScore()->getHighScore(SPELL_GAME_THREE), 1);
    EXPECT_EQ(countOf(sounds(), kTimeoutSound), 1);
    auto* tip = h().find<SpellTipLabel>("class=SpellTipLabel");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->parent(), director().runningScene()) << "on the page container";
    EXPECT_EQ(tip->position(), page->slotPos[SpellGamePage::kTipSlot]);
    // A tap on a tile reaches the cover only.
    testing::internal::CaptureStdout();
    tapTile(page->letterButtons[0]);
    // The covering layer reports touches on standard output, so that is where the tap shows up;
    // reading the text also ends the capture.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("pause layer touch:"), std::string::npos);
    // The tiles fly below the page within 0.72 s.
    waitUntil(up + 0.75);
    for (SpellLetterButton* tile : page->letterButtons)
        EXPECT_LT(tile->position().y, 0);
    waitUntil(up + 3.05);
    EXPECT_EQ(h().find("class=SpellTipLabel"), nullptr) << "the tip is gone after 3.0 s";
    waitUntil(up + 3.59);
    EXPECT_FALSE(director().isInTransition());
    waitUntil(up + 3.61);
    EXPECT_TRUE(director().isInTransition()) << "the fade to the result starts at 3.6 s";
    // The fade begun at 3.6 s takes 0.6 s, so the result stands alone from 4.2 s on.
    waitUntil(up + 4.25);
    SpellScorePage* score = result();
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->answers, answers);
    EXPECT_EQ(score->answers.front(), missed);
    EXPECT_EQ(score->score, 1);
    // One solved word moved the colour from orange2 to red, and the result page takes over the
    // colour of the game.
    EXPECT_EQ(score->color, SPELL_BTN_RED);
}

TEST_F(ClassicGameTest, BackLeavesAtOnceAndStoresNoBest) {
    // Both rounds share the high score and the play log, so the second finds the play counted in
    // the first.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key, then the pause's menu choice" : "button");
        qe::Scene* below = qe::Scene::create();
        show(below);
        director().pushScene(SpellGamePage::scene(3));
        wait(0.1);
        waitForTiles();
        spell(currentWord());
        wait(1.3);
        h().audio().clear();
        // The first press opens the pause and the second chooses the menu, with one tap sound for
        // the two.
        if (byKey) {
            h().key("back");
            h().key("back");
            wait(0.5);
        } else {
            h().tapNode("picture=c/game2/game_btn_back.png");
        }
        h().step();
        EXPECT_EQ(director().runningScene(), static_cast<qe::Node*>(below));
        EXPECT_EQ(countOf(sounds(), kTapSound), 1);
        // A point was scored before leaving, yet the best stays 0: the score is offered at time-up
        // and not on leaving.
        EXPECT_EQ(SpellHighScore::sharedHighScore()->getHighScore(SPELL_GAME_THREE), 0);
        // Each round solves one word, and its play was counted when the point landed, hence 1 and
        // then 2.
        EXPECT_EQ(SpellGameLog::sharedLog()->getGameTimes(3), byKey ? 2 : 1)
            << "play counts already added stay";
    }
}

TEST_F(ClassicGameTest, EnteringOpensTheTouchGate) {
    // The gate belongs to a shared object and outlasts a page, so a new game has to open it
    // whatever state it was left in.
    SpellTouch::sharedInstance()->setUsable(false);
    startGame(4);
    EXPECT_TRUE(SpellTouch::sharedInstance()->usable);
}

TEST_F(ClassicGameTest, OnlyClassicLengthsBuildAPage) {
    // Lengths 2 and 6 lie just outside the playable 3 to 5. The factory then gives a null scene
    // and a log line.
    for (int letters : {0, 2, 6}) {
        EXPECT_EQ(SpellGamePage::scene(letters), nullptr) << letters;
        EXPECT_TRUE(h().log().contains("words of " + std::to_string(letters) + " letters cannot be played"));
    }
}

}  // namespace
