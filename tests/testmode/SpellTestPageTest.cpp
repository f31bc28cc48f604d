// The test game played on the harness with the shipped word list: bands, checks, the
// countdown, the end of the game and the keys.
#include "testmode/SpellTestPage.h"

#include <set>
#include <string>

#include "data/DataTestSupport.h"
#include "data/SpellHighScore.h"
#include "data/WordDB.h"
#include "pagekit/CoverAndUncover.h"
#include "scene/ColorLayer.h"
#include "testmode/TestModeStage.h"
#include "ui/Label.h"
#include "util/SpellMeaningLines.h"
#include "widgets/SpellLetterButton.h"
#include "widgets/SpellPauseLayer.h"

namespace {

// Plays the test game through the harness by keys and taps, then reads the page's fields, the
// recorded sounds, the log and the director to see what came of it. An answer starts a check: a
// right one flies for 0.86 s and then brings the point and the next word, a wrong one shakes for
// 0.4 s and leaves the word standing. Each word has a countdown of 750 ticks of 0.02 s; when it
// runs out the game ends, and 1.8 s later the result page begins to take its place.
class SpellTestPageTest : public TestModeStage {
protected:
    // Whether the shipped list has a row of `word` with a grade strictly between the bounds.
    static bool inBand(const std::string& word, int lower, int upper) {
        // Both bounds are exclusive, as in the tests' tables: 3 and 5 accept grade 4 alone. The
        // count comes back as text, hence the comparison with "0" below.
        const std::string query = "select count(*) from wordlist where word = '" + word + "' and hard > " +
                                  std::to_string(lower) + " and hard < " + std::to_string(upper);
        return datatest::one(WordDB::sharedDB()->path(), query) != "0";
    }
    // Leaves the running game by its back key and starts a new one of `type`.
    SpellTestPage* restart(int type) {
        // Only a game page is left here. A test that may still have a result page on top leaves
        // that one itself before calling this.
        if (testPage())
            h().key("back");
        return start(type);
    }
};

TEST_F(SpellTestPageTest, EachTypeAsksOnlyTheGradesOfItsBand) {
    struct Case {
        int type;
        int lower, upper;  // exclusive
    };
    // 11 is no test type: it draws from the hard band.
    const Case cases[] = {{8, 0, 3}, {9, 3, 5}, {10, 5, 10}, {11, 5, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SpellTestPage* page = restart(c.type);
        std::set<std::string> asked;
        for (int i = 0; i < 30; ++i) {
            const std::string word = TestModeStage::asked(page);
            ASSERT_FALSE(word.empty());
            EXPECT_TRUE(inBand(word, c.lower, c.upper)) << word;
            // insert() reports false in second when the word was already in the set, which is how
            // a repeat shows.
            EXPECT_TRUE(asked.insert(word).second) << word << " asked twice";
            answer(word);
            // 0.9 s outlasts the flight of 0.86 s, so the point is counted and the next word asked
            // before the loop goes on.
            h().advance(0.9);
        }
        EXPECT_EQ(page->score, 30);
        // Every word asked is remembered, and so is the one asked now.
        EXPECT_EQ(page->usedWords.size(), asked.size() + 1);
        for (const std::string& word : asked)
            EXPECT_TRUE(page->usedWords.count(word)) << word;
    }
}

TEST_F(SpellTestPageTest, TheDrawnWordIsRightAndOtherTextsAreErrors) {
    struct Case {
        const char* name;
        std::string (*typed)(const std::string& word);
        bool right;
    };
    // Each entry derives the typed text from the word drawn, which is not known beforehand.
    // "another word" is the word reversed plus a q: one letter longer, so it differs even from a
    // word that reads the same backwards ("level" gives "levelq").
    const Case cases[] = {
        {"the word", [](const std::string& w) { return w; }, true},
        {"typed in capitals",
         [](const std::string& w) {
             // The shift below fits the letters a to z only: 'c' - 'a' + 'A' is 'C'.
             std::string up = w;
             for (char& ch : up)
                 ch = static_cast<char>(ch - 'a' + 'A');
             return up;
         },
         true},  // the keys tap the lower-case tiles
        {"one letter more", [](const std::string& w) { return w + "a"; }, false},
        {"one letter less", [](const std::string& w) { return w.substr(0, w.size() - 1); }, false},
        {"nothing typed", [](const std::string&) { return std::string(); }, false},
        {"another word", [](const std::string& w) { return std::string(w.rbegin(), w.rend()) + "q"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpellTestPage* page = restart(9);
        const std::string word = asked(page);
        const std::string meaning = page->curWord->cndesc;
        EXPECT_EQ(page->meaningLabel->string(), spellMeaningByParts(meaning));
        // Drops the sounds of leaving the last game, so the counts below belong to this answer
        // alone.
        clearSounds();
        const double checkedAt = h().now();
        answer(c.typed(word));
        EXPECT_TRUE(page->checking);
        EXPECT_FALSE(page->inputTipLabel->isVisible());
        if (c.right) {
            EXPECT_EQ(played(kRightVoice), 1);
            EXPECT_EQ(played(kErrorVoice), 0);
            EXPECT_EQ(page->wordLabel->string(), word);
            // Brackets the landing at 0.86 s. Until then the score and the asked word stay as they
            // were, although the right voice has already played.
            h().advanceTo(checkedAt + 0.85);
            EXPECT_EQ(page->score, 0);
            EXPECT_EQ(asked(page), word);
            h().advanceTo(checkedAt + 0.87);
            EXPECT_EQ(page->score, 1);
            EXPECT_EQ(page->scoreLabel->string(), "1");
            EXPECT_NE(asked(page), word);
            EXPECT_EQ(page->meaningLabel->string(), spellMeaningByParts(page->curWord->cndesc));
            EXPECT_GE(page->countdown.remainTicks, SpellTestPage::kTicksPerWord - 1);  // a fresh countdown
        } else {
            EXPECT_EQ(played(kErrorVoice), 1);
            EXPECT_EQ(played(kRightVoice), 0);
            EXPECT_EQ(page->wordLabel->string(), "ERROR");
            // Brackets the end of the shake at 0.4 s, when the input is emptied and the tip comes
            // back.
            h().advanceTo(checkedAt + 0.39);
            EXPECT_TRUE(page->checking);
            h().advanceTo(checkedAt + 0.41);
            EXPECT_FALSE(page->checking);
            EXPECT_EQ(page->inputText, "");
            EXPECT_EQ(page->wordLabel->string(), "");
            EXPECT_TRUE(page->inputTipLabel->isVisible());
            EXPECT_EQ(asked(page), word);  // the same word, its countdown still running
            // The countdown is not stopped by a wrong answer: 0.41 s at 0.02 s a tick is 20 whole
            // ticks gone, give or take one.
            EXPECT_NEAR(page->countdown.remainTicks, SpellTestPage::kTicksPerWord - 20, 1);
            EXPECT_EQ(page->score, 0);
        }
        // Neither path plays a button sound for the check itself.
        EXPECT_EQ(played(kBtnVoice), static_cast<int>(c.typed(word).size()));
    }
}

TEST_F(SpellTestPageTest, AWordShowingTheSameMeaningIsRightToo) {
    struct Case {
        int type;
        const char* typed;
        bool right;
    };
    // The question shows the meaning of fright (easy) or hooray (medium), the only words of
    // their bands: horror has the same first sense, hurrah and hurray are spellings of hooray,
    // scare means something near only.
    const Case cases[] = {{8, "horror", true}, {8, "scare", false}, {8, "hurrah", false},
                          {9, "hurrah", true}, {9, "hurray", true}, {9, "horror", false}};
    for (bool table : {true, false}) {
        SCOPED_TRACE(table ? "the list's table of same meanings" : "a list copied before that table");
        // Grade 5 lies outside both bands used here, so fright is the one easy word and hooray the
        // one medium word, and the question is known in advance. hurray has no row in the list and
        // appears in the table of same meanings only.
        useWords({{"fright", 2}, {"horror", 5}, {"scare", 5}, {"hooray", 4}, {"hurrah", 5}});
        if (table) {
            datatest::sql(h().writableDir() + WordDB::kFileName,
                          std::string(datatest::kSameMeaningTable) +
                              "insert into same_meaning values ('fright', 'horror'), ('horror', 'fright'),"
                              " ('hooray', 'hurrah'), ('hurrah', 'hooray'), ('hooray', 'hurray');");
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            SpellTestPage* page = restart(c.type);
            const std::string word = asked(page);
            clearSounds();
            answer(c.typed);
            // Without the table no other word counts as right, so every case turns into an error;
            // the game must still run on such a list.
            const bool right = c.right && table;
            EXPECT_EQ(played(kRightVoice), right ? 1 : 0);
            EXPECT_EQ(played(kErrorVoice), right ? 0 : 1);
            EXPECT_EQ(page->wordLabel->string(), right ? c.typed : "ERROR");
            h().advance(0.9);
            EXPECT_EQ(page->score, right ? 1 : 0);
        }
    }
}

TEST_F(SpellTestPageTest, ACheckWhileTheFlightOrTheShakeRunsIsIgnoredSilently) {
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "during the flight" : "during the shake");
        SpellTestPage* page = restart(8);
        const std::string word = asked(page);
        const double checkedAt = h().now();
        answer(right ? word : "zq");
        // 0.2 s lies inside both the shake (0.4 s) and the flight (0.86 s).
        h().advanceTo(checkedAt + 0.2);
        clearSounds();
        h().key("enter");
        h().key("enter");
        // No sound at all, not even the button click, may answer the ignored key.
        EXPECT_TRUE(h().audio().calls().empty());
        EXPECT_TRUE(page->checking);
        // Long enough for both to end. A score of 1 shows that the extra presses were neither
        // counted nor kept for later.
        h().advanceTo(checkedAt + 2);
        EXPECT_EQ(page->score, right ? 1 : 0);
        EXPECT_FALSE(page->checking);
    }
}

TEST_F(SpellTestPageTest, LettersTypedWhileACheckShowsAreClearedWhenItEnds) {
    struct Case {
        bool right;
        double typedAt, endsAt;
    };
    // Each time of typing lies before the end of its check: 0.2 s in a shake of 0.4 s, 0.5 s in a
    // flight of 0.86 s.
    for (const Case& c : {Case{false, 0.2, 0.4}, Case{true, 0.5, 0.86}}) {
        SCOPED_TRACE(c.right ? "flight" : "shake");
        SpellTestPage* page = restart(10);
        const std::string word = asked(page);
        const double checkedAt = h().now();
        answer(c.right ? word : "zq");
        h().advanceTo(checkedAt + c.typedAt);
        h().typeKeys("ab");
        // The letters go on after those checked; the end of the check clears them all.
        const std::string shown = (c.right ? word : "zq") + std::string("ab");
        // After a wrong "zq" the input reads "zqab": a running check does not block the tiles, it
        // only clears what they added when it ends.
        EXPECT_EQ(page->inputText, shown);
        EXPECT_EQ(page->wordLabel->string(), shown);
        h().advanceTo(checkedAt + c.endsAt + 0.01);
        EXPECT_EQ(page->inputText, "");
        EXPECT_EQ(page->wordLabel->string(), "");
        EXPECT_TRUE(page->inputTipLabel->isVisible());
        // A new word must come after the flight and must not come after the shake.
        EXPECT_EQ(asked(page) != word, c.right);
    }
}

TEST_F(SpellTestPageTest, DeleteAndBackspaceTakeTheLastLetterAndAlwaysClick) {
    SpellTestPage* page = start(9);
    h().typeKeys("ab3C");  // a digit taps nothing
    // The 3 is dropped and the capital C taps the tile of c.
    EXPECT_EQ(page->inputText, "abc");
    clearSounds();
    h().key("backspace");
    EXPECT_EQ(page->inputText, "ab");
    EXPECT_TRUE(h().tapNode("picture=c/timed/timed_btn_del.png"));
    EXPECT_TRUE(h().tapNode("picture=c/timed/timed_btn_del.png"));
    EXPECT_EQ(page->inputText, "");
    EXPECT_TRUE(page->inputTipLabel->isVisible());
    h().key("backspace");  // nothing left: only the click
    // Four clicks: the first backspace, two taps on the delete button, and the backspace on the
    // empty input.
    EXPECT_EQ(played(kBtnVoice), 4);
    EXPECT_TRUE(h().log().contains("start input tip label ani"));
    // Tapping the tiles types as the keys do.
    EXPECT_TRUE(h().type("zy"));
    EXPECT_EQ(page->inputText, "zy");
    EXPECT_EQ(page->wordLabel->string(), "zy");
    EXPECT_FALSE(page->inputTipLabel->isVisible());
}

TEST_F(SpellTestPageTest, AWordHasExactly750TicksAndItsTimeUpEndsTheGame) {
    SpellTestPage* page = start(9);
    const std::string first = asked(page);
    answer(first);
    // Answering one word first makes the measured countdown a reloaded one and gives the game a
    // point to hand on.
    ASSERT_TRUE(h().advanceUntil([&] { return asked(page) != first; }, 1));
    const double wordStart = h().now();  // the flight has landed: the next word's countdown starts
    const std::string missed = asked(page);
    const std::string meaning = page->curWord->cndesc;
    const float H = page->winSize.height;
    // 749 ticks take 14.98 s, give or take the frame the word was loaded in.
    ASSERT_TRUE(h().advanceUntil([&] { return page->countdown.remainTicks == 1; }, kWordSeconds));
    // 749 ticks of 0.02 s are 14.98 s, one tick short of kWordSeconds; the tolerance is one frame
    // at 60 frames a second.
    EXPECT_NEAR(h().now() - wordStart, kWordSeconds - 0.02, 1.0 / 60);
    EXPECT_EQ(page->timeUpLayer, nullptr);
    // The bars show the time used, not the time left: with 1 of 750 ticks remaining they stand at
    // 749/750 of the page's height.
    EXPECT_NEAR(page->leftBar->contentSize().height, H * 749 / 750, 0.01);
    clearSounds();
    // 0.03 s is room for the one tick left and little more.
    ASSERT_TRUE(h().advanceUntil([&] { return page->timeUpLayer != nullptr; }, 0.03));
    EXPECT_EQ(page->countdown.remainTicks, 0);
    const double timeUp = h().now();
    EXPECT_EQ(played(kTimeoutVoice), 1);
    EXPECT_FLOAT_EQ(page->leftBar->contentSize().height, H);
    EXPECT_FLOAT_EQ(page->rightBar->contentSize().height, H);
    EXPECT_NE(h().find("text=TIME UP!"), nullptr);
    // The best score is stored at time-up itself, before the result page exists.
    EXPECT_EQ(SpellHighScore::sharedHighScore()->getHighScore(SPELL_GAME_TEST_MEDIUM), 1);

    // The tiles are covered; the keys that tap them do nothing.
    h().typeKeys("ab");
    EXPECT_EQ(page->inputText, "");

    // Just before the wait of 1.8 s ends no result page may exist. The next stop adds the fade of
    // 0.6 s and 0.05 s to spare, when the game page must be gone as well.
    h().advanceTo(timeUp + 1.78);
    EXPECT_EQ(scorePage(), nullptr);
    h().advanceTo(timeUp + 1.8 + 0.6 + 0.05);
    SpellTestScorePage* result = scorePage();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->score, 1);
    EXPECT_EQ(result->gameType, SPELL_GAME_TEST_MEDIUM);
    EXPECT_EQ(result->color, SPELL_BTN_ORANGE2);
    // The result page gets the word that was running when the time ended, not the one answered
    // before it.
    EXPECT_EQ(std::string(result->word), missed);
    EXPECT_EQ(std::string(result->meaning), meaning);
    EXPECT_EQ(testPage(), nullptr);
    // Replaced, not pushed: the menu lies directly below the result page.
    EXPECT_EQ(qe::Director::shared().sceneCount(), 2u);
}

// A right check shortly before time-up, or one made after it with the letters typed
// before, lands during the wait: the point and a next word go to the result page, but the
// best score was offered without the point.
TEST_F(SpellTestPageTest, AFlightLandingAfterTimeUpScoresForTheResultPageOnly) {
    struct Case {
        const char* name;
        double checkFromTimeUp;
        bool lands;
    };
    // A flight takes 0.86 s and the page leaves 1.8 s after time-up. Checked at 0.9 s it lands at
    // 1.76 s, just in time; checked at 1.2 s it would land at 2.06 s, so the point is lost with
    // the page.
    const Case cases[] = {
        {"checked 0.5 s before time-up", -0.5, true},
        {"checked 0.5 s after time-up", 0.5, true},
        {"checked 0.9 s after time-up", 0.9, true},
        {"checked 1.2 s after time-up: the page has gone first", 1.2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (scorePage())
            h().key("back");
        SpellTestPage* page = restart(8);
        // The countdown starts with the page, so the moment of time-up is known in advance and the
        // cases can be placed around it.
        const double timeUp = h().now() + kWordSeconds;
        const std::string missed = asked(page);
        // The letters go in one second early because the tiles are covered from time-up on, while
        // the enter key still starts a check then.
        h().advanceTo(timeUp - 1);
        h().typeKeys(missed);
        h().advanceTo(timeUp + c.checkFromTimeUp);
        h().key("enter");
        // Later than the last flight that can land (1.76 s) and earlier than the switch (1.8 s),
        // so the old page can still be read.
        h().advanceTo(timeUp + 1.79);
        ASSERT_EQ(testPage(), page);
        EXPECT_EQ(page->score, c.lands ? 1 : 0);
        const std::string next = asked(page);
        EXPECT_EQ(next != missed, c.lands);
        h().advanceTo(timeUp + 2.5);
        SpellTestScorePage* result = scorePage();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->score, c.lands ? 1 : 0);
        // When the flight landed in time, the result page shows the word drawn after it, which the
        // player never had a chance to answer.
        EXPECT_EQ(std::string(result->word), c.lands ? next : missed);
        // Zero in each case: the best score was offered at time-up, when no point had landed yet,
        // even for the check made 0.5 s before.
        EXPECT_EQ(SpellHighScore::sharedHighScore()->getHighScore(SPELL_GAME_TEST_EASY), 0);
    }
}

TEST_F(SpellTestPageTest, BackLeavesForTheMenuAtAnyTimeBeforeTheSwitch) {
    // During play: no best score is offered.
    SpellTestPage* page = start(10);
    answer(asked(page));
    h().advance(0.9);
    clearSounds();
    EXPECT_TRUE(h().tapNode("picture=c/game2/game_btn_back.png"));
    EXPECT_TRUE(menuOnTop());
    EXPECT_EQ(played(kBtnVoice), 1);
    // One word was answered right, yet nothing is stored, because only time-up offers the score.
    EXPECT_EQ(SpellHighScore::sharedHighScore()->getHighScore(SPELL_GAME_TEST_HARD), 0);

    // In the wait after time-up: the best is kept, and no result page follows.
    page = start(10);
    answer(asked(page));
    h().advance(0.9);
    // The second word's countdown began at the landing, 0.86 s after the answer. With 0.9 s
    // already gone, 15 s more ends just after its time-up.
    h().advance(kWordSeconds);
    ASSERT_NE(page->timeUpLayer, nullptr);
    h().advance(1);
    h().key("back");
    EXPECT_TRUE(menuOnTop());
    EXPECT_EQ(SpellHighScore::sharedHighScore()->getHighScore(SPELL_GAME_TEST_HARD), 1);
    // 3 s is well past the rest of the wait and the fade, so a switch left pending by the old page
    // would have shown by now.
    h().advance(3);
    EXPECT_TRUE(menuOnTop());
    EXPECT_EQ(scorePage(), nullptr);
}

TEST_F(SpellTestPageTest, APagePushedOverTheGameAndPoppedLetsItGoOn) {
    SpellTestPage* page = start(SPELL_GAME_TEST_EASY);
    answer(TestModeStage::asked(page));
    h().advance(1.0);
    const std::string word = TestModeStage::asked(page);
    h().advance(5.0);
    // Taken in the middle of a countdown, so both a restart and a tick spent under the cover would
    // change it.
    const int left = page->countdown.remainTicks;
    const std::set<std::string> used = page->usedWords;
    // Several rounds, since an effect of a single return could go unnoticed where repeated ones
    // add up.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        coverAndUncover(h());
        EXPECT_EQ(TestModeStage::asked(page), word);
        EXPECT_EQ(page->usedWords, used);
        // Compared exactly: no tick may pass while the game is covered.
        EXPECT_EQ(page->countdown.remainTicks, left);
        EXPECT_EQ(page->score, 1);
    }
    h().advance(1.0);
    // The countdown goes on at its old pace, 50 ticks a second; a timer scheduled once more on
    // each return would run faster.
    EXPECT_NEAR(page->countdown.remainTicks, left - 50, 1);
}

