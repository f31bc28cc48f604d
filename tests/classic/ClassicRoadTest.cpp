// One classic game the way a player meets it, from the menu to the result page and back:
// the game launched as the desktop host launches it, over a word list of known words.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClassicStage.h"
#include "app/SpellApplication.h"
#include "audio/RecordingAudioBackend.h"
#include "data/SpellHighScore.h"
#include "data/SpellMusic.h"
#include "devtools/NodeInspector.h"
#include "front/SpellMenuPage.h"
#include "host/KvBuildSettings.h"
#include "platform/Settings.h"
#include "scene/Scene.h"
#include "ui/Label.h"
#include "widgets/SpellPauseLayer.h"
#include "widgets/SpellTouch.h"

namespace {

using classictest::ClassicStage;
using classictest::Row;

// count() compares whole strings, so these must match the recorded call exactly, the "playEffect"
// prefix included.
constexpr const char* kRightSound = "playEffect c/music/spl_right_2.mp3";
constexpr const char* kErrorSound = "playEffect c/music/spl_error_1.wav";

// Seven four-letter words, each with a second spelling, all for a new player.
std::vector<Row> roadWords() {
    // Six words get spelled and the countdown runs out on one more, so seven rows let every round
    // have its own word. No word repeats a letter, so a letter names a single tile. Each row needs
    // its second spelling, because the test reads answers.at(1).
    return {{"bear", "bear;bare;", 0, "n. 熊"},   {"note", "note;tone;", 0, "n. 笔记"},
            {"stop", "stop;pots;", 0, "v. 停止"}, {"meat", "meat;team;", 1, "n. 肉"},
            {"star", "star;rats;", 0, "n. 星星"}, {"seat", "seat;east;", 1, "n. 座位"},
            {"lion", "lion;loin;", 0, "n. 狮子"}};
}

// The whole road runs once for each language; the parameter sets the harness language and decides
// which button picture and which result text are expected.
class ClassicRoadTest : public ClassicStage, public ::testing::WithParamInterface<qe::Language> {
protected:
    qe::EngineHarness::Options harnessOptions() const override { return {.language = GetParam()}; }
    void SetUp() override {
        ClassicStage::SetUp();
        // The build settings and the touch gate are shared objects that outlive a test, so they
        // are put into a known state before the launch.
        KvBuildSettings::shared().clear();
        SpellTouch::sharedInstance()->setUsable(true);
        useWords(roadWords());
    }
    void TearDown() override {
        // The application has to go while the stage still stands. Left to the fixture's
        // destructor, it would be destroyed only after the stage's TearDown.
        app_.reset();
        KvBuildSettings::shared().clear();
        ClassicStage::TearDown();
    }
    bool chinese() const { return GetParam() == qe::Language::Chinese; }
    // Counts over the whole record, so the totals add up through the test: after the third right
    // word the right sound stands at 3.
    int count(const std::string& sound) {
        const auto& calls = h().audio().calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), sound));
    }

    std::unique_ptr<SpellApplication> app_;
};

