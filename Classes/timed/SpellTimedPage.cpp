/*
 * Runs one timed spelling game, from laying out the tiles to switching to the result page. Tile
 * taps and typed letters reach letter_button_pressed, which edits inputItems; updateWordLabel then
 * redraws the word from that list. The check button looks the word up and goes to acceptWord or
 * rejectWord, and both finish in an animation callback that redraws the label. inputItems and the
 * tiles' selected flags describe the same choice, so letters are taken back through
 * removeInputItem, which changes both. Meanwhile tick counts the time down and at zero leads
 * through showTimeUpTips to finish_show_timeup_tip.
 */
#include "timed/SpellTimedPage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/Log.h"
#include "core/Director.h"
#include "data/SpellHighScore.h"
#include "data/SpellMusic.h"
#include "data/WordDB.h"
#include "pagekit/SpellGameParts.h"
#include "pagekit/SpellPageScene.h"
#include "pagekit/SpellTileKeys.h"
#include "pagekit/SpellTimeUp.h"
#include "scene/ColorLayer.h"
#include "scene/FadeTransition.h"
#include "scene/Scene.h"
#include "timed/SpellTimedLetters.h"
#include "timed/SpellTimedScorePage.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/Sprite.h"
#include "util/SpellPageStyle.h"
#include "widgets/KvAction.h"
#include "widgets/SpellPauseLayer.h"
#include "widgets/SpellTouch.h"
#include "widgets/TimedLetterButton.h"

namespace {

// Measured in buildTiles to get the scale shared by the tiles and the delete and check buttons.
constexpr const char* kTilePicture = "c/game2/game_btn_orange2.png";

// Fourteen tiles in four columns fill three rows and two places of a fourth. Delete and check take
// the two places left, so a change here needs new positions for them too.
constexpr int kColumns = 4;
constexpr float kUnderlineWidth = 200;
constexpr float kCheckShakeAngle = 6;
constexpr float kCheckShakeStep = 0.06f;
constexpr float kCheckShakeRest = 5;
// Words of this many letters or fewer that the list does not hold are "TOO SHORT".
constexpr std::size_t kShortWordLength = 2;

}  // namespace

// ---- Creation -------------------------------------------------------------------------

qe::Scene* SpellTimedPage::scene(int type) {
    return spellPageScene(create(type));
}

SpellTimedPage::SpellTimedPage(int type) : gameType(static_cast<SPELL_GAME_TYPE>(type)) {}

SpellTimedPage::~SpellTimedPage() = default;

bool SpellTimedPage::init() {
    if (!qe::Layer::init())
        return false;
    setKeypadEnabled(true);
    // loadNextGame counts down from totalTicks, so it is set here, before the game can start: 4500
    // ticks of 0.02 s make 90 s.
    countdown.totalTicks = gameType == SPELL_GAME_TIMED ? kTicks90 : kTicks180;
    countdown.remainTicks = countdown.totalTicks;
    buildLayout();
    return true;
}

// ---- Layout ---------------------------------------------------------------------------

