#include "widgets/SpellLetterButton.h"

#include <cstdio>

#include "base/Log.h"
#include "core/Director.h"
#include "ui/ControlButton.h"
#include "ui/NineSlice.h"
#include "ui/Sprite.h"
#include "widgets/LetterTileLook.h"

namespace {
constexpr int kTileTouchPriority = 1;
constexpr float kLetterSize = 120;
}  // namespace

SpellLetterButton* SpellLetterButton::create(SPELL_BTN_COLOR color, char letter, int index, float scale) {
    auto* tile = new SpellLetterButton();
    if (!tile->initWithColor(color, letter, index, scale))
        qe::log("SpellLetterButton: building the tile failed");
    tile->autorelease();
    return tile;
}

bool SpellLetterButton::initWithColor(SPELL_BTN_COLOR c, char ch, int index, float s) {
    if (!qe::Layer::init())
        return false;
    setDebugClass("SpellLetterButton");
    scale = s;
    inVacancy = false;
    homeIndex = index;
    color = c;
    std::snprintf(letter, sizeof letter, "%c", ch);

    normalPicture = letter_tile::makePicture(color, false, scale);
    pressedPicture = letter_tile::makePicture(color, true, scale);
    setContentSize(normalPicture->contentSize() * scale);

    controlButton =
        letter_tile::makeButton(letter, scale * kLetterSize, color, normalPicture, pressedPicture);
    controlButton->addTarget(this, &SpellLetterButton::buttonCallback, qe::kControlEventTouchDown);
    addChild(controlButton);

    setTouchEnabled(true);

    flashSprite = letter_tile::makeFlashSprite(scale);
    addChild(flashSprite);
    return true;
}

void SpellLetterButton::registerWithTouchDispather() {
    qe::Director::shared().touchDispatcher().addTargeted(this, kTileTouchPriority, false);
}

void SpellLetterButton::setTarget(qe::Node* t, Callback cb) {
    target = t;
    callback = cb;
}

void SpellLetterButton::setText(char c) {
    if (c == '\0') {
        qe::log("SpellLetterButton: setText needs a character; keeping \"%s\"", letter);
        return;
    }
    std::snprintf(letter, sizeof letter, "%c", c);
    if (controlButton)
        controlButton->setTitleForState(letter, qe::ControlState::Normal);
}

void SpellLetterButton::setButtonColor(SPELL_BTN_COLOR c) {
    if (flashSprite)
        flashSprite->stopAllActions();
    if (c == color || !controlButton)
        return;
    if (!spellBtnColorIsValid(c)) {
        qe::log("SpellLetterButton: colour %d is not a theme; keeping %d", static_cast<int>(c),
                static_cast<int>(color));
        return;
    }
    color = c;
    normalPicture = letter_tile::makePicture(color, false, scale);
    pressedPicture = letter_tile::makePicture(color, true, scale);
    controlButton->setBackgroundForState(pressedPicture, qe::ControlState::Highlighted);
    controlButton->setBackgroundForState(normalPicture, qe::ControlState::Normal);
    controlButton->setTitleColorForState(spellBtnTheme(color).letterColor, qe::ControlState::Normal);
}

void SpellLetterButton::playFlashAnimation() {
    if (flashSprite)
        letter_tile::playFlash(flashSprite);
}

void SpellLetterButton::buttonCallback(qe::ControlButton*) {
    qe::log("slb but callback");
    if (target && callback)
        (target->*callback)(this);
}

void SpellLetterButton::scaleButton(float factor) {
    if (!normalPicture)
        return;
    const qe::Size natural = normalPicture->originalSize();
    normalPicture->setScale(factor);
    setContentSize(natural * factor);
}

void SpellLetterButton::buttonPressDown() {
    qe::log("slb press down");
}

void SpellLetterButton::buttonPressCanceled() {}
