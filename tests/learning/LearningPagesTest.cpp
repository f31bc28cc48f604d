// The learning loop played on the harness: a missed classic word in the word book with its
// meaning, a review moving words up and back, a listen-and-spell game from the menu to its
// result page, and the progress page's charts drawn from the stored scores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classic/SpellGamePage.h"
#include "data/SpellHighScore.h"
#include "front/SpellMenuPage.h"
#include "learning/LearningStage.h"
#include "learning/SpellDictationPage.h"
#include "learning/SpellProgressPage.h"
#include "learning/SpellReviewPage.h"
#include "learning/SpellWordBookPage.h"
#include "pagekit/SpellAddToBook.h"
#include "platform/Settings.h"
#include "scene/Scene.h"
#include "testmode/SpellTestScorePage.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "widgets/SpellLetterButton.h"
#include "widgets/SpellScoreChart.h"

namespace {

// Plays the learning pages as a user would and checks what reaches the screen and the shared word
// book. The fixture writes a four-word list and runs a bare scene as the menu, so a page that
// closes leaves that scene running. Tests push a page, find it by class, drive it with keys, taps
// and advanced time, then compare its labels with the stored entries. The clock stands at noon of
// kToday, so due days are exact numbers. The dictation test uses a fixture of its own, because it
// starts from the real menu page.
class LearningPagesTest : public LearningStage {
protected:
    void SetUp() override {
        LearningStage::SetUp();
        // The first test tells the missed word's meaning by a choice between "tea" and "oak", so
        // its game must ask a word of grade 0 from this list.
        useWords({{"tea", 0, "tiː", "n. 茶；茶叶"},
                  {"oak", 0, "əʊk", "n. 橡树"},
                  {"right", 1, "raɪt", "a. 正确的"},
                  {"write", 1, "raɪt", "v. 写"}});
        menu_ = qe::Scene::create();
        h().runScene(menu_);
    }
    // Pushes `page` over the stand-in menu and lets it enter.
    void push(qe::Scene* page) {
        // A failed ASSERT leaves only this helper and the calling test runs on, which is why tests
        // look the page up and check the pointer themselves.
        ASSERT_NE(page, nullptr);
        director().pushScene(page);
        h().step(0);
        h().step(0);
    }
    qe::Scene* menu_ = nullptr;
};

TEST_F(LearningPagesTest, AMissedClassicWordIsInTheWordBookWithItsMeaning) {
    push(SpellGamePage::scene(3));
    auto* game = h().find<SpellGamePage>("class=SpellGamePage");
    ASSERT_NE(game, nullptr);
    // The first word must be on the page before it can be read. Its text is copied below, since
    // the page may have moved on once the countdown ends.
    h().advance(1.0);
    ASSERT_NE(game->curWord, nullptr);
    const std::string missed = game->curWord->word;
    // The wait must outlast one countdown but not a second one: another missed word would add a
    // row and break the check for a single row.
    h().advance(7.0);  // the 6-second countdown runs out
    const auto entry = SpellWordBook::shared().find(missed);
    ASSERT_TRUE(entry) << missed << " is not in the book";
    EXPECT_EQ(entry->mode, 3);
    EXPECT_EQ(entry->timesMissed, 1);
    EXPECT_EQ(entry->firstMissed, learningtest::noonOf(kToday));

    director().popScene();
    h().step(0);
    push(SpellWordBookPage::scene());
    auto* book = h().find<SpellWordBookPage>("class=SpellWordBookPage");
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->rows().size(), 1u);
    EXPECT_TRUE(shows(missed));
    EXPECT_TRUE(shows(missed == "tea" ? "n. 茶；茶叶" : "n. 橡树")) << "the meaning beside the word";
    EXPECT_TRUE(shows(missed == "tea" ? "/tiː/" : "/əʊk/"));
    // A word missed on day 20000 is due on day 20001, so the row says 1 day and the counts below
    // give 0 due today.
    EXPECT_TRUE(shows("MISSED 1× · REVIEW IN 1 DAYS"));
    EXPECT_EQ(book->countsLabel->string(), "1 WORDS · 0 DUE TODAY · 0 LEARNED");
}

