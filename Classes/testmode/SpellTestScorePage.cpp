/*
 * Lays out the outcome of a finished game from top to bottom and hands nearly all behaviour to
 * shell_. The constructor copies the texts, init() builds the labels and buttons from them, and
 * the stage callbacks tell the shell when the page enters, settles, starts to leave and is gone.
 * Buttons, keys and taps on the word end in calls on the same shell, so this class keeps little
 * more than layout and the hit test.
 */
#include "testmode/SpellTestScorePage.h"

#include "ads/KvAdManager.h"
#include "base/Log.h"
#include "core/Director.h"
#include "data/SpellMusic.h"
#include "input/Touch.h"
#include "input/TouchPriority.h"
#include "pagekit/SpellAddToBook.h"
#include "pagekit/SpellPageScene.h"
#include "pagekit/SpellResultParts.h"
#include "pagekit/SpellWordVoice.h"
#include "scene/FadeTransition.h"
#include "scene/Scene.h"
#include "testmode/SpellTestPage.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "util/SpellMeaningLines.h"
#include "util/SpellPageStyle.h"

qe::Scene* SpellTestScorePage::scene(SPELL_GAME_TYPE type, int score, SPELL_BTN_COLOR color, const char* word,
                                     const char* meaning) {
    return spellPageScene(create(type, score, color, word, meaning));
}

// The replay callback reads replayScene when it is run, not now, so a game set after construction
// is still the one that starts; gameType serves when none is set.
SpellTestScorePage::SpellTestScorePage(SPELL_GAME_TYPE type, int finalScore, SPELL_BTN_COLOR theme,
                                       const char* askedWord, const char* askedMeaning)
    : score(finalScore),
      color(theme),
      gameType(type),
      shell_(
          type, finalScore, [this] { return replayScene ? replayScene() : SpellTestPage::scene(gameType); },
          "SpellTestScorePage") {
    // sizeof needs the member array here, 32 bytes; a parameter also called word would hide it and
    // give the size of a pointer.
    spellCopyText(word, sizeof word, askedWord, "SpellTestScorePage");
    spellCopyText(meaning, sizeof meaning, askedMeaning, "SpellTestScorePage");
}

SpellTestScorePage::~SpellTestScorePage() = default;

bool SpellTestScorePage::init() {
    if (!qe::Layer::init())
        return false;
    winSize = qe::Director::shared().winSize();
    const float W = winSize.width;
    const float H = winSize.height;
    const float s = spellLayoutScale();
    const float u = 0.012f * H;
    const SpellBtnTheme& theme = spellBtnTheme(color);
    float y = H;

    wordLabel =
        qe::Label::create(word, kSpellLetterFont, 90 * qe::Director::shared().visibleSize().width / 640);
    wordLabel->setColor(spellTextOnPage(theme.themeColor));
    const float wh = wordLabel->contentSize().height;
    // y runs down the page: half the height is taken off before placing a centred item and half
    // after. With H = 1000, u is 12 and the word's top edge lies 72 below the page's top.
    y -= 6 * u + wh / 2;
    wordLabel->setPosition(W / 2, y);
    addChild(wordLabel);
    y -= wh / 2;
    // Without a word there is no voice, IPA line or "+", and both pointers stay null; code using
    // them must allow for that.
    if (word[0] != '\0') {
        phoneticLabel = shell_.addVoice(this, word, W / 2, y);
        // "+": the word into the word book, beside it.
        addBookButton = spellAddToBookButton(this, word, gameType, 0, wordLabel->position().y);
        addBookButton->setScale(0.8f * s);
        // contentSize ignores the scale, so it is applied again. For a word 300 wide and a button
        // 40 wide as shown, the position is 150 + 40 = 190 right of the middle.
        addBookButton->setPosition(
            W / 2 + wordLabel->contentSize().width / 2 + addBookButton->contentSize().width * 0.8f * s,
            wordLabel->position().y);
    }

    const float f = 28 * s;
    meaningLabel =
        qe::Label::create(spellMeaningByParts(meaning), kSpellTextFont, f, qe::Size(0.8f * W, 3 * f),
                          qe::TextHAlign::Center, qe::TextVAlign::Center);
    meaningLabel->setColor(kSpellGreyDark);
    // Half of the three-line box; the other half follows below, so y ends under the whole box
    // however few lines the meaning fills.
    y -= 1.5f * f;
    meaningLabel->setPosition(W / 2, y);
    addChild(meaningLabel);
    y -= 1.5f * f + 2 * u;

    y -= u;
    if (!spellAddScoreCard(this, color, score, W / 2, y))
        return false;
    y -= u;
    shell_.addBest(this, spellAddResultButtons(this, color, W, y - u));

    setKeypadEnabled(true);
    // Below the buttons, and swallowing only taps on the word.
    setTouchMode(qe::TouchMode::Targeted);
    setTouchPriority(qe::TouchPriority::kDefault);
    setTouchEnabled(true);
    return true;
}

void SpellTestScorePage::onEnter() {
    qe::Layer::onEnter();
    shell_.entered();
}

// Speech waits for the transition to end; onEnter() runs before that.
void SpellTestScorePage::onEnterTransitionDidFinish() {
    qe::Layer::onEnterTransitionDidFinish();
    shell_.entryFinished();
}

void SpellTestScorePage::onExitTransitionDidStart() {
    qe::Layer::onExitTransitionDidStart();
    shell_.exitStarted();
}

// The shell is told before the base class takes the page off the stage, the reverse of the order
// in onEnter().
void SpellTestScorePage::onExit() {
    shell_.exited();
    qe::Layer::onExit();
}

// The touch is converted to page coordinates because the label's bounding box is in those of its
// parent. Returning false leaves the touch to others.
bool SpellTestScorePage::touchBegan(qe::Touch& touch, const qe::TouchEvent& /*event*/) {
    if (!shell_.hasVoice() || !wordLabel->boundingBox().contains(convertToNodeSpace(touch.location())))
        return false;
    shell_.sayWord();
    return true;
}

void SpellTestScorePage::back_toggled(qe::Ref*) {
    shell_.back();
}

void SpellTestScorePage::replay_toggled(qe::Ref*) {
    shell_.replay();
}

void SpellTestScorePage::leaderboard_toggled(qe::Ref*) {
    shell_.showBoard();
}

void SpellTestScorePage::share_toggled(qe::Ref*) {
    shell_.share();
}

void SpellTestScorePage::keyBackClicked() {
    back_toggled(nullptr);
}

void SpellTestScorePage::keySpaceClicked() {
    shell_.sayWord();
}

void SpellTestScorePage::keyEnterClicked() {
    replay_toggled(nullptr);
}
