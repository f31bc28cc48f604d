/*
 * Runs one typing game as a loop of questions driven by taps, keys and a scheduled tick. Each
 * round clears the input, draws a word not yet in usedWords and restarts the countdown; a right
 * check comes back to the same loop through the end of the score flight, a wrong one only reopens
 * the input after the shake. The flag checking spans both animations, and a non-null timeUpLayer
 * marks the game as ending. The protected virtual methods are the points where a derived game
 * swaps the word, the question, the judging or the ending without touching the loop.
 */
#include "testmode/SpellTestPage.h"

#include <cctype>

#include "base/Log.h"
#include "core/Director.h"
#include "data/SpellHighScore.h"
#include "data/SpellMusic.h"
#include "data/SpellWordBook.h"
#include "data/WordDB.h"
#include "pagekit/SpellGameEffects.h"
#include "pagekit/SpellGameParts.h"
#include "pagekit/SpellPageScene.h"
#include "pagekit/SpellTileKeys.h"
#include "pagekit/SpellTimeUp.h"
#include "scene/ColorLayer.h"
#include "scene/FadeTransition.h"
#include "scene/Scene.h"
#include "testmode/SpellTestScorePage.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/Sprite.h"
#include "util/SpellMeaningLines.h"
#include "util/SpellPageStyle.h"
#include "widgets/KvAction.h"
#include "widgets/SpellLetterButton.h"
#include "widgets/SpellPauseLayer.h"
#include "widgets/SpellTouch.h"

namespace {

// The layout in init() counts on six: 26 letters then end in the second column of the fifth row,
// which leaves room for delete in the third and check in the sixth.
constexpr int kColumns = 6;

}  // namespace

qe::Scene* SpellTestPage::scene(int type) {
    return spellPageScene(create(type));
}

// The number is cast unchecked; a value that is neither easy nor medium plays with the default
// band of grades.
SpellTestPage::SpellTestPage(int type) : gameType(static_cast<SPELL_GAME_TYPE>(type)) {}

SpellTestPage::~SpellTestPage() = default;

void SpellTestPage::gradeBounds(int type, int& lower, int& upper) {
    SpellTestWords::gradeBounds(type, lower, upper);
}

bool SpellTestPage::init() {
    if (!qe::Layer::init())
        return false;
    const float s = spellLayoutScale();
    const float unit = qe::Director::shared().visibleSize().width / 640;
    winSize = qe::Director::shared().winSize();
    const float W = winSize.width;
    const float H = winSize.height;
    float y = H;

    const SpellTopBand band = spellAddTopBand(this, y);
    leftBar = band.leftBar;
    rightBar = band.rightBar;
    scoreLabel = band.scoreLabel;
    countdown.attachBars(leftBar, rightBar, H);
    clockLabel = spellAddClockBesideScore(this, band);
    countdown.attachClock(clockLabel);

    const float f = 48 * s;
    meaningLabel = qe::Label::create(" ", kSpellTextFont, f, qe::Size(0.8f * W, 4 * f),
                                     qe::TextHAlign::Center, qe::TextVAlign::Center);
    meaningLabel->setColor(kSpellGreyDark);
    addChild(meaningLabel);

    wordLabel = qe::Label::create(" ", kSpellLetterFont, 72 * s);
    wordLabel->setColor(spellTextOnPage(spellBtnTheme(color).themeColor));
    const float hw = wordLabel->contentSize().height;
    addChild(wordLabel);

    inputTipLabel =
        qe::Label::create(spellLanguageIsChinese() ? "拼出单词" : "INPUT", kSpellLetterFont, 48 * s);
    inputTipLabel->setColor(kSpellGreyLight);
    inputTipLabel->setOpacity(0);
    addChild(inputTipLabel);

    auto* underline = qe::ColorLayer::create(qe::Color4B(kSpellGreyLight, 255), 200 * s, 2 * s);
    addChild(underline);

    // Loaded only to measure its width. A missing or zero-width picture fails the build here,
    // before the division below.
    const qe::Sprite* tilePicture = qe::Sprite::create(spellBtnTheme(color).tilePicture);
    const float natural = tilePicture ? tilePicture->contentSize().width : 0;
    if (natural <= 0) {
        qe::log("SpellTestPage: no tile picture %s", spellBtnTheme(color).tilePicture);
        return false;
    }
    // Six tiles together take 90% of the width: with W = 640 a tile is 96 wide, so a picture 120
    // wide gets scale 0.8.
    tileScale = (W * 0.9f / kColumns) / natural;
    qe::log("btn scale:%.2f", tileScale);
    for (int i = 0; i < kLetterCount; ++i) {
        SpellLetterButton* tile = SpellLetterButton::create(color, static_cast<char>('a' + i), i, tileScale);
        tile->setTarget(this, &SpellTestPage::letter_button_pressed);
        letterButtons.push_back(tile);
    }

    const qe::Size tileSize = letterButtons.front()->contentSize();
    const float tw = tileSize.width;
    const float th = tileSize.height;
    const float grid = 5 * th + 12 * unit;
    // Splits the space left above the tile grid, after two word heights, into two equal gaps. The
    // word ends up centred at grid + hw, with the underline half a word height below it, and the
    // meaning sits midway between the starting y and grid + 2 * hw.
    const float g = ((y - grid) - 2 * hw) / 2;
    y -= g;
    meaningLabel->setPosition(W / 2, y);
    y -= g + hw;
    wordLabel->setPosition(W / 2, y);
    inputTipLabel->setPosition(W / 2, y);
    underline->setPosition((W - 200 * s) / 2, y - hw / 2);

    // Centre of the top row. Letter i goes to column i % 6 and row i / 6, so z (25) lands in
    // column 1 of row 4; the fifth row ends 12 units above the page's bottom edge.
    const float yt = grid - th / 2;
    const float x0 = (W - kColumns * tw) / 2 + tw / 2;
    for (int i = 0; i < kLetterCount; ++i) {
        letterButtons[i]->setPosition(x0 + static_cast<float>(i % kColumns) * tw,
                                      yt - static_cast<float>(i / kColumns) * th);
        addChild(letterButtons[i]);
    }

    auto* del = qe::ImageButton::create(kSpellDeletePicture, kSpellDeletePressedPicture, this,
                                        &SpellTestPage::del_toggled);
    del->setScale(tileScale);
    del->setPosition(x0 + 2 * tw, yt - 4 * th);
    auto* check = qe::ImageButton::create(kSpellCheckPicture, kSpellCheckPressedPicture, this,
                                          &SpellTestPage::check_toggled);
    check->setScale(tileScale);
    check->setPosition(x0 + 5 * tw, yt - 4 * th);

    qe::Menu* menu = qe::Menu::create(band.back, del, check);
    menu->setPosition(0, 0);
    addChild(menu);

    tipPos = qe::Vec2(W / 2, H / 2);
    setKeypadEnabled(true);
    return true;
}