TEST_F(SpellTestPageTest, AUsedUpBandAsksItsWordsAgain) {
    // Two medium words; grades 3 and 5 lie outside the band.
    useWords({{"cat", 4}, {"dog", 4}, {"sun", 3}, {"zeal", 5}});
    SpellTestPage* page = start(9);
    std::vector<std::string> asked;
    for (int i = 0; i < 5; ++i) {
        asked.push_back(TestModeStage::asked(page));
        answer(asked.back());
        h().advance(0.9);
    }
    EXPECT_EQ(page->score, 5);
    // The first two must differ, as one unused word was left for the second draw. From the third
    // on the band is used up and either word may come.
    EXPECT_NE(asked[0], asked[1]);
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()), (std::set<std::string>{"cat", "dog"}));
    // Asking a word again does not empty or extend the memory of used words: after five answers it
    // still holds the two.
    EXPECT_EQ(page->usedWords, (std::set<std::string>{"cat", "dog"}));
    // Each word was taken as new once; a repeat drawn while one word was left was refused.
    int fresh = 0;
    for (const std::string& line : h().log().lines()) {
        fresh += line.find("can use") != std::string::npos;
        // Draws are random, so this line may or may not appear. If it does, the refused word must
        // be the first one, the only word used at that point.
        if (line.find("repeated, listsize:1") != std::string::npos) {
            EXPECT_EQ(line, "word[" + asked[0] + "] repeated, listsize:1");
        }
    }
    EXPECT_EQ(fresh, 2);
    EXPECT_TRUE(h().log().contains("repeated, asked again: every word of the band was asked, listsize:2"));
}

