/*
 * Builds the home sheet in init and turns taps and keys into pushed pages. Coordinates grow
 * upwards, so the sheet is laid out from its full height down: each adding method takes a running
 * height, places its parts below it and, where something follows, returns the height for the next
 * one. Two tables drive the mode and learning buttons, and modeHandlers_ records their handlers in
 * the same order, so a key press runs the same method as a tap. These handlers ask mayStartGame
 * first and build the page only when it agrees, then hand it to startGame, which shuts the shared
 * touch gate. Best scores arrive through highScoreChanged, while the learning numbers are read
 * again on every onEnter.
 */
#include "front/SpellMenuPage.h"

#include <algorithm>
#include <string>

#include "base/Create.h"
#include "base/Log.h"
#include "classic/SpellGamePage.h"
#include "core/Director.h"
#include "data/SpellClock.h"
#include "data/SpellHighScore.h"
#include "data/SpellMusic.h"
#include "data/SpellWordBook.h"
#include "host/KvAppInfo.h"
#include "host/KvBuildSettings.h"
#include "host/KvRate.h"
#include "host/KvShare.h"
#include "input/TouchPriority.h"
#include "learning/SpellDictationPage.h"
#include "learning/SpellProgress.h"
#include "learning/SpellProgressPage.h"
#include "learning/SpellReviewPage.h"
#include "learning/SpellWordBookPage.h"
#include "pagekit/SpellResultParts.h"
#include "scene/FadeTransition.h"
#include "scene/Scene.h"
#include "testmode/SpellTestPage.h"
#include "timed/SpellTimedPage.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/NineSlice.h"
#include "ui/ScrollView.h"
#include "ui/Sprite.h"
#include "ui/ToggleButton.h"
#include "util/LocalizedString.h"
#include "util/SpellPageStyle.h"
#include "widgets/KvMenu.h"
#include "widgets/KvTipLabel.h"
#include "widgets/SpellChoiceLayer.h"
#include "widgets/SpellTouch.h"