TEST_P(ClassicRoadTest, FromTheMenuThroughSixRightWordsAndTimeUpToTheResultAndBack) {
    // ---- The menu, as the launch leaves it.
    app_ = std::make_unique<SpellApplication>();
    ASSERT_TRUE(app_->applicationDidFinishLaunching());
    h().step();
    h().step();
    auto* menu = h().find<SpellMenuPage>("class=SpellMenuPage");
    ASSERT_NE(menu, nullptr);
    qe::Label* bestOfFour = menu->highScoreLabels[SPELL_GAME_FOUR - 3];
    ASSERT_NE(bestOfFour, nullptr);
    EXPECT_EQ(bestOfFour->string(), "0");
    const std::string button = std::string("picture=c/menu/menu_4l_") + (chinese() ? "cn" : "en") + ".png";
    const qe::Vec2 at = qe::NodeInspector::worldCentre(*h().find(button));
    const size_t pages = director().sceneCount();

    // A drag of 3 points is a scroll, not a start.
    h().drag(at, at + qe::Vec2(0, 3), 0.05f);
    h().advance(0.5);
    EXPECT_EQ(director().sceneCount(), pages);
    EXPECT_EQ(h().find("class=SpellGamePage"), nullptr);

    // Two quick taps start one game, through a 0.36-second fade.
    tapAt(at);
    tapAt(at);
    h().step(0);
    EXPECT_EQ(director().sceneCount(), pages + 1);
    EXPECT_TRUE(director().isInTransition());
    h().advance(0.18);
    EXPECT_TRUE(director().isInTransition());
    wait(0.19);
    EXPECT_FALSE(director().isInTransition());
    SpellGamePage* page = game();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->wordLen, 4);
    EXPECT_EQ(director().sceneCount(), pages + 1) << "the second tap started nothing";
    EXPECT_TRUE(SpellTouch::sharedInstance()->usable) << "the game opened the gate again";
    ASSERT_NE(page->curWord, nullptr) << "the first word comes when the fade has ended";

    // ---- Four tiles, shown one by one.
    waitUntil(now() + 0.12 + 0.14 * 1 + 0.1);
    EXPECT_FLOAT_EQ(page->letterButtons[0]->scaleX(), 1);
    EXPECT_EQ(page->letterButtons[3]->scaleX(), 0);
    waitForTiles();
    for (SpellLetterButton* tile : page->letterButtons)
        EXPECT_FLOAT_EQ(tile->scaleX(), 1);

    // ---- A wrong word shakes and goes home; its countdown runs on.
    spell(wrongSpelling());
    EXPECT_EQ(count(kErrorSound), 1);
    const int ticksAtWrong = page->countdown.remainTicks;
    wait(0.45);
    EXPECT_EQ(page->getCurrentVacancyPos(), 0);
    EXPECT_LT(page->countdown.remainTicks, ticksAtWrong) << "the same countdown";
    EXPECT_GT(page->countdown.remainTicks, 0);

    // ---- Six right words: "+1" lands at 0.86 s, the next word comes at 1.2 s in the next colour.
    std::vector<int> colours{page->color};
    std::vector<std::string> played;
    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE(round);
        const std::string word = currentWord();
        played.push_back(word);
        spell(word.substr(0, 3));
        tapTile(homeTile(word[3]));
        wait(0.36);
        const double judged = now();
        EXPECT_EQ(count(kRightSound), round);
        waitUntil(judged + 0.85);
        EXPECT_EQ(page->score, round - 1);
        waitUntil(judged + 0.87);
        EXPECT_EQ(page->score, round);
        EXPECT_EQ(qe::EngineHarness::textOf(page->scoreLabel), std::to_string(round));
        waitUntil(judged + 1.19);
        EXPECT_EQ(currentWord(), word);
        waitUntil(judged + 1.21);
        EXPECT_NE(currentWord(), word);
        colours.push_back(page->color);
        waitForTiles();
    }
    EXPECT_EQ(colours, (std::vector<int>{9, 10, 11, 12, 0, 1, 2}));

    // ---- Time-up at 0 ticks: the best score is stored and the menu's label follows.
    const std::string missed = currentWord();
    const std::string other = page->curWord->answers.at(1);
    const std::string meaning = page->curWord->cndesc;
    wait((page->countdown.remainTicks - 1) * SpellGamePage::kTickInterval);
    EXPECT_EQ(page->timeUpLayer, nullptr);
    wait(SpellGamePage::kTickInterval);
    EXPECT_EQ(page->countdown.remainTicks, 0);
    ASSERT_NE(page->timeUpLayer, nullptr);
    EXPECT_NE(h().find("text=TIME UP!"), nullptr);
    EXPECT_EQ(SpellHighScore::sharedHighScore()->getHighScore(SPELL_GAME_FOUR), 6);
    EXPECT_EQ(qe::Settings::shared().getInt("SPELL_KEY_HIGHSCORE4"), 6);
    EXPECT_EQ(bestOfFour->string(), "6");
    const double up = now();

    // ---- The result page from 3.6 s, through a 0.6-second fade.
    waitUntil(up + 3.59);
    EXPECT_FALSE(director().isInTransition());
    waitUntil(up + 3.61);
    EXPECT_TRUE(director().isInTransition());
    waitUntil(up + 4.25);
    SpellScorePage* score = result();
    ASSERT_NE(score, nullptr);
    std::string tiles;
    for (SpellLetterButton* tile : h().findAllOf<SpellLetterButton>())
        tiles += tile->letter[0];
    EXPECT_EQ(tiles, missed) << "the missed word, in order";
    EXPECT_NE(h().find("text=6"), nullptr) << "the score";
    if (chinese()) {
        EXPECT_NE(h().find("text=" + meaning), nullptr);
        EXPECT_EQ(h().find("text=or " + other), nullptr);
    } else {
        EXPECT_NE(h().find("text=or " + other), nullptr);
    }
    EXPECT_EQ(director().sceneCount(), pages + 1) << "in place of the game, over the menu";

    // ---- Replay starts a fresh four-letter game; back returns to the menu.
    ASSERT_TRUE(h().tapNode("picture=c/score/score_replay_" +
                            std::string(spellBtnTheme(score->color).colorWord) + ".png"));
    wait(0.65);
    page = game();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->wordLen, 4);
    EXPECT_EQ(page->score, 0);
    EXPECT_EQ(page->color, SPELL_BTN_ORANGE2);
    h().key("back");  // the pause, then its menu choice
    h().key("back");
    wait(0.5);
    EXPECT_EQ(static_cast<qe::Node*>(director().runningScene()), menu->parent());
    EXPECT_EQ(director().sceneCount(), pages);
    EXPECT_EQ(bestOfFour->string(), "6");
}