void SpellTimedPage::buildLayout() {
    // y runs down the page as a cursor. A block is centred half its height below the cursor, which
    // then moves on past it, so a new block shifts what follows.
    qe::Director& director = qe::Director::shared();
    winSize = director.winSize();
    const float s = layoutScale = spellLayoutScale();
    const float W = winSize.width;
    const float H = winSize.height;
    const bool chinese = spellLanguageIsChinese();
    const qe::Color3B theme = spellBtnTheme(color).themeColor;
    float y = H;

    const SpellTopBand band = spellAddTopBand(this, y);
    leftBar = band.leftBar;
    rightBar = band.rightBar;
    scoreLabel = band.scoreLabel;
    countdown.attachBars(leftBar, rightBar, H);
    qe::Menu* backMenu = qe::Menu::create(band.back);
    backMenu->setPosition(0, 0);
    addChild(backMenu);
    y -= 0.08f * H;

    wordLabel = qe::Label::create(" ", kSpellLetterFont, 72 * s);
    wordLabel->setColor(theme);
    // Read while the label holds a single space; this one height places the label, the underline
    // below it and the gap above the tiles, whatever word is shown later.
    const float hw = wordLabel->contentSize().height;
    y -= hw / 2;
    wordLabel->setPosition(W / 2, y);
    addChild(wordLabel);
    y -= hw / 2;

    auto* underline = qe::ColorLayer::create(qe::Color4B(kSpellGreyLight, 255), kUnderlineWidth * s, 2 * s);
    underline->setPosition((W - kUnderlineWidth * s) / 2, y);
    addChild(underline);

    inputTipLabel = qe::Label::create(chinese ? "拼出单词" : "INPUT", kSpellLetterFont, 48 * s);
    inputTipLabel->setColor(kSpellGreyLight);
    inputTipLabel->setOpacity(0);
    // Centred two thirds of its height above the underline, which leaves a sixth of the height
    // free below: a prompt 48 high has its centre 32 and its lower edge 8 above the line.
    inputTipLabel->setPosition(W / 2, y + 2 * inputTipLabel->contentSize().height / 3);
    inputTipLabel->runAction(KvAction::input_cursor_anim());
    addChild(inputTipLabel);
    y -= hw / 2;

    buildTiles(y);
}

void SpellTimedPage::buildTiles(float top) {
    const float W = winSize.width;
    const float s = layoutScale;
    float y = top;

    const float pictureWidth = qe::Sprite::create(kTilePicture)->contentSize().width;
    if (pictureWidth > 0) {
        // Four tiles side by side cover 80% of the page's width. With a page 640 wide and a
        // picture 160 wide, a tile gets 128, so the scale is 0.8.
        tileScale = (W * 0.8f / kColumns) / pictureWidth;
    } else {
        qe::log("SpellTimedPage: %s has no width; tiles keep scale 1", kTilePicture);
        tileScale = 1;
    }
    qe::log("btn scale:%.2f", static_cast<double>(tileScale));

    SpellTimedLetters source(*WordDB::sharedDB());
    const std::string letters = source.startingLetters();
    // Tile i is created with index i and stored at position i. The input list refers to tiles by
    // that index, so letterButtons must not be reordered.
    for (int i = 0; i < SpellTimedLetters::kLetterCount; ++i) {
        TimedLetterButton* tile =
            TimedLetterButton::create(color, letters[static_cast<std::size_t>(i)], i, tileScale);
        tile->setTarget(this, &SpellTimedPage::letter_button_pressed);
        letterButtons.push_back(tile);
        addChild(tile);
    }

    const qe::Size tileSize = letterButtons.front()->contentSize();
    const float tw = tileSize.width;
    const float th = tileSize.height;
    y -= th / 2;
    // Centre of the first column, with the block of columns centred on the page. For W = 640 and
    // tw = 128 it is 64 + 64 = 128, and the last column's centre is at 512.
    const float x0 = (W - kColumns * tw) / 2 + tw / 2;
    for (int j = 0; j < SpellTimedLetters::kLetterCount; ++j) {
        // The remainder gives the column and the quotient the row: tile 13 stands in column 1 of
        // row 3, counted from 0.
        letterButtons[static_cast<std::size_t>(j)]->setPosition(x0 + static_cast<float>(j % kColumns) * tw,
                                                                y - static_cast<float>(j / kColumns) * th);
    }

    auto* del = qe::ImageButton::create(kSpellDeletePicture, kSpellDeletePressedPicture, this,
                                        &SpellTimedPage::del_toggled);
    del->setScale(tileScale);
    // Column 2 of row 3, the first place after tile 13; check follows in column 3.
    del->setPosition(x0 + 2 * tw, y - 3 * th);
    deleteButton = del;
    auto* check = qe::ImageButton::create(kSpellCheckPicture, kSpellCheckPressedPicture, this,
                                          &SpellTimedPage::check_toggled);
    check->setScale(tileScale);
    check->setPosition(x0 + 3 * tw, y - 3 * th);
    check->runAction(KvAction::regular_shake(kCheckShakeAngle, kCheckShakeStep, kCheckShakeRest, -1));
    checkButton = check;
    qe::Menu* controls = qe::Menu::create(del, check);
    controls->setPosition(0, 0);
    addChild(controls);

    // y was the centre of the first row, so four tile heights down is half a tile below the lower
    // edge of the last row.
    y -= 4 * th;
    auto* hint = qe::Label::create(
        spellLanguageIsChinese() ? "拼出尽可能多的单词" : "spell out as many words as you can",
        kSpellLetterFont, 32 * s);
    hint->setColor(kSpellGreyLight);
    y -= hint->contentSize().height / 2;
    hint->setPosition(W / 2, y);
    addChild(hint);

    // The clock: as large and as dark as the score, at the foot of the page.
    timeLabel = qe::Label::create(" ", kSpellScoreFont, 64 * s);
    timeLabel->setPosition(W / 2, timeLabel->contentSize().height);
    addChild(timeLabel);
    countdown.attachClock(timeLabel, "%3d", kSpellGreyDark, false);
}