namespace {

// Sheet heights at layout scale 1, without the learning buttons; the Chinese sheet has three more
// mode buttons. They are fixed numbers, not sums of the pictures, so adding or resizing a mode
// button means changing them too, or the lowest buttons slide below the bottom of the sheet.
constexpr float kContentHeightChinese = 1780;
constexpr float kContentHeightOther = 1280;
constexpr float kUnitShare = 0.016f;  // of the content height: the gap unit

constexpr const char* kTitleChinese = "c/menu/menu_title_cn2.png";
constexpr const char* kTitleOther = "c/menu/menu_title_en.png";
constexpr float kScoreFontSize = 72;
// The title is this much larger than the layout scale makes the buttons.
constexpr float kTitleGrowth = 1.3f;
// The scroll bar at the right edge: a rounded grey bar, half see-through.
constexpr const char* kScrollBarPicture = "c/game2/game_panel.png";
constexpr float kScrollBarWidth = 8;
constexpr std::uint8_t kScrollBarOpacity = 140;
// Over the sheet.
constexpr int kQuestionZ = 10;

constexpr const char* kShareLeadChinese = "Quorble太好玩了，快来一起玩吧! ";
constexpr const char* kShareLeadOther = "I'm playing <Quorble>, it's funny! ";

// One row of the mode table. The type picks the best score and the label slot, but what is started
// depends on the handler alone, so the two must name the same mode.
struct ModeButton {
    SPELL_GAME_TYPE type;
    const char* chinesePicture;
    const char* otherPicture;  // null: shown in Chinese only
    void (SpellMenuPage::*handler)(qe::Ref*);
};

// The row order is both the order on the sheet and the order of the digit keys. Rows without an
// other picture are skipped outside Chinese and leave no hole: there the digit 6 falls to
// dictation, the first learning button, while in Chinese it starts the easy test.
const ModeButton kModeButtons[] = {
    {SPELL_GAME_THREE, "c/menu/menu_3l_cn.png", "c/menu/menu_3l_en.png", &SpellMenuPage::start3_toggled},
    {SPELL_GAME_FOUR, "c/menu/menu_4l_cn.png", "c/menu/menu_4l_en.png", &SpellMenuPage::start4_toggled},
    {SPELL_GAME_FIVE, "c/menu/menu_5l_cn.png", "c/menu/menu_5l_en.png", &SpellMenuPage::start5_toggled},
    {SPELL_GAME_TIMED, "c/menu/menu_timed_90_cn.png", "c/menu/menu_timed_90_en.png",
     &SpellMenuPage::timed_toggled},
    {SPELL_GAME_TIMED_180, "c/menu/menu_timed_180_cn.png", "c/menu/menu_timed_180_en.png",
     &SpellMenuPage::timed180_toggled},
    {SPELL_GAME_TEST_EASY, "c/menu/menu_test_easy.png", nullptr, &SpellMenuPage::t1_toggled},
    {SPELL_GAME_TEST_MEDIUM, "c/menu/menu_test_medium.png", nullptr, &SpellMenuPage::t2_toggled},
    {SPELL_GAME_TEST_HARD, "c/menu/menu_test_hard.png", nullptr, &SpellMenuPage::t3_toggled},
};

// The learning buttons under the settings row, in sheet order; review shows only while
// words are due.
struct LearnButton {
    const char* chinesePicture;
    // Must be set in each row: unlike the mode table, addLearnButtons does not test it for null.
    const char* otherPicture;
    void (SpellMenuPage::*handler)(qe::Ref*);
    // Compared exactly with the typed character, so only the lower-case letter matches.
    char letterKey;
};

// Three places rely on this order: refreshLearning lists its values in it, keyTyped finds a row by
// its distance from the end of modeHandlers_, and the review must stay last because its label is
// reached with back().
const LearnButton kLearnButtons[] = {
    {"c/menu/menu_dictation_cn.png", "c/menu/menu_dictation_en.png", &SpellMenuPage::dictation_toggled, 'd'},
    {"c/menu/menu_book_cn.png", "c/menu/menu_book_en.png", &SpellMenuPage::wordbook_toggled, 'b'},
    {"c/menu/menu_progress_cn.png", "c/menu/menu_progress_en.png", &SpellMenuPage::progress_toggled, 'p'},
    {"c/menu/menu_review_cn.png", "c/menu/menu_review_en.png", &SpellMenuPage::review_toggled, 'r'},
};
// Used only to reserve sheet height, while addLearnButtons places the buttons by their pictures'
// real heights. The two should agree, or the sheet ends with a gap or cuts into the last button.
constexpr float kLearnButtonHeight = 154;

// "c/menu/x.png" -> "c/menu/x_p.png".
std::string pressedPicture(const std::string& normal) {
    const auto dot = normal.rfind(".png");
    // A name without the ending comes back unchanged, so such a button would look the same pressed
    // and released.
    return dot == std::string::npos ? normal : normal.substr(0, dot) + "_p" + normal.substr(dot);
}

// Maps the types to slots 0 to 7, the three-letter game being 0. A smaller type would wrap round
// to a huge index, so callers check the range first or pass a type from the mode table.
std::size_t labelIndex(SPELL_GAME_TYPE type) {
    return static_cast<std::size_t>(type - SPELL_GAME_THREE);
}

}  // namespace

qe::Scene* SpellMenuPage::scene() {
    qe::Scene* scene = qe::Scene::create();
    // When the page cannot be built the container is still returned, only empty; a scene that is
    // not null does not prove there is a menu in it.
    if (SpellMenuPage* page = create())
        scene->addChild(page);
    return scene;
}

SpellMenuPage* SpellMenuPage::create() {
    return qe::make<SpellMenuPage>();
}

// Registration happens before init, so a score change can arrive while no label exists yet;
// highScoreChanged therefore tests for that. Because the constructor registers and the destructor
// removes, the pair also holds for a page whose init fails.
SpellMenuPage::SpellMenuPage() {
    SpellHighScore::sharedHighScore()->registerObserver(this);
}

SpellMenuPage::~SpellMenuPage() {
    SpellHighScore::sharedHighScore()->removeObserver(this);
}

// ---- Building ---------------------------------------------------------------------------

