/*
 * Drives the menu page through the engine harness with touches, drags, wheel turns and keys, and
 * reads the outcome from the node tree, the log, the recorded audio and the recorded host calls.
 * `showMenu()` comes first in nearly every test and clears the log and the audio, so what a test
 * finds there came from its own input; stored values the page reads while it is built must be
 * written before that call. The parameterized fixtures pass the language of their table row to the
 * harness, which is how one test body covers both languages. Starting a game depends on the shared
 * touch gate: a mode button needs it open and closes it, and the game page opens it again.
 */
#include "front/SpellMenuPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuStage.h"
#include "audio/RecordingAudioBackend.h"
#include "data/SpellHighScore.h"
#include "platform/RecordingHostServices.h"
#include "platform/Settings.h"
#include "timed/SpellTimedPage.h"
#include "ui/Label.h"
#include "ui/NineSlice.h"
#include "ui/ToggleButton.h"
#include "widgets/KvMenu.h"
#include "widgets/KvTipLabel.h"
#include "widgets/SpellChoiceLayer.h"

namespace {

using Lines = std::vector<std::string>;

// ---- Layout at 640 points (s = 1), both languages ---------------------------------------

struct LayoutCase {
    const char* name;
    qe::Language language;
    // Height of the sheet without the learning buttons. The tests add 4 x 154 = 616 to this and to
    // the y values below, so an English sheet is 1280 + 616 = 1896 points high.
    float contentHeight;
    // Held at 0.016 of `contentHeight`: 0.016 x 1280 = 20.48 and 0.016 x 1780 = 28.48. The two
    // columns have to change together.
    float unit;
    const char* title;
    float titleY;
    std::vector<std::string> buttons;  // mode buttons top to bottom
    float firstButtonY;                // each next one 154 points lower
    float rowY;
    // Mode buttons plus the five pictures of the settings row, without the learning buttons: 5 + 5
    // = 10 in English, 8 + 5 = 13 in Chinese.
    std::size_t menuItems;
};

// Both rows assume a 640 x 1136 view and a layout scale of 1. The order inside `buttons` matters:
// the index gives a button's height on the sheet and also the index of its score label.
const LayoutCase kLayouts[] = {
    {"English",
     qe::Language::English,
     1280,
     20.48f,
     "c/menu/menu_title_en.png",
     1150.64f,
     {"c/menu/menu_3l_en.png", "c/menu/menu_4l_en.png", "c/menu/menu_5l_en.png",
      "c/menu/menu_timed_90_en.png", "c/menu/menu_timed_180_en.png"},
     823.8f,
     991.76f,
     10},
    {"Chinese",
     qe::Language::Chinese,
     1780,
     28.48f,
     "c/menu/menu_title_cn2.png",
     1634.64f,
     {"c/menu/menu_3l_cn.png", "c/menu/menu_4l_cn.png", "c/menu/menu_5l_cn.png",
      "c/menu/menu_timed_90_cn.png", "c/menu/menu_timed_180_cn.png", "c/menu/menu_test_easy.png",
      "c/menu/menu_test_medium.png", "c/menu/menu_test_hard.png"},
     1283.8f,
     1467.76f,
     13},
};

// Runs each layout test once per row of `kLayouts`, with the harness started in that row's
// language.
class MenuLayoutTest : public MenuStage, public ::testing::WithParamInterface<LayoutCase> {
protected:
    qe::EngineHarness::Options harnessOptions() const override { return {.language = GetParam().language}; }
    // Any node of the sheet by picture, shown or scrolled out of view.
    qe::Node* node(const std::string& picture) {
        // The walk visits the whole scene, and the guard on `found` keeps the first match in
        // drawing order. The result is null when no node shows the picture, so callers assert on
        // it before using it.
        qe::Node* found = nullptr;
        qe::NodeInspector::forEachInDrawingOrder(h().runningScene(), false, [&](qe::Node& n) {
            if (!found && qe::NodeInspector::facts(n).picture == picture)
                found = &n;
        });
        return found;
    }
};

// Positions are sums and products of floats, so they are compared within a hundredth of a point
// and not for equality.
constexpr float kTolerance = 0.01f;

// Sheet coordinates grow upwards from the bottom edge, so taller content below pushes the title,
// the row and the modes up by the same amount. That is why `extra` is added to each expected y.
TEST_P(MenuLayoutTest, SheetIsLaidOutFromTheTopDown) {
    const LayoutCase& c = GetParam();
    SpellMenuPage* page = showMenu();
    ASSERT_NE(page, nullptr);
    EXPECT_FLOAT_EQ(page->layoutScale, 1);

    qe::ScrollView* view = page->scrollView;
    EXPECT_EQ(view->viewSize(), qe::Size(640, 1136));
    // Under the mode buttons follow the four learning buttons: the sheet is that much taller,
    // and everything above them that much higher.
    const float extra = 4 * 154;
    EXPECT_NEAR(view->scrollContentSize().height, c.contentHeight + extra, kTolerance);
    // The offset is negative while the top shows: 1136 - 1280 - 616 = -760 in English and 1136 -
    // 1780 - 616 = -1260 in Chinese. It reaches 0 when the bottom of the sheet shows.
    EXPECT_NEAR(view->contentOffset().y, 1136 - c.contentHeight - extra, kTolerance);  // the top shows first
    EXPECT_NEAR(c.unit, 0.016f * c.contentHeight, kTolerance);

    qe::Node* title = node(c.title);
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->position().x, 320, kTolerance);  // centred, 1.3 times the layout scale
    EXPECT_NEAR(title->position().y, c.titleY + extra, kTolerance);
    EXPECT_FLOAT_EQ(title->scale(), 1.3f);