// ---- Stage ----------------------------------------------------------------------------

void SpellTimedPage::onEnter() {
    qe::Layer::onEnter();
    pause.enterStage();
    SpellTouch::sharedInstance()->setUsable(true);
}

void SpellTimedPage::onExit() {
    // The reverse of onEnter: pause leaves the stage before the base class does.
    pause.exitStage();
    qe::Layer::onExit();
}

void SpellTimedPage::onEnterTransitionDidFinish() {
    qe::Layer::onEnterTransitionDidFinish();
    if (started_)
        return;
    started_ = true;
    loadNextGame();
}

void SpellTimedPage::onExitTransitionDidStart() {
    qe::Layer::onExitTransitionDidStart();
}

// ---- Rules ----------------------------------------------------------------------------

void SpellTimedPage::loadNextGame() {
    countdown.start(countdown.totalTicks, spellBtnTheme(color).themeColor);
    schedule(&SpellTimedPage::tick, kTickSeconds);
}

// Tapping a selected tile takes back its letter and those tapped after it. With tiles 3, 7, 1 in
// the list, a tap on 7 gives p = 1, removes positions 2 and 1 and leaves tile 3.
void SpellTimedPage::letter_button_pressed(TimedLetterButton* tile) {
    SpellMusic::sharedMusic()->playBtnVoice();
    if (tile->selected) {
        addInputItem(tile->index);
    } else {
        const int p = indexAtInputList(tile->index);
        // Runs from the end so that an erase does not shift the positions still to be removed.
        for (int k = static_cast<int>(inputItems.size()) - 1; k >= p && k >= 0; --k)
            removeInputItem(k);
    }
    updateWordLabel();
}

void SpellTimedPage::del_toggled(qe::Ref*) {
    SpellMusic::sharedMusic()->playBtnVoice();
    if (inputItems.empty())
        return;
    removeInputItem(static_cast<int>(inputItems.size()) - 1);
    updateWordLabel();
}

void SpellTimedPage::addInputItem(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= letterButtons.size()) {
        qe::log("SpellTimedPage: no tile has index %d", index);
        return;
    }
    // The letter is copied, so the item keeps what was tapped even when the tile gets a new text.
    inputItems.push_back(SpellInputItem{index, letterButtons[static_cast<std::size_t>(index)]->letter[0]});
}

void SpellTimedPage::removeInputItem(int position) {
    // As unsigned, a negative position becomes a huge number, so one comparison rejects both ends.
    if (static_cast<unsigned>(position) >= inputItems.size())
        return;
    const auto at = inputItems.begin() + position;
    // Read before the erase, which invalidates the iterator.
    const int tile = at->buttonIndex;
    if (tile >= 0 && static_cast<std::size_t>(tile) < letterButtons.size())
        letterButtons[static_cast<std::size_t>(tile)]->setSelected(false);
    inputItems.erase(at);
}