bool SpellMenuPage::init() {
    if (!qe::Layer::init())
        return false;
    // The size and the scale come first because all the adding methods read them from the members.
    visibleSize = qe::Director::shared().visibleSize();
    const float w = visibleSize.width;
    layoutScale = spellLayoutScale();
    qe::log("scale_rate:%.2f game_scale:%.2f", w / 640, layoutScale);
    const bool chinese = spellLanguageIsChinese();
    const float partsHeight = (chinese ? kContentHeightChinese : kContentHeightOther) * layoutScale;
    // Five of these units are spent in all: two above the title, one below it and two between the
    // settings row and the mode buttons. At scale 1 a unit is 0.016 * 1780 = 28.48 in Chinese and
    // 20.48 otherwise.
    const float unit = kUnitShare * partsHeight;
    // The learning buttons follow the mode buttons: the sheet grows by their height.
    const float contentHeight =
        partsHeight + static_cast<float>(std::size(kLearnButtons)) * kLearnButtonHeight * layoutScale;
    setKeypadEnabled(true);

    scrollView = qe::ScrollView::create(visibleSize);
    if (!scrollView)
        return false;
    scrollView->setScrollContentSize({w, contentHeight});
    scrollView->setDirection(qe::ScrollDirection::Vertical);
    scrollView->setPosition(0, 0);
    scrollView->setTouchPriority(qe::TouchPriority::kScrollView);
    // The buttons lie on the scroll view, so it must let touches through for the menu to see them
    // as well.
    scrollView->setSwallowsTouches(false);
    addChild(scrollView);
    // Shows the top of the sheet first. With a view 960 high and a Chinese sheet of 1780 + 4 * 154
    // = 2396 at scale 1, the offset is -1436, which puts the sheet's upper edge at the view's;
    // offset 0 would show the bottom.
    scrollView->setContentOffset({0, visibleSize.height - contentHeight}, false);

    // The settings row sits under the title, so it shows without scrolling; the menu still
    // holds the mode buttons first.
    std::vector<qe::MenuItem*> items, row;
    float y = addTitle(contentHeight, unit, chinese);
    y = addSettingsRow(y, row);
    y = addModeButtons(y - 2 * unit, chinese, items);
    // Must follow addModeButtons: keyTyped expects the learning handlers to be the last entries of
    // modeHandlers_.
    addLearnButtons(y, chinese, items);
    // The place in this list does not affect the keys, which go through modeHandlers_; the
    // settings buttons are not recorded there and so have no digit.
    items.insert(items.end(), row.begin(), row.end());

    modeMenu = KvMenu::createWithArray(&items);
    if (!modeMenu)
        return false;
    // With the menu at the origin, the buttons' positions are plain sheet coordinates, the same
    // ones the labels use as children of the scroll view.
    modeMenu->setPosition(0, 0);
    scrollView->addChild(modeMenu);
    // Added after the menu, so they draw over their buttons.
    for (qe::Label* label : highScoreLabels) {
        if (label)
            scrollView->addChild(label);
    }
    for (qe::Label* label : learnLabels)
        scrollView->addChild(label);
    // Replaces the "0" each learning label was created with and hides the review if nothing is
    // due, so it has to run after the labels and reviewButton are set.
    refreshLearning();
    addScrollBar(contentHeight);
    return true;
}

void SpellMenuPage::addScrollBar(float contentHeight) {
    const float viewHeight = visibleSize.height;
    // Besides hiding a needless bar, this keeps the range in the callback below above zero, so its
    // division is sound.
    if (contentHeight <= viewHeight)
        return;  // everything shows: nothing to say
    scrollBar = qe::NineSlice::create(kScrollBarPicture);
    const float width = kScrollBarWidth * layoutScale;
    // The bar takes the same share of the view as the view takes of the sheet: 960 * 960 / 2396 is
    // about 385. The lower limit of three widths keeps it visible on a very long sheet.
    const float height = std::max(viewHeight * viewHeight / contentHeight, 3 * width);
    scrollBar->setContentSize({width, height});
    scrollBar->setColor(kSpellGreyDark);
    scrollBar->setOpacity(kScrollBarOpacity);
    // A child of the page, not of the scroll view, so it stays put while the sheet moves; the
    // order 1 draws it over the sheet.
    addChild(scrollBar, 1);
    // The bar's share of the way down follows the sheet's.
    auto follow = [this, width, height, contentHeight, viewHeight](qe::ScrollView* view) {
        const float range = contentHeight - viewHeight;
        // Gives 0 at the top of the sheet and 1 at the bottom: for the 960 view, offset -1436
        // gives 0 / 1436 and offset 0 gives 1436 / 1436. The clamp keeps the bar inside the view
        // if the sheet is pulled past either end.
        const float down =
            std::clamp((view->contentOffset().y - (viewHeight - contentHeight)) / range, 0.0f, 1.0f);
        scrollBar->setPosition(visibleSize.width - width,
                               viewHeight - height / 2 - down * (viewHeight - height));
    };
    // Places the bar once by hand, since no scrolling has happened yet. It reads the current
    // offset, so init must have set that before calling this method.
    follow(scrollView);
    // The stored callback holds a bare pointer to the page and uses scrollBar, so it must not be
    // called once the page is gone.
    scrollView->setOnScroll(follow);
}

