/*
 * Builds a letter tile whose control button reports at touch-down, and forwards that tap to a
 * single target. Creation stores scale, colour and letter before letter_tile::buildTile(), which
 * reads them to make the pictures, button and flash. Later letter and theme changes go through the
 * same shared helpers and act on those fields.
 */
#include "widgets/SpellLetterButton.h"

#include <cstdio>

#include "base/Log.h"
#include "core/Director.h"
#include "input/TouchPriority.h"
#include "ui/ControlButton.h"
#include "ui/NineSlice.h"
#include "ui/Sprite.h"
#include "widgets/LetterTileParts.h"

namespace {
// Multiplied by the tile's scale when the button is made: at scale 0.5 the letter is drawn at size
// 60.
constexpr float kLetterSize = 120;
// Initialised for its side effect, the registration at start-up; the value itself is not read.
[[maybe_unused]] const bool kKnownToDevTools =
    letter_tile::registerWithDevTools<SpellLetterButton>("SpellLetterButton");
}  // namespace

SpellLetterButton* SpellLetterButton::create(SPELL_BTN_COLOR color, char letter, int index, float scale) {
    return qe::make<SpellLetterButton>(&SpellLetterButton::initWithColor, color, letter, index, scale);
}

bool SpellLetterButton::initWithColor(SPELL_BTN_COLOR c, char ch, int index, float s) {
    if (!qe::Layer::init())
        return false;
    scale = s;
    inVacancy = false;
    homeIndex = index;
    color = c;
    // A `ch` of 0 gives an empty text here, whereas setText() refuses it.
    std::snprintf(letter, sizeof letter, "%c", ch);

    letter_tile::buildTile(*this, kLetterSize);
    controlButton->addTarget(this, &SpellLetterButton::buttonCallback, qe::kControlEventTouchDown);
    addChild(controlButton);

    setTouchEnabled(true);

    addChild(flashSprite);
    return true;
}

void SpellLetterButton::registerWithTouchDispather() {
    qe::Director::shared().touchDispatcher().addTargeted(this, qe::TouchPriority::kControlButton, false);
}

void SpellLetterButton::setTarget(qe::Node* t, Callback cb) {
    target = t;
    callback = cb;
}

void SpellLetterButton::setText(char c) {
    letter_tile::setLetter(*this, c, "SpellLetterButton");
}

void SpellLetterButton::setButtonColor(SPELL_BTN_COLOR c) {
    // changeTheme() has already stored the new theme in `color`, so the lookup yields the new
    // letter colour.
    if (letter_tile::changeTheme(*this, c, "SpellLetterButton"))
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
    // Starting from the picture's own size makes factors replace each other instead of
    // multiplying: 0.5 after 2 gives half size.
    const qe::Size natural = normalPicture->originalSize();
    normalPicture->setScale(factor);
    setContentSize(natural * factor);
}

void SpellLetterButton::buttonPressDown() {
    qe::log("slb press down");
}

void SpellLetterButton::buttonPressCanceled() {}