    // The settings row, the modes and the learning buttons are children of one menu, so the count
    // is 10 + 4 = 14 in English and 13 + 4 = 17 in Chinese.
    ASSERT_EQ(page->modeMenu->children().size(), c.menuItems + 4);
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
        SCOPED_TRACE(c.buttons[i]);
        qe::Node* button = node(c.buttons[i]);
        ASSERT_NE(button, nullptr);
        // In English the first button is at 823.8 + 616 = 1439.8 and the fifth at 1439.8 - 4 x 154
        // = 823.8.
        const float y = c.firstButtonY + extra - 154 * static_cast<float>(i);
        EXPECT_NEAR(button->position().x, 320, kTolerance);
        EXPECT_NEAR(button->position().y, y, kTolerance);
        EXPECT_EQ(button->contentSize(), qe::Size(640, 154));
        const qe::Label* label = page->highScoreLabels[i];
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->fontName(), "fonts/Piximisa.ttf");
        EXPECT_FLOAT_EQ(label->fontSize(), 72);
        EXPECT_EQ(label->color(), qe::Color3B(232, 228, 216));
        EXPECT_NEAR(label->position().x, 480, kTolerance);
        // The label hangs below the button's centre line by 5/12 of its own height, so a label 60
        // points high would sit 25 points lower. The height is read from the label because it
        // depends on the font.
        EXPECT_NEAR(label->position().y, y - 5 * label->contentSize().height / 12, kTolerance);
    }
    // Slots past the last mode of this language must stay null. In English that covers the three
    // test modes, whose scores have no button to sit on.
    for (std::size_t i = c.buttons.size(); i < page->highScoreLabels.size(); ++i)
        EXPECT_EQ(page->highScoreLabels[i], nullptr);

    const char* row[] = {"c/menu/menu_btn_bgm_on.png", "c/menu/menu_btn_effect_on.png",
                         "c/menu/menu_btn_rate.png", "c/menu/menu_btn_share.png", "c/menu/menu_btn_lb.png"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(row[i]);
        qe::Node* item = node(row[i]);
        ASSERT_NE(item, nullptr);
        if (i < 2)
            item = item->parent();  // the toggle holds the shown picture
        // The centres run 80, 200, 320, 440, 560: steps of 120 around the middle of a 640-point
        // view.
        EXPECT_NEAR(item->position().x, 80 + 120 * i, kTolerance);
        EXPECT_NEAR(item->position().y, c.rowY + extra, kTolerance);
    }
    const char* learning[] = {"menu_dictation", "menu_book", "menu_progress", "menu_review"};
    const char* language = c.language == qe::Language::Chinese ? "_cn.png" : "_en.png";
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(learning[i]);
        qe::Node* button = node(std::string("c/menu/") + learning[i] + language);
        ASSERT_NE(button, nullptr);
        EXPECT_NEAR(button->position().x, 320, kTolerance);
        // The learning buttons carry on the spacing of the modes, so their index starts after the
        // last mode. In English they run from 1439.8 - 5 x 154 = 669.8 down to 1439.8 - 8 x 154 =
        // 207.8.
        const float y = c.firstButtonY + extra - 154 * static_cast<float>(c.buttons.size() + i);
        EXPECT_NEAR(button->position().y, y, kTolerance);
    }
}