float SpellMenuPage::addTitle(float y, float unit, bool chinese) {
    qe::Sprite* title = qe::Sprite::create(chinese ? kTitleChinese : kTitleOther);
    // Larger than the buttons' scale, and centred: the wordmark leads the sheet.
    title->setScale(layoutScale * kTitleGrowth);
    // The content size is the unscaled one, so the scale set on the sprite has to be multiplied in
    // again to get the height on the sheet.
    const float th = title->contentSize().height * layoutScale * kTitleGrowth;
    y -= 2 * unit;
    title->setPosition(visibleSize.width / 2, y - th / 2);
    scrollView->addChild(title);
    return y - th - unit;
}

qe::ImageButton* SpellMenuPage::button(const std::string& picture, void (SpellMenuPage::*handler)(qe::Ref*)) {
    // Each picture given here needs a partner with _p in its name for the pressed state.
    qe::ImageButton* item = qe::ImageButton::create(picture, pressedPicture(picture), this, handler);
    item->setScale(layoutScale);
    return item;
}

float SpellMenuPage::addModeButtons(float y, bool chinese, std::vector<qe::MenuItem*>& items) {
    const float w = visibleSize.width;
    for (const ModeButton& mode : kModeButtons) {
        if (!chinese && !mode.otherPicture)
            continue;
        qe::ImageButton* item = button(chinese ? mode.chinesePicture : mode.otherPicture, mode.handler);
        const float bw = item->contentSize().width * layoutScale;
        const float bh = item->contentSize().height * layoutScale;
        // Positions are centres, so half the height is taken off before placing and the other half
        // after the label. Nothing is added between, so neighbouring buttons touch and any visible
        // gap must be part of the pictures.
        y -= bh / 2;
        item->setPosition(w / 2, y);
        items.push_back(item);
        // Recorded only for buttons really shown, which keeps the digits in step with the sheet in
        // either language.
        modeHandlers_.push_back(mode.handler);

        // The score keeps its proportion to the button through its font size alone.
        const int best = SpellHighScore::sharedHighScore()->getHighScore(mode.type);
        qe::Label* label =
            qe::Label::create(std::to_string(best), kSpellNumberFont, kScoreFontSize * layoutScale);
        label->setColor(kSpellBackgroundGrey);
        const float lh = label->contentSize().height;
        // Centred in the middle of the button's right half: on a view 640 wide, a button 400 wide
        // gets its number at 320 + 100 = 420. The number's centre sits 5/12 of its own height
        // below the button's.
        label->setPosition(w / 2 + 0.25f * bw, y - 5 * lh / 12);
        // Stored by type rather than by table row, so skipped rows leave their slots null and
        // highScoreChanged finds a label without a search.
        highScoreLabels[labelIndex(mode.type)] = label;
        y -= bh / 2;
    }
    return y;
}

