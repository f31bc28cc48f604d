#include "widgets/TimedLetterButton.h"

#include <cstdio>

#include "base/Log.h"
#include "ui/ControlButton.h"
#include "ui/NineSlice.h"
#include "ui/Sprite.h"
#include "widgets/LetterTileLook.h"

namespace {
constexpr float kLetterSize = 96;
}

TimedLetterButton* TimedLetterButton::create(SPELL_BTN_COLOR color, char letter, int index, float scale) {
    auto* tile = new TimedLetterButton();
    if (!tile->initWithColor(color, letter, index, scale))
        qe::log("TimedLetterButton: building the tile failed");
    tile->autorelease();
    return tile;
}

bool TimedLetterButton::initWithColor(SPELL_BTN_COLOR c, char ch, int i, float s) {
    if (!qe::Layer::init())
        return false;
    setDebugClass("TimedLetterButton");
    scale = s;
    selected = false;
    index = i;
    color = c;
    std::snprintf(letter, sizeof letter, "%c", ch);

    normalPicture = letter_tile::makePicture(color, false, scale);
    pressedPicture = letter_tile::makePicture(color, true, scale);
    setContentSize(normalPicture->contentSize() * scale);

    controlButton =
        letter_tile::makeButton(letter, scale * kLetterSize, color, normalPicture, pressedPicture);
    controlButton->addTarget(this, &TimedLetterButton::buttonCallback, qe::kControlEventTouchUpInside);
    addChild(controlButton);

    flashSprite = letter_tile::makeFlashSprite(scale);
    addChild(flashSprite);
    return true;
}

void TimedLetterButton::setTarget(qe::Node* t, Callback cb) {
    target = t;
    callback = cb;
}

void TimedLetterButton::setText(char c) {
    if (c == '\0') {
        qe::log("TimedLetterButton: setText needs a character; keeping \"%s\"", letter);
        return;
    }
    std::snprintf(letter, sizeof letter, "%c", c);
    if (controlButton)
        controlButton->setTitleForState(letter, qe::ControlState::Normal);
}

void TimedLetterButton::setButtonColor(SPELL_BTN_COLOR c) {
    if (flashSprite)
        flashSprite->stopAllActions();
    if (c == color || !controlButton)
        return;
    if (!spellBtnColorIsValid(c)) {
        qe::log("TimedLetterButton: colour %d is not a theme; keeping %d", static_cast<int>(c),
                static_cast<int>(color));
        return;
    }
    color = c;
    normalPicture = letter_tile::makePicture(color, false, scale);
    pressedPicture = letter_tile::makePicture(color, true, scale);
    controlButton->setBackgroundForState(pressedPicture, qe::ControlState::Highlighted);
    controlButton->setBackgroundForState(normalPicture, qe::ControlState::Normal);
    // A selected tile's letter keeps the selection colour until it is unselected.
    showSelection();
}

void TimedLetterButton::playFlashAnimation() {
    if (flashSprite)
        letter_tile::playFlash(flashSprite);
}

void TimedLetterButton::setSelected(bool value) {
    selected = value;
    showSelection();
}

void TimedLetterButton::showSelection() {
    if (!controlButton)
        return;
    controlButton->setTitleColorForState(selected ? kSelectedLetterColor : spellBtnTheme(color).letterColor,
                                         qe::ControlState::Normal);
}

void TimedLetterButton::buttonCallback(qe::ControlButton*) {
    setSelected(!selected);
    qe::log("slb but callback");
    if (target && callback)
        (target->*callback)(this);
}

void TimedLetterButton::buttonPressDown() {
    qe::log("slb press down");
}

void TimedLetterButton::buttonPressCanceled() {}