TEST_F(LearningPagesTest, RemovingAWordCanBeUndoneWhileThePageIsOpen) {
    // The two days set the order and the counts: "tea", missed yesterday, is due today, while
    // "oak", missed today, is due tomorrow and stands on top as the latest miss.
    ASSERT_TRUE(SpellWordBook::shared().addMissed("tea", 3, learningtest::noonOf(kToday - 1)));
    ASSERT_TRUE(SpellWordBook::shared().addMissed("oak", 8, learningtest::noonOf(kToday)));
    push(SpellWordBookPage::scene());
    auto* book = h().find<SpellWordBookPage>("class=SpellWordBookPage");
    ASSERT_EQ(book->rows().size(), 2u);
    EXPECT_EQ(book->rows().front().word, "oak") << "the last missed first";
    EXPECT_FALSE(book->undoButton->isVisible());

    // The selector names no row, so the tap relies on the first match being the top row, "oak".
    ASSERT_TRUE(h().tapNode("picture=c/learn/learn_remove.png"));  // oak's
    h().step(0);
    EXPECT_FALSE(SpellWordBook::shared().find("oak"));
    EXPECT_FALSE(shows("oak"));
    EXPECT_TRUE(book->undoButton->isVisible());
    // With "oak" gone, "tea" is left, and it is due today: 1 word, 1 due.
    EXPECT_EQ(book->countsLabel->string(), "1 WORDS · 1 DUE TODAY · 0 LEARNED");

    h().key("backspace");  // the undo
    h().step(0);
    const auto back = SpellWordBook::shared().find("oak");
    ASSERT_TRUE(back);
    // Mode 8 differs from the 3 of "tea", so this shows that the undo brings back the entry's own
    // data and not just its word.
    EXPECT_EQ(back->mode, 8);
    EXPECT_TRUE(shows("oak"));
    EXPECT_FALSE(book->undoButton->isVisible());
    h().key("back");
    h().step(0);
    EXPECT_EQ(director().runningScene(), static_cast<qe::Node*>(menu_));
}

// Two words due today: the first spelled right, the second left to run out of time.
TEST_F(LearningPagesTest, AReviewMovesARightWordUpAndAMissedOneBack) {
    // Both words are missed yesterday, which makes them due on kToday and puts them in today's
    // session.
    ASSERT_TRUE(SpellWordBook::shared().addMissed("oak", 3, learningtest::noonOf(kToday - 1)));
    ASSERT_TRUE(SpellWordBook::shared().addMissed("tea", 3, learningtest::noonOf(kToday - 1)));
    push(SpellReviewPage::scene());
    auto* review = h().find<SpellReviewPage>("class=SpellReviewPage");
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->session().total(), 2);
    ASSERT_NE(review->curWord, nullptr);
    EXPECT_STREQ(review->curWord->word, "oak");
    EXPECT_EQ(review->meaningLabel->string(), "n. 橡树");
    // The tiles hold the word's own letters, in another order.
    std::string tiles;
    // Hidden tiles are skipped, so the text holds just the letters on offer, in tile order. It
    // must have three letters and not already read "oak".
    for (SpellLetterButton* tile : review->letterButtons)
        if (tile->isVisible())
            tiles += tile->letter;
    EXPECT_NE(tiles, "oak");
    EXPECT_EQ(std::string(tiles).size(), 3u);

    h().typeKeys("oak");
    h().key("enter");
    h().advance(1.0);  // the "+1" flight
    // A right answer takes "oak" up to 2 with its next review on day 20002. The miss below leaves
    // "tea" at 1, due on day 20001.
    EXPECT_EQ(SpellWordBook::shared().find("oak")->place, (SpellReviewSchedule::Place{2, kToday + 2, false}));
    ASSERT_NE(review->curWord, nullptr);
    EXPECT_STREQ(review->curWord->word, "tea");

    // The wait covers a word's full time plus a small margin. It must end while the missed word is
    // still on show, because the label is read next.
    h().advance(SpellTestPage::kTicksPerWord * SpellTestPage::kTickInterval + 0.1);
    EXPECT_EQ(SpellWordBook::shared().find("tea")->place, (SpellReviewSchedule::Place{1, kToday + 1, false}));
    EXPECT_EQ(review->wordLabel->string(), "tea") << "the missed word is shown";
    h().advance(SpellReviewPage::kMissedSeconds + 0.1);
    EXPECT_EQ(review->meaningLabel->string(), "REVIEW DONE: 1 OF 2 RIGHT");
    // Both words now have review days after kToday, so nothing is left due.
    EXPECT_EQ(SpellWordBook::shared().counts(kToday).due, 0);
    h().advance(SpellReviewPage::kDoneSeconds + 0.1);
    EXPECT_EQ(director().runningScene(), static_cast<qe::Node*>(menu_));
}