float SpellMenuPage::addSettingsRow(float y, std::vector<qe::MenuItem*>& items) {
    SpellMusic* music = SpellMusic::sharedMusic();
    // The toggle is scaled as a whole: its pictures hang from its lower-left corner.
    auto toggle = [&](const char* on, const char* off, bool isOn, void (SpellMenuPage::*handler)(qe::Ref*)) {
        qe::ToggleButton* item = qe::ToggleButton::create({qe::ImageButton::create(on, pressedPicture(on)),
                                                           qe::ImageButton::create(off, pressedPicture(off))},
                                                          this, handler);
        // Index 0 is the on picture, matching the order given to create. This sets only the
        // starting look; the setting itself lives in SpellMusic.
        item->setSelectedIndex(isOn ? 0 : 1);
        item->setScale(layoutScale);
        return item;
    };
    qe::ToggleButton* musicToggle = toggle("c/menu/menu_btn_bgm_on.png", "c/menu/menu_btn_bgm_off.png",
                                           music->bgMusicOn, &SpellMenuPage::bgmusic_toggled);
    qe::ToggleButton* effectToggle = toggle("c/menu/menu_btn_effect_on.png", "c/menu/menu_btn_effect_off.png",
                                            music->musicEffectOn, &SpellMenuPage::effect_toggled);
    const std::vector<qe::MenuItem*> row = {
        musicToggle, effectToggle, button("c/menu/menu_btn_rate.png", &SpellMenuPage::rate_toggled),
        button("c/menu/menu_btn_share.png", &SpellMenuPage::share_toggled),
        button("c/menu/menu_btn_lb.png", &SpellMenuPage::leaderboard_toggled)};
    // The on and off pictures have one size, so a toggle's width is its on picture's.
    auto scaledWidth = [&](const qe::MenuItem* item) { return item->contentSize().width * layoutScale; };
    const float musicHeight = musicToggle->contentSize().height * layoutScale;
    y -= musicHeight / 2;
    float total = 0;
    for (qe::MenuItem* item : row)
        total += scaledWidth(item);
    // Centres the row as a whole and starts at the first button's centre. Five buttons 100 wide on
    // a 640 view total 500, so x begins at 70 + 50 = 120 and goes on to 220, 320, 420 and 520.
    // Each step is the next button's full width, which fits buttons of one width.
    float x = (visibleSize.width - total) / 2 + scaledWidth(row.front()) / 2;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0)
            x += scaledWidth(row[i]);
        row[i]->setPosition(x, y);
        items.push_back(row[i]);
    }
    return y - musicHeight / 2;
}

void SpellMenuPage::addLearnButtons(float y, bool chinese, std::vector<qe::MenuItem*>& items) {
    const float w = visibleSize.width;
    for (const LearnButton& learn : kLearnButtons) {
        qe::ImageButton* item = button(chinese ? learn.chinesePicture : learn.otherPicture, learn.handler);
        const float bw = item->contentSize().width * layoutScale;
        const float bh = item->contentSize().height * layoutScale;
        y -= bh / 2;
        item->setPosition(w / 2, y);
        items.push_back(item);
        modeHandlers_.push_back(learn.handler);
        qe::Label* label = qe::Label::create("0", kSpellNumberFont, kScoreFontSize * layoutScale);
        label->setColor(kSpellBackgroundGrey);
        label->setPosition(w / 2 + 0.25f * bw, y - 5 * label->contentSize().height / 12);
        learnLabels.push_back(label);
        // Recognised by its handler, so this pointer does not depend on the row's place in the
        // table.
        if (learn.handler == &SpellMenuPage::review_toggled)
            reviewButton = item;
        y -= bh / 2;
    }
}

void SpellMenuPage::refreshLearning() {
    const std::int64_t today = spellToday();
    SpellWordBook& book = SpellWordBook::shared();
    // Both the due count and the run of days are worked out for the one day read above, so the
    // numbers agree even if midnight passes during the call.
    const SpellWordBook::Counts counts = book.counts(today);
    const int values[] = {SpellHighScore::sharedHighScore()->getHighScore(SPELL_GAME_DICTATION), counts.words,
                          spellDaysInARow(book.playDays(), today), counts.due};
    // Stops at the shorter of the two lists; a learning button added without a value here would
    // keep showing its "0".
    for (std::size_t i = 0; i < learnLabels.size() && i < std::size(values); ++i)
        learnLabels[i]->setString(std::to_string(values[i]));
    // The review shows only while words are due; it is the sheet's last button.
    if (reviewButton) {
        reviewButton->setVisible(counts.due > 0);
        // The number is a separate child of the scroll view, not part of the button, so hiding the
        // button alone would leave it floating on the sheet.
        learnLabels.back()->setVisible(counts.due > 0);
    }
}

// ---- Stage and keys ---------------------------------------------------------------------

void SpellMenuPage::onEnter() {
    qe::Layer::onEnter();
    // Back from a game, a review or the word book: the counts may have changed.
    if (!learnLabels.empty())
        refreshLearning();
    qe::log("xxxxxxxxxxx EENNTTEERR xxxxxxxxxxxx");
}