int SpellTimedPage::indexAtInputList(int index) const {
    for (std::size_t i = 0; i < inputItems.size(); ++i) {
        if (inputItems[i].buttonIndex == index)
            return static_cast<int>(i);
    }
    return -1;
}

// Rebuilds the label from inputItems, so it also replaces a message such as USED or an accepted
// word that is still showing.
void SpellTimedPage::updateWordLabel() {
    std::string text;
    for (const SpellInputItem& item : inputItems)
        text += item.letter;
    wordLabel->setString(text);
    wordLabel->setOpacity(255);
    qe::log("update word label%d:%s", static_cast<int>(text.size()), text.c_str());
    if (!text.empty()) {
        stopInputPrompt();
        return;
    }
    qe::log("start input tip label ani");
    startInputPrompt();
}

// The running animation is stopped first, so repeated calls do not stack several on the label;
// opacity 0 is the same starting state as in buildLayout.
void SpellTimedPage::startInputPrompt() {
    inputTipLabel->stopAllActions();
    inputTipLabel->setOpacity(0);
    inputTipLabel->runAction(KvAction::input_cursor_anim());
    inputTipLabel->setVisible(true);
}

void SpellTimedPage::stopInputPrompt() {
    inputTipLabel->stopAllActions();
    inputTipLabel->setVisible(false);
}

// The comparison is exact. It works because check_toggled lowers the word before it is looked up
// here and stored by acceptWord. A null word counts as not used.
bool SpellTimedPage::isWordUsed(const char* word) const {
    return word && std::find(usedWords.begin(), usedWords.end(), word) != usedWords.end();
}

void SpellTimedPage::addScore(int points) {
    score += points;
    char text[16];
    std::snprintf(text, sizeof text, "%d", score);
    scoreLabel->setString(text);
}

void SpellTimedPage::check_toggled(qe::Ref*) {
    SpellMusic::sharedMusic()->playBtnVoice();
    std::string word;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (const SpellInputItem& item : inputItems)
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(item.letter)));
    stopInputPrompt();
    // Acceptance needs both answers, and rejectWord uses the second to choose its message.
    const bool exists = WordDB::sharedDB()->isWordExist(word.c_str());
    const bool used = isWordUsed(word.c_str());
    if (exists && !used)
        acceptWord(word);
    else
        rejectWord(word, used);
}

// Letters of the unselected tiles. The tiles of the word being built are selected and so left out:
// with five letters tapped, nine remain.
std::string SpellTimedPage::existingLetters() const {
    std::string letters;
    for (const TimedLetterButton* tile : letterButtons) {
        if (!tile->selected)
            letters += tile->letter;
    }
    return letters;
}

// The word label is left alone here: the word stays visible during the score flight, and
// add_score_anim_finished then redraws the label and adds the point.
void SpellTimedPage::acceptWord(const std::string& word) {
    usedWords.push_back(word);
    qe::log("%s right", word.c_str());
    SpellMusic::sharedMusic()->playRightVoice();

    SpellGameEffects::flyPoint(this, wordLabel->position(), scoreLabel->position(),
                               spellBtnTheme(color).themeColor,
                               [this](qe::Node* node) { add_score_anim_finished(node); });

    const int n = static_cast<int>(inputItems.size());
    // Must be read before the loop below, because removeInputItem deselects the word's tiles and
    // they would then count as existing letters.
    const std::string existing = existingLetters();
    qe::log("existchars%ld:%s", static_cast<long>(existing.size()), existing.c_str());
    const std::string refill = SpellTimedLetters(*WordDB::sharedDB()).refillLetters(n, existing);
    // refillLetters gives at least n letters, so index k is in range. Each tile gets its new
    // letter before its item goes, since the item holds the tile's index; going backwards keeps
    // the lower positions valid.
    for (int k = n - 1; k >= 0; --k) {
        const int tile = inputItems[static_cast<std::size_t>(k)].buttonIndex;
        letterButtons[static_cast<std::size_t>(tile)]->setText(refill[static_cast<std::size_t>(k)]);
        removeInputItem(k);
    }
}