TEST_F(LearningPagesTest, ProgressChartsShowTheStoredScores) {
    // Three games yesterday and one today give the two days in a row that the summary reports at
    // the end.
    for (int score : {2, 5, 3})
        ASSERT_TRUE(
            SpellWordBook::shared().recordGame(SPELL_GAME_FOUR, score, learningtest::noonOf(kToday - 1)));
    ASSERT_TRUE(SpellWordBook::shared().recordGame(SPELL_GAME_DICTATION, 4, learningtest::noonOf(kToday)));
    push(SpellProgressPage::scene());
    auto* progress = h().find<SpellProgressPage>("class=SpellProgressPage");
    ASSERT_NE(progress, nullptr);
    const std::vector<int> modes = SpellProgressPage::chartedModes(false);
    ASSERT_EQ(progress->charts.size(), modes.size());
    // Charts and modes are matched by index, so the page must build its charts in the order of
    // chartedModes.
    for (std::size_t i = 0; i < modes.size(); ++i) {
        SCOPED_TRACE(modes[i]);
        EXPECT_EQ(progress->charts[i]->scores(), SpellWordBook::shared().lastScores(modes[i]));
    }
    SpellScoreChart* four = progress->charts[1];
    EXPECT_EQ(four->bestIndex(), 1);
    EXPECT_EQ(four->axisTop(), 5);
    // Finds the height of score 0 from two points. Scores 2 and 5 lie 3 units apart, so two thirds
    // of that gap is 2 units, and taking it from the first point gives the origin. Score 3 must
    // then stand at 3/5 of the height of score 5.
    const float origin = four->pointAt(0).y - (four->pointAt(1).y - four->pointAt(0).y) * 2 / 3;
    EXPECT_NEAR(four->pointAt(2).y - origin, (four->pointAt(1).y - origin) * 3 / 5, 0.01f) << "y by score";
    EXPECT_TRUE(shows("3 GAMES · BEST 5 · LAST 3"));
    EXPECT_EQ(progress->summaryLabel->string(), "DAYS IN A ROW: 2\nWORD BOOK: 0 WORDS · 0 DUE · 0 LEARNED");
}

class DictationFromTheMenuTest : public LearningStage {};