// The settings row shows from the start under the title. The sheet is taller than a
// 640 x 1136 view: a scroll bar at the right edge says so and follows the sheet, and a drag
// or the mouse wheel brings the last mode button into view, and back to the title.
TEST_P(MenuLayoutTest, RowShowsAtOnceAndTheScrollBarFollowsTheSheet) {
    SpellMenuPage* page = showMenu();
    const std::string share = "c/menu/menu_btn_share.png";
    const std::string last = GetParam().buttons.back();
    // World bounds include the current scroll offset, so the lambda has to be called again after
    // each scroll; a stored box would be out of date.
    auto box = [&](const std::string& picture) { return qe::NodeInspector::worldBounds(*node(picture)); };
    EXPECT_GE(box(share).minY(), 0);
    EXPECT_LE(box(share).maxY(), 1136);
    EXPECT_TRUE(h().tapNode("picture=" + share)) << "the row answers without scrolling";
    // The English margin is small: the last mode's centre is at 823.8 - 760 = 63.8 on screen, and
    // half its height of 154 puts the lower edge at -13.2. A slightly shorter sheet would break
    // this precondition.
    ASSERT_LT(box(last).minY(), 0) << "the last mode starts out of view";
    ASSERT_NE(page->scrollBar, nullptr);
    // Measured before any scrolling. The bar's length is the view's height times the visible share
    // of the sheet, about 1136 x 1136 / 1896 = 681 points in English, and its upper end starts at
    // the top of the view.
    const qe::Rect atTop = qe::NodeInspector::worldBounds(*page->scrollBar);
    EXPECT_NEAR(atTop.maxY(), 1136, 1);
    // The sheet holds the four learning buttons under the modes as well.
    EXPECT_NEAR(atTop.size.height, 1136 * 1136 / (GetParam().contentHeight + 4 * 154), 1)
        << "the view's share of the sheet";
    EXPECT_GE(atTop.origin.x, 620);

    h().wheel({320, 568}, -40);  // far more than the sheet's length: it stops at the end
    EXPECT_GE(box(last).minY(), 0);
    EXPECT_NEAR(qe::NodeInspector::worldBounds(*page->scrollBar).minY(), 0, 1)
        << "the bar reached the bottom";

    h().wheel({320, 568}, 40);
    EXPECT_LE(box(GetParam().title).maxY(), 1136);
    EXPECT_NEAR(qe::NodeInspector::worldBounds(*page->scrollBar).maxY(), 1136, 1);

    // `contentHeight` leaves out the 616 points of learning buttons, yet the drag is still longer
    // than the sheet can travel: 1280 against 760 in English, 1780 against 1260 in Chinese. The
    // second that follows gives the sheet time to settle before it is measured.
    h().drag({320, 300}, {320, 300 + GetParam().contentHeight}, 1.0f);
    h().advance(1);
    EXPECT_GE(box(last).minY(), 0) << "a drag the sheet's length brings the last mode up as well";
}

// The name column becomes the test's suffix, so it must be unique in the table and hold only
// characters GoogleTest accepts in a test name. The later tables follow the same rule.
INSTANTIATE_TEST_SUITE_P(At640Points, MenuLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& param) { return std::string(param.param.name); });

// Wider than the design, s = 1 + 0.72 x 0.5 = 1.36: every picture of the settings row is
// scaled the same, and the row still touches edge to edge, centred.
class MenuWideTest : public MenuStage {
protected:
    qe::EngineHarness::Options harnessOptions() const override { return {.viewSize = {960, 1704}}; }
};

TEST_F(MenuWideTest, SettingsRowPicturesTouchAndAreCentred) {
    SpellMenuPage* page = showMenu();
    const float s = page->layoutScale;
    // The view is 960 / 640 = 1.5 times the design width, and the excess of 0.5 counts at 0.72.
    // The expected sizes below are built on this value, so a wrong scale stops the test here.
    ASSERT_FLOAT_EQ(s, 1.36f);
    // The pictures sit at one height, so scrolling the middle one into view brings the whole row
    // with it.
    bringIntoView(h().find("picture=c/menu/menu_btn_rate.png"));
    const char* row[] = {"c/menu/menu_btn_bgm_on.png", "c/menu/menu_btn_effect_on.png",
                         "c/menu/menu_btn_rate.png", "c/menu/menu_btn_share.png", "c/menu/menu_btn_lb.png"};
    std::vector<qe::Rect> boxes;
    for (const char* picture : row) {
        const qe::Node* shown = h().find(std::string("picture=") + picture);
        ASSERT_NE(shown, nullptr) << picture;
        boxes.push_back(qe::NodeInspector::worldBounds(*shown));
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(row[i]);
        // Each picture is 120 x 1.36 = 163.2 points wide, which makes the row 816 points and
        // leaves 72 on either side.
        EXPECT_NEAR(boxes[i].size.width, 120 * s, 0.05f);
        EXPECT_NEAR(boxes[i].size.height, 100 * s, 0.05f);
        EXPECT_NEAR(boxes[i].origin.y, boxes[0].origin.y, 0.05f);
        if (i > 0) {
            EXPECT_NEAR(boxes[i].origin.x, boxes[i - 1].origin.x + boxes[i - 1].size.width, 0.05f);
        }
    }
    // The left edge plus the right edge equals the view's width exactly when the row is centred:
    // 72 + 888 = 960.
    EXPECT_NEAR(boxes.front().origin.x + (boxes.back().origin.x + boxes.back().size.width), 960, 0.1f);
}