void SpellTimedPage::rejectWord(const std::string& word, bool used) {
    // A used word is reported as such at any length. Otherwise an unlisted word of two letters, or
    // an empty input, gives TOO SHORT and one of three letters gives ERROR.
    const char* message = used ? "USED" : word.size() <= kShortWordLength ? "TOO SHORT" : "ERROR";
    wordLabel->setString(message);
    SpellMusic::sharedMusic()->playErrorVoice();
    // The tapped letters stay in inputItems during the shake; error_anim_finished clears them
    // afterwards.
    SpellGameEffects::shakeBy(wordLabel, 10, [this] { error_anim_finished(); });
}

void SpellTimedPage::add_score_anim_finished(qe::Node* flight) {
    // Letters tapped during the flight are already in inputItems, so this shows them in place of
    // the accepted word.
    updateWordLabel();
    addScore(1);
    if (flight)
        flight->removeFromParent();
}

void SpellTimedPage::error_anim_finished() {
    for (int k = static_cast<int>(inputItems.size()) - 1; k >= 0; --k)
        removeInputItem(k);
    updateWordLabel();
}

// ---- Countdown and the end ------------------------------------------------------------

void SpellTimedPage::tick(float) {
    // A paused tick returns before step(), so the remaining time stands still while the schedule
    // keeps running.
    if (pause.isPaused())
        return;
    if (countdown.step() <= 0) {
        SpellMusic::sharedMusic()->playTimeoutVoice();
        // Without this the next tick would show the time-up cover again.
        unschedule(&SpellTimedPage::tick);
        showTimeUpTips();
    }
}

void SpellTimedPage::stopTick() {
    if (countdown.stop())
        unschedule(&SpellTimedPage::tick);
}

void SpellTimedPage::updateProgressBar() {
    countdown.fillBars();
}

void SpellTimedPage::showTimeUpTips() {
    SpellHighScore::sharedHighScore()->setHighScore(gameType, score);
    tipPos = qe::Vec2(winSize.width / 2, winSize.height / 2);
    // A non-null timeUpLayer is also the sign by which keyTyped stops taking letters.
    timeUpLayer = SpellTimeUp::show(this, "SpellTimedPage", tipPos, kTimeUpHoldSeconds, kTimeUpHoldSeconds,
                                    [this] { finish_show_timeup_tip(); });
}

void SpellTimedPage::finish_show_timeup_tip() {
    // The result page takes the list by value, so usedWords here stays as it is.
    qe::Scene* result = SpellTimedScorePage::scene(gameType, score, color, usedWords);
    spellShowResult(result, "SpellTimedPage");
}

void SpellTimedPage::back_toggled(qe::Ref*) {
    spellGoBack();
}

// ---- Keys -----------------------------------------------------------------------------

void SpellTimedPage::keyBackClicked() {
    // The page is left only when pause.open() returns false.
    if (!pause.open())
        back_toggled(nullptr);
}

void SpellTimedPage::keySpaceClicked() {
    pause.open();
}

void SpellTimedPage::keyBackspaceClicked() {
    // The button handlers ignore their sender, so the keys can pass null and share the buttons'
    // path.
    del_toggled(nullptr);
}

void SpellTimedPage::keyEnterClicked() {
    check_toggled(nullptr);
}

void SpellTimedPage::keyTyped(char ch) {
    // The time-up cover takes the touches meant for the tiles; typing stops with them.
    if (timeUpLayer)
        return;
    // The tap selects the tile, so typing a letter twice takes two tiles that show it; when no
    // unselected one is left, the key does nothing.
    if (TimedLetterButton* tile =
            spellTileForKey(letterButtons, ch, [](const TimedLetterButton& t) { return !t.selected; }))
        tile->buttonCallback(nullptr);
}