// Long play as a player meets it, with both sound switches off: right words typed a quarter
// second a letter while the tiles of the word before are still growing, a game left to run
// out, and a second game from the menu, whose second word is dealt while the check comes.
class ClassicLongPlayTest : public ClassicRoadTest {
protected:
    // The tiles of `page` drawn at other than full scale, as "letter:scale" items.
    static std::string tilesNotAtFullScale(const SpellGamePage* page) {
        std::string out;
        for (const SpellLetterButton* tile : page->letterButtons) {
            if (tile->scaleX() != 1 || tile->scaleY() != 1)
                out += std::string(tile->letter) + ":" + std::to_string(tile->scaleX()) + " ";
        }
        return out;
    }
    // Plays `script`; every line must run.
    void play(const std::string& script) { ASSERT_TRUE(h().runScript(script)) << script; }
};

TEST_P(ClassicLongPlayTest, EveryDealtWordGrowsAllItsTilesAndCanBePlayed) {
    // A dealt word's tiles have all grown in by then: the last starts at 0.12 + 0.14 * 2 s and
    // grows for 0.24 s.
    constexpr double kTilesGrown = 0.7;
    useWords(classictest::defaultRows());
    qe::Settings::shared().setString("SPELL_KEY_IS_BGM_ON", "off");
    qe::Settings::shared().setString("SPELL_KEY_IS_EFFECT_ON", "off");
    app_ = std::make_unique<SpellApplication>();
    ASSERT_TRUE(app_->applicationDidFinishLaunching());
    h().step();
    h().step();
    ASSERT_NE(h().find("class=SpellMenuPage"), nullptr);

    play("keys 1\nwait 1.5\n");
    SpellGamePage* page = game();
    ASSERT_NE(page, nullptr);
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        play("type " + currentWord() + "\nwait 1.5\n");
        EXPECT_EQ(page->score, round);
    }
    // The countdown of the fifth word runs out; its tiles fly off at full scale.
    const double untilResult = 1.5 + 11;
    const double start = h().now();
    ASSERT_TRUE(h().advanceUntil([&] { return page->timeUpLayer != nullptr; }, untilResult));
    EXPECT_EQ(tilesNotAtFullScale(page), "") << "at time-up";
    h().advanceTo(start + untilResult);
    ASSERT_NE(result(), nullptr);

    play("key back\nwait 1\nkeys 1\nwait 1.5\n");
    page = game();
    ASSERT_NE(page, nullptr);
    const std::string first = currentWord();
    play("type " + first + "\nwait 1.5\nwait 0.2\n");
    EXPECT_EQ(page->score, 1);
    const std::string second = currentWord();
    EXPECT_NE(second, first) << "the second word is dealt";
    wait(kTilesGrown);
    EXPECT_EQ(tilesNotAtFullScale(page), "") << "the second word's tiles";
    for (const SpellLetterButton* tile : page->letterButtons)
        EXPECT_TRUE(tile->isVisible()) << tile->letter;
    play("type " + second + "\nwait 1.5\nwait 0.2\n");
    EXPECT_EQ(page->score, 2) << "the second word is played";

    // The third word spelled on the keyboard while its tiles still grow in: each tile ends
    // its move in its vacancy at full scale, and the word scores.
    EXPECT_NE(currentWord(), second);
    EXPECT_NE(tilesNotAtFullScale(page), "") << "still growing in";
    play("keys " + currentWord() + "\n");
    wait(kTilesGrown);
    EXPECT_EQ(tilesNotAtFullScale(page), "") << "the third word's tiles";
    wait(1.5);
    EXPECT_EQ(page->score, 3) << "the third word is played";
    EXPECT_EQ(page->timeUpLayer, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, ClassicLongPlayTest, ::testing::Values(qe::Language::Chinese),
                         [](const auto&) { return std::string("Chinese"); });

INSTANTIATE_TEST_SUITE_P(Languages, ClassicRoadTest,
                         ::testing::Values(qe::Language::English, qe::Language::Chinese),
                         [](const auto& param) {
                             // Names the two runs by language in the test report, where they would
                             // otherwise be numbered 0 and 1.
                             return param.param == qe::Language::Chinese ? std::string("Chinese")
                                                                         : std::string("English");
                         });

}  // namespace