// ---- Best scores ----------------------------------------------------------------------------

class MenuChineseTest : public MenuStage {
protected:
    qe::EngineHarness::Options harnessOptions() const override { return {.language = qe::Language::Chinese}; }
};

TEST_F(MenuChineseTest, EveryLabelShowsItsOwnModesBestAndFollowsNewBests) {
    // Written before the page is built, because the labels take their first text from the stored
    // scores. Each type gets a different value, 33 for type 3 up to 110 for type 10, so a label
    // bound to the wrong mode shows up.
    for (int type = 3; type <= 10; ++type)
        qe::Settings::shared().setInt(SpellHighScore::keyForType(static_cast<SPELL_GAME_TYPE>(type)),
                                      type * 11);
    SpellMenuPage* page = showMenu();
    for (int type = 3; type <= 10; ++type)
        EXPECT_EQ(page->highScoreLabels[type - 3]->string(), std::to_string(type * 11)) << type;

    // The stored best for this type is 110, so 111 is a new one and reaches label 10 - 3 = 7. Its
    // neighbour must keep 9 x 11 = 99.
    EXPECT_TRUE(SpellHighScore::sharedHighScore()->setHighScore(SPELL_GAME_TEST_HARD, 111));
    EXPECT_EQ(page->highScoreLabels[7]->string(), "111");
    EXPECT_EQ(page->highScoreLabels[6]->string(), "99");
    EXPECT_TRUE(h().log().contains("high score changed:111"));
    EXPECT_FALSE(SpellHighScore::sharedHighScore()->setHighScore(SPELL_GAME_FOUR, 44));  // equal: no new best
    EXPECT_EQ(page->highScoreLabels[1]->string(), "44");
}

// Labels are indexed by type minus 3. Types 2 and 11 fall on either side of the range 3 to 10, and
// the hard test lies inside it but has a null label in English. None of these calls may touch
// another mode's label or crash.
TEST_F(MenuStage, TypesWithoutALabelChangeNothing) {
    SpellMenuPage* page = showMenu();
    for (SPELL_GAME_TYPE type :
         {SPELL_GAME_TEST_HARD, static_cast<SPELL_GAME_TYPE>(2), static_cast<SPELL_GAME_TYPE>(11)})
        page->highScoreChanged(type, 5);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(page->highScoreLabels[i]->string(), "0");
    page->highScoreChanged(SPELL_GAME_TIMED_180, 12);
    EXPECT_EQ(page->highScoreLabels[4]->string(), "12");
}

TEST_F(MenuStage, APageThatIsGoneIsNoLongerNotified) {
    // The page is created but put on no scene, so the release pool holds its only reference until
    // the next step.
    SpellMenuPage* page = SpellMenuPage::create();
    ASSERT_NE(page, nullptr);
    h().step();  // the release pool drops the only reference: the page is destroyed
    // The score really is a new best, so a page still registered would have logged the change. A
    // result of false here would make the next check meaningless.
    EXPECT_TRUE(SpellHighScore::sharedHighScore()->setHighScore(SPELL_GAME_THREE, 3));
    EXPECT_FALSE(h().log().contains("high score changed"));
}

// ---- Mode buttons: the gate and drags ------------------------------------------------------

