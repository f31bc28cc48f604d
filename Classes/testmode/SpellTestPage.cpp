#include "testmode/SpellTestPage.h"

#include <cctype>

#include "actions/CallBack.h"
#include "actions/Delay.h"
#include "actions/FadeIn.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "core/Director.h"
#include "data/SpellHighScore.h"
#include "data/SpellMusic.h"
#include "data/SpellWordBook.h"
#include "data/WordDB.h"
#include "scene/ColorLayer.h"
#include "scene/FadeTransition.h"
#include "scene/Scene.h"
#include "testmode/SpellTestScorePage.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/Sprite.h"
#include "util/SpellGameParts.h"
#include "util/SpellLayout.h"
#include "util/SpellPageStyle.h"
#include "widgets/KvAction.h"
#include "widgets/SpellLetterButton.h"
#include "widgets/SpellPauseLayer.h"
#include "widgets/SpellTipLabel.h"
#include "widgets/SpellTouch.h"

namespace {

constexpr int kColumns = 6;
constexpr float kFlightFadeSeconds = 0.06f;
constexpr float kFlightMoveSeconds = 0.8f;
constexpr float kShakeStepSeconds = 0.08f;
// A band whose draws keep failing is taken as empty after this many in a row.
constexpr int kMaxEmptyDraws = 3;
// Draws that repeat an asked word before one is taken anyway (only a band with a handful
// of words left unasked gets near it).
constexpr int kMaxRepeatedDraws = 1000;

}  // namespace

qe::Scene* SpellTestPage::scene(int type) {
    qe::Scene* container = qe::Scene::create();
    if (SpellTestPage* page = create(type))
        container->addChild(page);
    return container;
}

SpellTestPage::SpellTestPage(int type) : gameType(static_cast<SPELL_GAME_TYPE>(type)) {}

SpellTestPage::~SpellTestPage() = default;

void SpellTestPage::gradeBounds(int type, int& lower, int& upper) {
    switch (type) {
        case SPELL_GAME_TEST_EASY:
            lower = 0;
            upper = 3;
            break;
        case SPELL_GAME_TEST_MEDIUM:
            lower = 3;
            upper = 5;
            break;
        default:
            lower = 5;
            upper = 10;
            break;
    }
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
    updateProgressBar();

    const float f = 48 * s;
    meaningLabel = qe::Label::create(" ", kSpellTextFont, f, qe::Size(0.8f * W, 4 * f),
                                     qe::TextHAlign::Center, qe::TextVAlign::Center);
    meaningLabel->setColor(kSpellGreyDark);
    addChild(meaningLabel);

    wordLabel = qe::Label::create(" ", kSpellLetterFont, 72 * s);
    wordLabel->setColor(spellBtnTheme(color).themeColor);
    const float hw = wordLabel->contentSize().height;
    addChild(wordLabel);

    inputTipLabel =
        qe::Label::create(spellLanguageIsChinese() ? "拼出单词" : "INPUT", kSpellLetterFont, 48 * s);
    inputTipLabel->setColor(kSpellGreyLight);
    inputTipLabel->setOpacity(0);
    addChild(inputTipLabel);

    auto* underline = qe::ColorLayer::create(qe::Color4B(kSpellGreyLight, 255), 200 * s, 2 * s);
    addChild(underline);

    const qe::Sprite* tilePicture = qe::Sprite::create(spellBtnTheme(color).tilePicture);
    const float natural = tilePicture ? tilePicture->contentSize().width : 0;
    if (natural <= 0) {
        qe::log("SpellTestPage: no tile picture %s", spellBtnTheme(color).tilePicture);
        return false;
    }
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
    const float g = ((y - grid) - 2 * hw) / 2;
    y -= g;
    meaningLabel->setPosition(W / 2, y);
    y -= g + hw;
    wordLabel->setPosition(W / 2, y);
    inputTipLabel->setPosition(W / 2, y);
    underline->setPosition((W - 200 * s) / 2, y - hw / 2);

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

void SpellTestPage::onEnterTransitionDidFinish() {
    qe::Layer::onEnterTransitionDidFinish();
    loadNextGame();
}

void SpellTestPage::loadNextGame() {
    SpellMusic::sharedMusic()->playShowBtnVoice();
    checking = false;
    inputText.clear();
    updateWordLabel();
    stopTick();

    SpellWord* drawn = drawWord();
    if (!drawn) {
        endWithoutWord();
        return;
    }
    curWord.reset(drawn);
    showQuestion();
    leftBar->setColor(spellBtnTheme(color).themeColor);
    rightBar->setColor(spellBtnTheme(color).themeColor);

    remainTicks = kTicksPerWord;
    totalTicks = kTicksPerWord;
    schedule(&SpellTestPage::page_tick, kTickInterval);
}

void SpellTestPage::showQuestion() {
    meaningLabel->setString(curWord->cndesc);
}

bool SpellTestPage::isRightAnswer(const std::string& typed) const {
    return curWord && typed == curWord->word;
}

SpellWord* SpellTestPage::drawWord() {
    int lower = 0, upper = 0;
    gradeBounds(gameType, lower, upper);
    WordDB* store = WordDB::sharedDB();
    if (bandSize_ < 0)
        bandSize_ = store->countTestWords(lower, upper);
    if (bandSize_ == 0) {
        qe::log("no test word has a grade between %d and %d", lower, upper);
        return nullptr;
    }
    // Once every word of the band was asked, a repeat is the only word there is.
    const bool bandUsedUp = bandSize_ > 0 && usedWords.size() >= static_cast<std::size_t>(bandSize_);
    int emptyDraws = 0;
    int repeatedDraws = 0;
    while (true) {
        qe::log("====================");
        SpellWord* word = store->getTestWord(lower, upper);
        if (!word) {
            if (++emptyDraws >= kMaxEmptyDraws) {
                qe::log("no test word could be drawn between grades %d and %d", lower, upper);
                return nullptr;
            }
            continue;
        }
        emptyDraws = 0;
        const std::string text = word->word;
        if (usedWords.count(text)) {
            if (bandUsedUp || ++repeatedDraws >= kMaxRepeatedDraws) {
                qe::log("word[%s] repeated, asked again: every word of the band was asked, listsize:%ld",
                        text.c_str(), static_cast<long>(usedWords.size()));
                return word;
            }
            qe::log("word[%s] repeated, listsize:%ld", text.c_str(), static_cast<long>(usedWords.size()));
            delete word;
            continue;
        }
        usedWords.insert(text);
        qe::log("word[%s] can use, listsize:%ld", text.c_str(), static_cast<long>(usedWords.size()));
        return word;
    }
}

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
    qe::Label* flight = qe::Label::create("+1", kSpellNumberFont, 48 * spellLayoutScale());
    flight->setColor(spellBtnTheme(color).themeColor);
    flight->setPosition(wordLabel->position());
    flight->setOpacity(0);
    addChild(flight);
    flight->runAction(qe::Sequence::create(
        qe::FadeIn::create(kFlightFadeSeconds),
        qe::MoveTo::create(kFlightMoveSeconds, scoreLabel->position()),
        qe::CallBack::create([this](qe::Node* label) { add_score_anim_finished(label); })));
}