// Opens the question at most once: while it shows, a further call does nothing. The choice to stay
// carries an empty action, as there is nothing to undo on the menu.
void SpellMenuPage::keyBackClicked() {
    if (quitQuestion())
        return;  // the question answers the key itself
    LocalizedString* strings = LocalizedString::sharedInstance();
    std::vector<SpellChoiceLayer::Choice> choices(2);
    choices[0] = {strings->getLocString("quit_yes"), [] { KvAppInfo::exitGame(); }, true, false, false, 'y'};
    choices[1] = {strings->getLocString("quit_no"), {}, false, true, false, 'n'};
    quitQuestion_ = SpellChoiceLayer::create(strings->getLocString("quit_question"), std::move(choices));
    if (quitQuestion_)
        addChild(quitQuestion_.get(), kQuestionZ);
}

SpellChoiceLayer* SpellMenuPage::quitQuestion() const {
    // The reference may outlive the showing, so having a layer is not enough; only one still
    // attached to a parent counts as open. A layer that has left the page stays held until the
    // next back key replaces it.
    return quitQuestion_ && quitQuestion_->parent() ? quitQuestion_.get() : nullptr;
}

void SpellMenuPage::keyMenuClicked() {}

void SpellMenuPage::keyTyped(char ch) {
    if (quitQuestion())
        return;
    // Starts one past the end, so a character that matches nothing is turned away by the range
    // check below.
    std::size_t place = modeHandlers_.size();
    if (ch >= '1' && ch <= '9')
        place = static_cast<std::size_t>(ch - '1');
    else if (ch == '0')
        place = 9;
    for (std::size_t i = 0; i < std::size(kLearnButtons); ++i)
        if (ch == kLearnButtons[i].letterKey)
            place = modeHandlers_.size() - std::size(kLearnButtons) + i;
    if (place >= modeHandlers_.size())
        return;
    // A hidden button cannot be tapped, so its key, whether the letter or a digit, must not open
    // an empty review either.
    if (modeHandlers_[place] == &SpellMenuPage::review_toggled && reviewButton && !reviewButton->isVisible())
        return;
    // A key is no drag: what the last touch did does not count.
    if (modeMenu)
        modeMenu->moved = false;
    (this->*modeHandlers_[place])(nullptr);
}

void SpellMenuPage::highScoreChanged(SPELL_GAME_TYPE type, int score) {
    qe::log("high score changed:%d", score);
    // Dictation has its number on the first learning button instead of in highScoreLabels, so it
    // is handled before the range check.
    if (type == SPELL_GAME_DICTATION && !learnLabels.empty())
        learnLabels.front()->setString(std::to_string(score));
    // Protects the eight-slot array from types that have no place in it.
    if (type < SPELL_GAME_THREE || type > SPELL_GAME_TEST_HARD)
        return;
    // The slot is null for the test modes outside Chinese, and for every mode until init has
    // placed the buttons.
    if (qe::Label* label = highScoreLabels[labelIndex(type)])
        label->setString(std::to_string(score));
}

// ---- Mode buttons -----------------------------------------------------------------------

bool SpellMenuPage::mayStartGame(bool logsRefusal) const {
    // Without a menu nothing can have been dragged, so only the gate decides.
    const bool moved = modeMenu && modeMenu->moved;
    const bool usable = SpellTouch::sharedInstance()->usable;
    if (!moved && usable)
        return true;
    if (logsRefusal) {
        qe::log("moved:%d cantouch:%d", moved ? 1 : 0, usable ? 1 : 0);
        qe::log("return");
    }
    return false;
}

void SpellMenuPage::startGame(qe::Scene* page, bool fade) {
    // Comes before the gate is shut: a failed page must leave the menu able to take the next tap.
    if (!page) {
        qe::log("SpellMenuPage: the game page could not be built; staying on the menu");
        return;
    }
    // Shut before the push, so that a second tap or key during the fade is refused by mayStartGame
    // rather than stacking another page.
    SpellTouch::sharedInstance()->setUsable(false);
    SpellMusic::sharedMusic()->playBtnVoice();
    qe::Director::shared().pushScene(fade ? qe::FadeTransition::create(kFadeSeconds, page, kFadeColor)
                                          : page);
}

void SpellMenuPage::start3_toggled(qe::Ref*) {
    qe::log("start3");
    // The page is built inside the condition, so a refused tap costs no page building; the other
    // handlers keep to the same order.
    if (mayStartGame(true))
        startGame(SpellGamePage::scene(3), true);
}