TEST_F(MenuStage, ModeButtonsRefuseDragsAndAClosedGate) {
    showMenu();
    const qe::Vec2 at = qe::NodeInspector::worldCentre(*h().find("picture=c/menu/menu_4l_en.png"));

    h().drag(at, at + qe::Vec2(0, 3), 0.05f);  // a scroll of 3 points
    // The gate is open at this point, so the movement alone is what makes the button refuse.
    EXPECT_TRUE(h().log().contains("moved:1 cantouch:1"));
    EXPECT_TRUE(h().log().contains("return"));
    EXPECT_FALSE(h().log().contains("not return"));

    h().log().clear();
    SpellTouch::sharedInstance()->setUsable(false);  // a game is on its way
    h().tap(at);
    EXPECT_EQ(h().log().lines().back(), "return");
    EXPECT_TRUE(h().log().contains("moved:0 cantouch:0"));
    // Nothing has cleared the audio since the menu was built, so this covers both the refused drag
    // and the refused tap: a refusal makes no sound.
    EXPECT_TRUE(h().audio().calls().empty());

    h().log().clear();
    SpellTouch::sharedInstance()->setUsable(true);
    h().drag(at, at + qe::Vec2(2, -2), 0.05f);  // 2 points on each axis is still a tap
    EXPECT_TRUE(h().log().contains("start4"));
    EXPECT_TRUE(h().log().contains("not return"));
}

struct StartCase {
    const char* name;
    qe::Language language;
    const char* button;
    // Class name of the page that must be on stage once the fade is over.
    const char* pageClass;
    const char* entryLog;  // null: the handler logs nothing
};

class MenuStartTest : public MenuStage, public ::testing::WithParamInterface<StartCase> {
protected:
    qe::EngineHarness::Options harnessOptions() const override { return {.language = GetParam().language}; }
};