void SpellTestPage::add_score_anim_finished(qe::Node* flight) {
    updateWordLabel();
    addNumber(1);
    flight->removeFromParent();
    loadNextGame();
}

void SpellTestPage::startErrorShake() {
    wordLabel->setColor(spellBtnTheme(color).themeColor);
    wordLabel->runAction(qe::Sequence::create(
        qe::MoveBy::create(kShakeStepSeconds, {-10, 0}), qe::MoveBy::create(kShakeStepSeconds, {20, 0}),
        qe::MoveBy::create(kShakeStepSeconds, {-20, 0}), qe::MoveBy::create(kShakeStepSeconds, {20, 0}),
        qe::MoveBy::create(kShakeStepSeconds, {-10, 0}),
        qe::CallBack::create([this] { error_anim_finished(); })));
}

void SpellTestPage::error_anim_finished() {
    wordLabel->setColor(spellBtnTheme(color).themeColor);
    inputText.clear();
    updateWordLabel();
    checking = false;
}

void SpellTestPage::addNumber(int number) {
    score += number;
    scoreLabel->setString(std::to_string(score));
}

void SpellTestPage::page_tick(float) {
    --remainTicks;
    updateProgressBar();
    if (remainTicks > 0)
        return;
    SpellMusic::sharedMusic()->playTimeoutVoice();
    unschedule(&SpellTestPage::page_tick);
    timeRanOut();
}

void SpellTestPage::timeRanOut() {
    showTimeUpTips();
}

void SpellTestPage::stopTick() {
    if (remainTicks <= 0)
        return;
    unschedule(&SpellTestPage::page_tick);
    remainTicks = 0;
}

void SpellTestPage::updateProgressBar() {
    spellFillTimeBars(leftBar, rightBar, totalTicks, remainTicks, winSize.height);
}

void SpellTestPage::showTimeUpTips() {
    SpellHighScore::sharedHighScore()->setHighScore(gameType, score);
    SpellWordBook::keepMissed(curWord ? curWord->word : nullptr, gameType);
    timeUpLayer = SpellPauseLayer::create("Time is up!");
    if (!timeUpLayer) {
        qe::log("SpellTestPage: no time-up cover; the result page follows at once");
        finish_show_timeup_tip();
        return;
    }
    addChild(timeUpLayer);
    SpellTipLabel::showText("TIME UP!", tipPos, nullptr, kTimeUpSeconds);
    timeUpLayer->runAction(qe::Sequence::create(qe::Delay::create(kTimeUpSeconds),
                                                qe::CallBack::create([this] { finish_show_timeup_tip(); })));
}

qe::Scene* SpellTestPage::resultScene() {
    const char* word = curWord ? curWord->word : "";
    const char* meaning = curWord ? curWord->cndesc : "";
    return SpellTestScorePage::scene(gameType, score, color, word, meaning);
}

void SpellTestPage::finish_show_timeup_tip() {
    qe::Scene* result = resultScene();
    qe::Director::shared().replaceScene(
        qe::FadeTransition::create(kSpellResultFadeSeconds, result, kSpellFadeColor));
}

void SpellTestPage::back_toggled(qe::Ref*) {
    SpellMusic::sharedMusic()->playBtnVoice();
    qe::Director::shared().popScene();
}

void SpellTestPage::keyBackClicked() {
    back_toggled(nullptr);
}

void SpellTestPage::keyTyped(char ch) {
    if (timeUpLayer)
        return;
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower < 'a' || lower > 'z')
        return;
    letterButtons[static_cast<std::size_t>(lower - 'a')]->buttonCallback(nullptr);
}

void SpellTestPage::keyBackspaceClicked() {
    del_toggled(nullptr);
}

void SpellTestPage::keyEnterClicked() {
    check_toggled(nullptr);
}