// The menu's key starts the game; the word is spoken; the other spelling of the same sound
// scores; the next word's time runs out and the result page of mode 11 follows.
TEST_F(DictationFromTheMenuTest, AGameFromTheMenuToItsResultPage) {
    // The list holds nothing but two words of one sound, so whichever is asked, the other is a
    // correct answer of different spelling.
    useWords({{"right", 1, "raɪt", "a. 正确的"}, {"write", 1, "raɪt", "v. 写"}});
    // Clears the stored best, so that the 1 read at the end can come only from this game.
    qe::Settings::shared().setInt("SPELL_KEY_HIGHSCORE_DICTATION", 0);
    h().runScene(SpellMenuPage::scene());
    // Drops the calls recorded while the menu opened, so that spoken() starts empty for the game.
    h().audio().clear();
    h().typeKeys("d");
    h().advance(1.0);
    auto* game = h().find<SpellDictationPage>("class=SpellDictationPage");
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->curWord, nullptr);
    // A copy is needed, because curWord changes when the next word is asked.
    const std::string asked = game->curWord->word;
    EXPECT_EQ(game->spellings(), (std::vector<std::string>{"right", "write"}));
    EXPECT_EQ(game->meaningLabel->string(), "LISTEN AND SPELL")
        << "the meaning is not shown before the answer";
    ASSERT_TRUE(h().advanceUntil([&] { return !spoken().empty(); }, 5));
    EXPECT_EQ(spoken(), std::vector<std::string>{asked}) << "the word is spoken when asked";

    h().typeKeys("5");  // a digit says it again
    h().step(0);
    // The recorder keeps all calls since it was cleared, so a repeat shows as a second entry of
    // the same word.
    EXPECT_EQ(spoken(), (std::vector<std::string>{asked, asked}));

    const std::string other = asked == "right" ? "write" : "right";
    h().typeKeys(other);
    h().key("enter");
    h().step(0);
    // The meaning must be that of the word asked, not of the one typed: for "right" asked and
    // "write" typed it is 正确的.
    EXPECT_NE(game->meaningLabel->string().find(asked == "right" ? "正确的" : "写"), std::string::npos)
        << "the meaning shows after the answer";
    h().advance(1.0);
    EXPECT_EQ(game->score, 1);

    // Adds up the second word's time, the time-up display and a second for the change to the
    // result page.
    h().advance(SpellTestPage::kTicksPerWord * SpellTestPage::kTickInterval + SpellTestPage::kTimeUpSeconds +
                1.0);
    auto* result = h().find<SpellTestScorePage>("class=SpellTestScorePage");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->gameType, SPELL_GAME_DICTATION);
    EXPECT_EQ(SpellHighScore::sharedHighScore()->getHighScore(SPELL_GAME_DICTATION), 1);
    EXPECT_EQ(SpellWordBook::shared().lastScores(SPELL_GAME_DICTATION), std::vector<int>{1});
    EXPECT_TRUE(SpellWordBook::shared().find(result->word)) << "the missed word is in the book";
}

}  // namespace

namespace {

// The result pages' "+": each tap answers with a toast; a word already kept is not counted
// again, and a word outside the list never enters.
TEST_F(LearningPagesTest, ThePlusButtonOfAResultPageKeepsItsWord) {
    push(SpellTestScorePage::scene(SPELL_GAME_TEST_EASY, 2, SPELL_BTN_ORANGE2, "oak", "n. 橡树"));
    auto* result = h().find<SpellTestScorePage>("class=SpellTestScorePage");
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->addBookButton, nullptr);
    struct Tap {
        const char* toast;
        int timesMissed;
    };
    // Both taps expect a count of 1: the first creates the entry, and the second changes the toast
    // but not the count.
    for (const Tap& tap : {Tap{"ADDED TO THE WORD BOOK", 1}, Tap{"ALREADY IN THE WORD BOOK", 1}}) {
        SCOPED_TRACE(tap.toast);
        ASSERT_TRUE(h().tapNode(result->addBookButton));
        h().step(0);
        EXPECT_NE(h().find(std::string("text=") + tap.toast), nullptr);
        const auto entry = SpellWordBook::shared().find("oak");
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->timesMissed, tap.timesMissed);
        EXPECT_EQ(entry->mode, SPELL_GAME_TEST_EASY);
    }
    // Calls the function directly, as no page is needed to offer a word that the list does not
    // hold.
    EXPECT_EQ(spellAddToBook("zyx", SPELL_GAME_THREE), "THIS WORD CANNOT BE KEPT");
    EXPECT_FALSE(SpellWordBook::shared().find("zyx"));
}

}  // namespace