TEST_F(SpellTestPageTest, WithNoWordToAskTheGameEndsAsAtTimeUp) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> rows;
        bool table;
        const char* logged;
    };
    // A list that fails every draw (as a failing disk would make it) ends the game like one
    // that has no word of the band.
    const Case cases[] = {
        {"no word of the band", {{"sun", 3}, {"zeal", 5}}, true, "no test word has a grade between 3 and 5"},
        {"a store whose queries fail", {}, false, "no test word could be drawn between grades 3 and 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (scorePage())
            h().key("back");
        // With table false the queries have nothing to read and fail, which is a different path,
        // with its own log line, from a list that merely lacks the band.
        useWords(c.rows, c.table);
        clearSounds();
        // The first draw already happens while the page starts, so the checks below find the game
        // ended without any time having passed.
        SpellTestPage* page = start(9);
        EXPECT_TRUE(h().log().contains(c.logged));
        EXPECT_EQ(page->curWord, nullptr);
        ASSERT_NE(page->timeUpLayer, nullptr);
        EXPECT_EQ(played(kTimeoutVoice), 1);
        EXPECT_EQ(page->countdown.remainTicks, 0);
        // The same wait and fade as after a real time-up: 1.8 s, then 0.6 s with 0.05 s to spare.
        h().advance(1.8 + 0.65);
        SpellTestScorePage* result = scorePage();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->score, 0);
        // There was no current word to hand on, so the result page must cope with empty texts.
        EXPECT_STREQ(result->word, "");
        EXPECT_STREQ(result->meaning, "");
    }
}