void SpellMenuPage::start4_toggled(qe::Ref*) {
    qe::log("start4");
    if (!mayStartGame(true))
        return;
    qe::log("not return");
    startGame(SpellGamePage::scene(4), true);
}

void SpellMenuPage::start5_toggled(qe::Ref*) {
    qe::log("start5");
    if (!mayStartGame(true))
        return;
    qe::log("not return");
    startGame(SpellGamePage::scene(5), true);
}

void SpellMenuPage::timed_toggled(qe::Ref*) {
    qe::log("time toggled");
    if (mayStartGame(true))
        startGame(SpellTimedPage::scene(SPELL_GAME_TIMED), false);  // the one mode pushed without a fade
}

void SpellMenuPage::timed180_toggled(qe::Ref*) {
    qe::log("endless toggled");
    if (mayStartGame(true))
        startGame(SpellTimedPage::scene(SPELL_GAME_TIMED_180), true);
}

void SpellMenuPage::t1_toggled(qe::Ref*) {
    if (mayStartGame(false))
        startGame(SpellTestPage::scene(SPELL_GAME_TEST_EASY), true);
}

void SpellMenuPage::t2_toggled(qe::Ref*) {
    if (mayStartGame(false))
        startGame(SpellTestPage::scene(SPELL_GAME_TEST_MEDIUM), true);
}

void SpellMenuPage::t3_toggled(qe::Ref*) {
    if (mayStartGame(false))
        startGame(SpellTestPage::scene(SPELL_GAME_TEST_HARD), true);
}

void SpellMenuPage::dictation_toggled(qe::Ref*) {
    if (mayStartGame(false))
        startGame(SpellDictationPage::scene(), true);
}

void SpellMenuPage::review_toggled(qe::Ref*) {
    if (mayStartGame(false))
        startGame(SpellReviewPage::scene(), true);
}

void SpellMenuPage::wordbook_toggled(qe::Ref*) {
    if (mayStartGame(false))
        startGame(SpellWordBookPage::scene(), true);
}

void SpellMenuPage::progress_toggled(qe::Ref*) {
    if (mayStartGame(false))
        startGame(SpellProgressPage::scene(), true);
}

// ---- Settings row -----------------------------------------------------------------------

void SpellMenuPage::bgmusic_toggled(qe::Ref*) {
    SpellMusic* music = SpellMusic::sharedMusic();
    // Flips the stored setting and ignores the sender. The new value is in place before the button
    // sound is asked for, so the sound is requested under the new setting; effect_toggled does the
    // same.
    music->setBgMusicOn(!music->bgMusicOn);
    music->playBtnVoice();
}

void SpellMenuPage::effect_toggled(qe::Ref*) {
    SpellMusic* music = SpellMusic::sharedMusic();
    music->setMusicEffectOn(!music->musicEffectOn);
    music->playBtnVoice();
}

void SpellMenuPage::rate_toggled(qe::Ref*) {
    qe::log("rate toggled");
    KvRate().goToRatePage(KvBuildSettings::shared().value(KvBuildSetting::StoreId).c_str());
}

std::string SpellMenuPage::shareText(bool chinese, const std::string& link) {
    return std::string(chinese ? kShareLeadChinese : kShareLeadOther) + link;
}

void SpellMenuPage::share_toggled(qe::Ref*) {
    // Where sharing is not available the tap ends silently; only a missing link, checked next,
    // gets a tip on the screen.
    if (!KvShare::available())
        return;
    const std::string& link = KvBuildSettings::shared().value(KvBuildSetting::MenuShareLink);
    if (link.empty()) {
        qe::log("share: no menu share link is configured (%s); nothing is shared",
                KvBuildSettings::name(KvBuildSetting::MenuShareLink));
        KvTipLabel::showText(LocalizedString::sharedInstance()->getLocString("no_share_link"), nullptr);
        return;
    }
    // The text is a temporary that lives until this call returns, so the pointer is good only for
    // its duration.
    KvShare::share(shareText(spellLanguageIsChinese(), link).c_str());
}

void SpellMenuPage::leaderboard_toggled(qe::Ref*) {
    // Opens the board for the mode played last, not for one chosen on this page.
    spellShowBoard(SpellHighScore::sharedHighScore()->lastPlayedType());
}