void SpellTestPage::onEnter() {
    qe::Layer::onEnter();
    SpellTouch::sharedInstance()->setUsable(true);
}

// started_ keeps a return to the stage from drawing a new word over the running one; it is also
// what lets the pause open.
void SpellTestPage::onEnterTransitionDidFinish() {
    qe::Layer::onEnterTransitionDidFinish();
    if (started_)
        return;
    started_ = true;
    loadNextGame();
}

// The old tick is stopped before the draw, so a draw that finds nothing leaves no countdown
// running. Clearing checking here is what reopens the check button after a right answer. The word
// enters usedWords at once, so the next draw already avoids it.
void SpellTestPage::loadNextGame() {
    SpellMusic::sharedMusic()->playShowBtnVoice();
    checking = false;
    inputText.clear();
    updateWordLabel();
    stopTick();

    std::unique_ptr<SpellWord> drawn = drawWord();
    if (!drawn) {
        endWithoutWord();
        return;
    }
    curWord = std::move(drawn);
    usedWords.insert(curWord->word);
    showQuestion();
    countdown.start(kTicksPerWord, spellBtnTheme(color).themeColor);
    schedule(&SpellTestPage::page_tick, kTickInterval);
}

// The pool is built on the first call and kept, so the band size it counts serves all later draws.
std::unique_ptr<SpellWord> SpellTestPage::drawWord() {
    if (!words_)
        words_.emplace(*WordDB::sharedDB(), gameType);
    return words_->draw(usedWords);
}

void SpellTestPage::showQuestion() {
    meaningLabel->setString(spellMeaningByParts(curWord->cndesc));  // one line per part of speech
}

// words_ is filled only by this class's drawWord(); a derived game that replaces that without
// calling it must judge answers itself, or every answer is wrong.
bool SpellTestPage::isRightAnswer(const std::string& typed) {
    return curWord && words_ && words_->answers(curWord->word, typed);
}

// Dropping curWord first means no word is recorded as missed and the result page gets empty texts.
void SpellTestPage::endWithoutWord() {
    curWord.reset();
    meaningLabel->setString(" ");
    if (timeUpLayer)
        return;  // the game is already ending
    SpellMusic::sharedMusic()->playTimeoutVoice();
    showTimeUpTips();
}

void SpellTestPage::letter_button_pressed(SpellLetterButton* tile) {
    SpellMusic::sharedMusic()->playBtnVoice();
    inputText += tile->letter;
    updateWordLabel();
}

void SpellTestPage::del_toggled(qe::Ref*) {
    SpellMusic::sharedMusic()->playBtnVoice();
    if (inputText.empty())
        return;
    inputText.pop_back();
    updateWordLabel();
}