TEST_F(SpellTestPageTest, TheLayoutAt640Points) {
    SpellTestPage* page = start(8);
    // Read from the label rather than written as a number, since its height depends on the font.
    const float hw = page->wordLabel->contentSize().height;
    // The meaning and the typed word share the space between the back button's lower edge (1086 -
    // 50 = 1036) and the top of the first tile row (444 + 48 = 492). Taking hw twice from those
    // 544 points and halving the rest gives the gap g.
    const float g = ((1036 - 492) - 2 * hw) / 2;
    struct Case {
        const char* what;
        qe::Vec2 position;
        qe::Size size;
    };
    // Six tiles of 96 points fill a row. Tile x is number 23 counted from 0, so it stands in row
    // 3, column 5: 80 + 5 * 96 = 560 and 444 - 3 * 96 = 156. The last row holds y and z and, on
    // the same grid, the delete and check buttons.
    const Case cases[] = {
        {"back button", {50, 1086}, {100, 100}}, {"meaning box", {320, 1036 - g}, {512, 192}},
        {"tile a", {80, 444}, {96, 96}},         {"tile f", {560, 444}, {96, 96}},
        {"tile x", {560, 156}, {96, 96}},        {"tile y", {80, 60}, {96, 96}},
        {"tile z", {176, 60}, {96, 96}},         {"delete", {272, 60}, {96, 96}},
        {"check", {560, 60}, {96, 96}},
    };
    // Paired with the cases above by index, so both lists must keep the same order and length.
    const qe::Node* nodes[] = {
        h().find("picture=c/game2/game_btn_back.png"),
        page->meaningLabel,
        page->letterButtons[0],
        page->letterButtons[5],
        page->letterButtons[23],
        page->letterButtons[24],
        page->letterButtons[25],
        h().find("picture=c/timed/timed_btn_del.png"),
        h().find("picture=c/timed/timed_btn_check.png"),
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        ASSERT_NE(nodes[i], nullptr);
        // Centres: buttons and labels by their anchor, a tile by its origin.
        const qe::Size size = nodes[i]->contentSize() * nodes[i]->scale();
        EXPECT_NEAR(nodes[i]->position().x, c.position.x, 0.01);
        EXPECT_NEAR(nodes[i]->position().y, c.position.y, 0.01);
        EXPECT_NEAR(size.width, c.size.width, 0.01);
        EXPECT_NEAR(size.height, c.size.height, 0.01);
    }
    // The tile's own size is 118 points, scaled to the 96 of the grid; 96 / 118 is 0.8136, logged
    // as 0.81.
    EXPECT_NEAR(page->tileScale, 96.0f / 118, 1e-6);
    EXPECT_TRUE(h().log().contains("btn scale:0.81"));
    // The bars: 6 points wide at the two edges, growing from the bottom.
    EXPECT_EQ(page->leftBar->position(), qe::Vec2(0, 0));
    // The right bar's origin is its left edge: 640 - 6 = 634.
    EXPECT_EQ(page->rightBar->position(), qe::Vec2(634, 0));
    EXPECT_FLOAT_EQ(page->leftBar->contentSize().width, 6);
    EXPECT_EQ(page->leftBar->color(), spellBtnTheme(SPELL_BTN_ORANGE2).themeColor);
    // Fonts and sizes.
    EXPECT_EQ(page->scoreLabel->position(), qe::Vec2(320, 1086));
    EXPECT_FLOAT_EQ(page->scoreLabel->fontSize(), 64);
    EXPECT_EQ(page->scoreLabel->fontName(), "fonts/Nobel-Bold.ttf");
    EXPECT_FLOAT_EQ(page->meaningLabel->fontSize(), 48);
    EXPECT_EQ(page->meaningLabel->fontName(), "Arial");
    EXPECT_FLOAT_EQ(page->wordLabel->fontSize(), 72);
    // Two gaps and one label height below 1036, which comes to 492 + hw.
    EXPECT_EQ(page->wordLabel->position(), qe::Vec2(320, 1036 - 2 * g - hw));
    EXPECT_EQ(page->inputTipLabel->position(), page->wordLabel->position());
    EXPECT_EQ(page->inputTipLabel->string(), "拼出单词");
    EXPECT_FLOAT_EQ(page->inputTipLabel->fontSize(), 48);
    // The middle of the 640 by 1136 page.
    EXPECT_EQ(page->tipPos, qe::Vec2(320, 568));
}

}  // namespace