// Follows one start from end to end: the key sound, the handler's log line, the fade, then the
// game's scene on top of the menu with the gate open again.
TEST_P(MenuStartTest, ACleanTapClosesTheGateAndFadesToItsGame) {
    const StartCase& c = GetParam();
    showMenu();
    tapButton(c.button);
    auto& director = qe::Director::shared();
    EXPECT_EQ(h().audio().calls().front(), "playEffect c/music/spl_key_1.wav");
    EXPECT_TRUE(director.isInTransition());
    if (c.entryLog) {
        EXPECT_TRUE(h().log().contains(c.entryLog));
    }
    const Lines lines = h().log().lines();
    // Whole lines are counted, so a "not return" line, which marks an accepted tap, is not
    // mistaken for a refusal.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "return"), 0);  // not refused
    h().advance(0.3);
    EXPECT_TRUE(director.isInTransition());  // a 0.36-second fade
    // Brings the total to 0.4 seconds, just past the fade's 0.36, while the 0.3 before it fell
    // short. A different fade length needs both steps adjusted.
    h().advance(0.1);
    EXPECT_FALSE(director.isInTransition());
    EXPECT_NE(h().find(std::string("class=") + c.pageClass), nullptr);
    EXPECT_EQ(director.sceneCount(), 2u);               // over the menu
    EXPECT_TRUE(SpellTouch::sharedInstance()->usable);  // the game page opened it again
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MenuStartTest,
    ::testing::Values(
        StartCase{"Three", qe::Language::English, "c/menu/menu_3l_en.png", "SpellGamePage", "start3"},
        StartCase{"Four", qe::Language::English, "c/menu/menu_4l_en.png", "SpellGamePage", "start4"},
        StartCase{"Five", qe::Language::Chinese, "c/menu/menu_5l_cn.png", "SpellGamePage", "start5"},
        StartCase{"Timed180", qe::Language::English, "c/menu/menu_timed_180_en.png", "SpellTimedPage",
                  "endless toggled"},
        StartCase{"Easy", qe::Language::Chinese, "c/menu/menu_test_easy.png", "SpellTestPage", nullptr},
        StartCase{"Medium", qe::Language::Chinese, "c/menu/menu_test_medium.png", "SpellTestPage", nullptr},
        StartCase{"Hard", qe::Language::Chinese, "c/menu/menu_test_hard.png", "SpellTestPage", nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

// Unlike the modes in the table above, this one has no transition to wait for, so the page and its
// running countdown are checked without advancing the clock.
TEST_F(MenuStage, TheNinetySecondGameIsPushedWithoutAFade) {
    showMenu();
    tapButton("c/menu/menu_timed_90_en.png");
    EXPECT_TRUE(h().log().contains("time toggled"));
    EXPECT_FALSE(qe::Director::shared().isInTransition());
    auto* game = h().find<SpellTimedPage>("class=SpellTimedPage");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameType, SPELL_GAME_TIMED);
    // Its entry has finished at once: the countdown runs.
    EXPECT_TRUE(game->isScheduled(&SpellTimedPage::tick));
    EXPECT_EQ(qe::Director::shared().sceneCount(), 2u);
    EXPECT_TRUE(SpellTouch::sharedInstance()->usable);
}

TEST_F(MenuStage, TwoQuickTapsPushOneGame) {
    showMenu();
    // Both points are taken before the first tap, while the menu is still at rest. In English
    // these buttons are on screen from the start, with centres near 680 and 372, so neither needs
    // scrolling.
    const qe::Vec2 three = qe::NodeInspector::worldCentre(*h().find("picture=c/menu/menu_3l_en.png"));
    const qe::Vec2 five = qe::NodeInspector::worldCentre(*h().find("picture=c/menu/menu_5l_en.png"));
    h().driver().touchDown(three);
    h().step();
    h().driver().touchUp(three);
    h().step();
    h().driver().touchDown(five);  // before the fade has started: the gate is already closed
    h().driver().touchUp(five);
    h().step();
    h().advance(1);
    // The menu plus one game. A second start getting through would have pushed a third scene.
    EXPECT_EQ(qe::Director::shared().sceneCount(), 2u);
    EXPECT_TRUE(h().log().contains("start3"));
    EXPECT_FALSE(h().log().contains("start5"));  // the second tap came in during the page change
}

// ---- Keys -----------------------------------------------------------------------------------

TEST_F(MenuStage, TheMenuKeyDoesNothing) {
    showMenu();
    h().key("menu");
    EXPECT_TRUE(h().host().calls().empty());
    EXPECT_EQ(menu()->quitQuestion(), nullptr);
}

// Escape on the menu asks first: Enter, Y or the quit button leave; Escape, N or the stay
// button keep the menu, which answers its keys again afterwards.
struct QuitCase {
    const char* name;
    qe::Language language;
    // The prefix picks how the answer is given, and a text without one is passed on as a key name.
    // Button texts must match the shown label exactly, including the key in brackets.
    std::string answer;  // a key name, "type:<letter>" or "tap:<button text>"
    bool leaves;
};

class MenuQuitQuestion : public MenuStage, public ::testing::WithParamInterface<QuitCase> {
protected:
    qe::EngineHarness::Options harnessOptions() const override { return {.language = GetParam().language}; }
};

TEST_P(MenuQuitQuestion, AsksBeforeItLeaves) {
    const QuitCase& c = GetParam();
    showMenu();
    h().key("back");
    SpellChoiceLayer* question = menu()->quitQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(h().host().calls().empty()) << "nothing left yet";
    ASSERT_EQ(question->buttons().size(), 2u);
    // While it asks, the digits start nothing and a tap on a mode button is held by the cover.
    h().typeKeys("1");
    EXPECT_FALSE(h().log().contains("start3"));
    h().tap({320, 900});
    EXPECT_FALSE(h().log().contains("start"));

    // `rfind` with start position 0 can match only at the beginning, so this is a prefix test;
    // `substr` then drops the 5 characters of "type:" or the 4 of "tap:".
    if (c.answer.rfind("type:", 0) == 0)
        h().typeKeys(c.answer.substr(5));
    else if (c.answer.rfind("tap:", 0) == 0)
        ASSERT_TRUE(h().tapNode("text=" + c.answer.substr(4)));
    else
        h().key(c.answer);
    // The full list is compared, so leaving must reach the host exactly once and staying must not
    // reach it at all. Either way the question is gone afterwards.
    EXPECT_EQ(h().host().calls(), c.leaves ? Lines{"leaveApp"} : Lines{});
    EXPECT_EQ(menu()->quitQuestion(), nullptr);
    if (!c.leaves) {
        h().key("back");  // asks again
        EXPECT_NE(menu()->quitQuestion(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MenuQuitQuestion,
    ::testing::Values(QuitCase{"EnterLeaves", qe::Language::English, "enter", true},
                      QuitCase{"YLeaves", qe::Language::English, "type:y", true},
                      QuitCase{"UpperCaseYLeaves", qe::Language::English, "type:Y", true},
                      QuitCase{"QuitButtonLeaves", qe::Language::English, "tap:Quit (Enter)", true},
                      QuitCase{"EscapeStays", qe::Language::English, "back", false},
                      QuitCase{"NStays", qe::Language::English, "type:n", false},
                      QuitCase{"StayButtonStays", qe::Language::English, "tap:Stay (Esc)", false},
                      QuitCase{"ChineseQuitButtonLeaves", qe::Language::Chinese, "tap:退出（回车）", true},
                      QuitCase{"ChineseEscapeStays", qe::Language::Chinese, "back", false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MenuStage, DigitKeysStartTheModesInSheetOrder) {
    showMenu();
    // The handlers log their entry line before they look at the gate. With it closed no page is
    // pushed, so the menu stays on stage and one test can try all five digits.
    SpellTouch::sharedInstance()->setUsable(false);  // so each start stops at the gate and logs
    const Lines entries = {"start3", "start4", "start5", "time toggled", "endless toggled"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        h().log().clear();
        h().typeKeys(std::to_string(i + 1));
        ASSERT_FALSE(h().log().lines().empty());
        // The entry line comes first and the refusal after it, hence `front()`. Clearing the log
        // on each round keeps an earlier digit's line from being read again.
        EXPECT_EQ(h().log().lines().front(), entries[i]);
    }
    h().log().clear();
    h().typeKeys("6907a");  // no sixth mode outside Chinese, and 0, 9, 7 or a letter start nothing
    EXPECT_TRUE(h().log().lines().empty());
}

TEST_F(MenuStage, ADigitKeyIsNoDragEvenAfterAScroll) {
    showMenu();
    const qe::Vec2 at = qe::NodeInspector::worldCentre(*h().find("picture=c/menu/menu_3l_en.png"));
    h().drag(at, at + qe::Vec2(0, 40), 0.1f);
    // Makes sure the drag left the menu's flag set. Without that leftover state the check below
    // would pass whatever the key handler did.
    ASSERT_TRUE(menu()->modeMenu->moved);
    h().log().clear();
    h().typeKeys("1");
    EXPECT_FALSE(h().log().contains("moved:1"));
}

// ---- Settings row ---------------------------------------------------------------------------

TEST_F(MenuStage, MusicToggleStopsAndStartsTheMusicAndStoresTheSwitch) {
    showMenu();
    tapButton("c/menu/menu_btn_bgm_on.png");
    // The order is part of the check: the switch acts first and the tap's sound follows. The same
    // order explains the effects toggle, where switching off silences its own tap and switching on
    // is heard at once.
    EXPECT_EQ(h().audio().calls(), (Lines{"stopMusic", "playEffect c/music/spl_key_1.wav"}));
    EXPECT_EQ(qe::Settings::shared().getString("SPELL_KEY_IS_BGM_ON"), "off");
    ASSERT_NE(h().find("picture=c/menu/menu_btn_bgm_off.png"), nullptr);  // the toggle flipped its picture

    h().audio().clear();
    tapButton("c/menu/menu_btn_bgm_off.png");
    EXPECT_EQ(h().audio().calls(),
              (Lines{"playMusic c/music/spl_bg.mp3 loop", "playEffect c/music/spl_key_1.wav"}));
    EXPECT_EQ(qe::Settings::shared().getString("SPELL_KEY_IS_BGM_ON"), "on");
}

TEST_F(MenuStage, WithEffectsOffTapsAreSilent) {
    showMenu();
    tapButton("c/menu/menu_btn_effect_on.png");  // switching off: the tap's own sound is dropped
    EXPECT_TRUE(h().audio().calls().empty());
    EXPECT_EQ(qe::Settings::shared().getString("SPELL_KEY_IS_EFFECT_ON"), "off");
    // The music toggle still does its work with effects off; only the key sound is missing from
    // the recorded calls.
    tapButton("c/menu/menu_btn_bgm_on.png");
    EXPECT_EQ(h().audio().calls(), Lines{"stopMusic"});

    h().audio().clear();
    tapButton("c/menu/menu_btn_effect_off.png");  // switching on: heard at once
    EXPECT_EQ(h().audio().calls(), Lines{"playEffect c/music/spl_key_1.wav"});
}

// The text of the one toast showing; empty when there is none.
std::string toastText(qe::EngineHarness& h) {
    // More than one toast is reported as a failure but does not stop the test, and the first one's
    // text is still returned.
    const auto toasts = h.findAllOf<KvTipLabel>();
    EXPECT_LE(toasts.size(), 1u);
    return toasts.empty() ? std::string() : toasts[0]->string();
}

TEST_F(MenuStage, RateOpensTheConfiguredStoreLinkWithoutASound) {
    showMenu();
    tapButton("c/menu/menu_btn_rate.png");  // no link: a toast says so
    EXPECT_TRUE(h().log().contains("rate toggled"));
    EXPECT_TRUE(h().log().contains("no store link is configured"));
    EXPECT_TRUE(h().host().calls().empty());
    EXPECT_EQ(toastText(h()), "This build has no store link to rate it");
    h().advance(2.7);

    // Set while the menu is already up, so the link must be looked up at the tap and not
    // remembered from when the page was built.
    KvBuildSettings::shared().set(KvBuildSetting::StoreLink, "https://apps.example.org/quorble");
    tapButton("c/menu/menu_btn_rate.png");
    EXPECT_EQ(h().host().calls(), Lines{"openAppMarket https://apps.example.org/quorble"});
    EXPECT_TRUE(h().audio().calls().empty());
}

struct ShareCase {
    const char* name;
    qe::Language language;
    // Full text expected on the clipboard: the message, a space and the share link. The link must
    // match the one the test sets, so the two change together.
    const char* copied;
    const char* toast;
    // Toast for a build without a share link; `toast` is the one shown after a successful copy.
    const char* noLink;
};

class MenuShareTest : public MenuStage, public ::testing::WithParamInterface<ShareCase> {
protected:
    qe::EngineHarness::Options harnessOptions() const override { return {.language = GetParam().language}; }
};

TEST_P(MenuShareTest, ShareCopiesTheTextAndSaysSo) {
    showMenu();
    tapButton("c/menu/menu_btn_share.png");  // no link: nothing is shared, a toast says why
    EXPECT_TRUE(h().host().calls().empty());
    EXPECT_TRUE(h().log().contains("share: no menu share link is configured (QUORBLE_MENU_SHARE_LINK)"));
    EXPECT_EQ(toastText(h()), GetParam().noLink);
    // Lets the first toast run out. Otherwise it could still be showing beside the next one, and
    // the check for exactly one toast would fail.
    h().advance(2.7);

    KvBuildSettings::shared().set(KvBuildSetting::MenuShareLink, "https://apps.example.org/q");
    tapButton("c/menu/menu_btn_share.png");
    EXPECT_EQ(h().host().calls(), Lines{std::string("copyToClipboard ") + GetParam().copied});
    const auto toasts = h().findAllOf<KvTipLabel>();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->string(), GetParam().toast);
    EXPECT_TRUE(h().audio().calls().empty());
    h().advance(2.7);
    EXPECT_TRUE(h().findAllOf<KvTipLabel>().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MenuShareTest,
    ::testing::Values(ShareCase{"English", qe::Language::English,
                                "I'm playing <Quorble>, it's funny! https://apps.example.org/q",
                                "Copied to the clipboard", "This build has no link to share"},
                      ShareCase{"Chinese", qe::Language::Chinese,
                                "Quorble太好玩了，快来一起玩吧! https://apps.example.org/q", "已复制到剪贴板",
                                "此版本没有可分享的链接"}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- Idle ----------------------------------------------------------------------------------

TEST_F(MenuStage, MenuAtRestNeedsNoFrame) {
    showMenu();
    h().advance(1);
    // The engine draws only when something asks for it, so an animation or a timer that keeps
    // marking the idle menu as changed would fail here.
    EXPECT_FALSE(qe::Director::shared().needsRedraw());
    const qe::Vec2 at = qe::NodeInspector::worldCentre(*h().find("picture=c/menu/menu_3l_en.png"));
    h().drag(at, at + qe::Vec2(0, 200), 0.2f);  // a fling glides, springs back and comes to rest
    // Leaves ample time for the glide and the spring back to end; the scrolling must then stop
    // asking for frames as well.
    h().advance(5);
    EXPECT_FALSE(qe::Director::shared().needsRedraw());
}

}  // namespace

// A phone-sized view narrower than the design: every button of the menu lies inside it.
class MenuNarrowTest : public MenuStage {
protected:
    // 360 points is little more than half the 640 of the design, so buttons kept at their full
    // width would stick out on both sides.
    qe::EngineHarness::Options harnessOptions() const override { return {.viewSize = {360, 640}}; }
};

TEST_F(MenuNarrowTest, EveryButtonFitsAcrossTheView) {
    showMenu();
    const auto buttons = h().findAll("class=ImageButton");
    // Guards the loop: with an empty list it would check nothing and the test would still pass.
    ASSERT_FALSE(buttons.empty());
    for (const qe::Node* button : buttons) {
        const qe::Rect box = qe::NodeInspector::worldBounds(*button);
        SCOPED_TRACE(qe::NodeInspector::facts(*button).picture.value_or("?"));
        // Half a point of slack on each side absorbs rounding from the scaling. Only the
        // horizontal extent is checked, since the sheet scrolls vertically and buttons may lie
        // above or below the view.
        EXPECT_GE(box.origin.x, -0.5f);
        EXPECT_LE(box.origin.x + box.size.width, 360.5f);
    }
}