// The prompt's running actions are stopped before a new blink starts, so repeated calls with no
// letters do not stack animations.
void SpellTestPage::updateWordLabel() {
    wordLabel->setString(inputText);
    wordLabel->setOpacity(255);
    if (!inputText.empty()) {
        inputTipLabel->stopAllActions();
        inputTipLabel->setVisible(false);
        return;
    }
    qe::log("start input tip label ani");
    inputTipLabel->stopAllActions();
    inputTipLabel->setOpacity(0);
    inputTipLabel->runAction(KvAction::input_cursor_anim());
    inputTipLabel->setVisible(true);
}

// checking is set before the answer is judged and is cleared in loadNextGame() after a right
// answer or in error_anim_finished() after a wrong one; a path that reaches neither would leave
// the button dead. The prompt is hidden because it shares the word's place, where "ERROR" may
// appear.
void SpellTestPage::check_toggled(qe::Ref*) {
    if (checking)
        return;
    checking = true;
    inputTipLabel->stopAllActions();
    inputTipLabel->setVisible(false);
    if (isRightAnswer(inputText)) {
        SpellMusic::sharedMusic()->playRightVoice();
        answeredRight();
        startScoreFlight();
        return;
    }
    wordLabel->setString("ERROR");
    SpellMusic::sharedMusic()->playErrorVoice();
    startErrorShake();
}

void SpellTestPage::startScoreFlight() {
    SpellGameEffects::flyPoint(this, wordLabel->position(), scoreLabel->position(),
                               spellBtnTheme(color).themeColor,
                               [this](qe::Node* label) { add_score_anim_finished(label); });
}

// The point is added before the next word is loaded, because loading can end the game and then
// records the score: at 4 points, this answer must make it 5 first.
void SpellTestPage::add_score_anim_finished(qe::Node* flight) {
    updateWordLabel();
    addNumber(1);
    flight->removeFromParent();
    loadNextGame();
}

void SpellTestPage::startErrorShake() {
    wordLabel->setColor(spellTextOnPage(spellBtnTheme(color).themeColor));
    SpellGameEffects::shakeBy(wordLabel, 10, [this] { error_anim_finished(); });
}

void SpellTestPage::error_anim_finished() {
    wordLabel->setColor(spellTextOnPage(spellBtnTheme(color).themeColor));
    inputText.clear();
    updateWordLabel();
    checking = false;
}

void SpellTestPage::addNumber(int number) {
    score += number;
    scoreLabel->setString(std::to_string(score));
}

// Counts calls, not the time passed in: 750 steps of 0.02 s make 15 s. The tick is unscheduled
// before timeRanOut(), so an override starts with no tick running.
void SpellTestPage::page_tick(float) {
    if (countdown.step() > 0)
        return;
    SpellMusic::sharedMusic()->playTimeoutVoice();
    unschedule(&SpellTestPage::page_tick);
    timeRanOut();
}

void SpellTestPage::timeRanOut() {
    showTimeUpTips();
}

void SpellTestPage::stopTick() {
    if (countdown.stop())
        unschedule(&SpellTestPage::page_tick);
}

void SpellTestPage::updateProgressBar() {
    countdown.fillBars();
}

// The score and the unanswered word are stored before the cover goes up, so they do not depend on
// the result page being reached. Setting timeUpLayer then shuts out typed letters, the pause and a
// second ending.
void SpellTestPage::showTimeUpTips() {
    SpellHighScore::sharedHighScore()->setHighScore(gameType, score);
    SpellWordBook::keepMissed(curWord ? curWord->word : nullptr, gameType);
    timeUpLayer = SpellTimeUp::show(this, "SpellTestPage", tipPos, kTimeUpSeconds, kTimeUpSeconds,
                                    [this] { finish_show_timeup_tip(); });
}

// The texts still belong to curWord; the result page copies them while it is being built, so this
// page may go away afterwards.
qe::Scene* SpellTestPage::resultScene() {
    const char* word = curWord ? curWord->word : "";
    const char* meaning = curWord ? curWord->cndesc : "";
    return SpellTestScorePage::scene(gameType, score, color, word, meaning);
}

void SpellTestPage::finish_show_timeup_tip() {
    qe::Scene* result = resultScene();
    spellShowResult(result, "SpellTestPage");
}

void SpellTestPage::back_toggled(qe::Ref*) {
    spellGoBack();
}

void SpellTestPage::keyBackClicked() {
    back_toggled(nullptr);
}

void SpellTestPage::keyTyped(char ch) {
    if (timeUpLayer)
        return;
    // The filter accepts every tile because letters are never used up here. The key goes through
    // the tile's own callback, the same route as a tap.
    if (SpellLetterButton* tile =
            spellTileForKey(letterButtons, ch, [](const SpellLetterButton&) { return true; }))
        tile->buttonCallback(nullptr);
}

void SpellTestPage::keyBackspaceClicked() {
    del_toggled(nullptr);
}

void SpellTestPage::keyEnterClicked() {
    check_toggled(nullptr);
}
