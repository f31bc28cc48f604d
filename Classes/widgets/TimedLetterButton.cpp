/*
 * Builds a letter tile that switches between selected and unselected on each tap and then reports
 * to a single target. The letter's colour depends on both `selected` and `color`; showSelection()
 * alone works it out, and runs after either changes. Pictures, button and flash come from the
 * shared letter_tile helpers, which read the fields initWithColor() sets beforehand.
 */
#include "widgets/TimedLetterButton.h"

#include <cstdio>

#include "base/Log.h"
#include "ui/ControlButton.h"
#include "ui/NineSlice.h"
#include "ui/Sprite.h"
#include "widgets/LetterTileParts.h"

namespace {
constexpr float kLetterSize = 96;
[[maybe_unused]] const bool kKnownToDevTools =
    letter_tile::registerWithDevTools<TimedLetterButton>("TimedLetterButton");
}  // namespace

TimedLetterButton* TimedLetterButton::create(SPELL_BTN_COLOR color, char letter, int index, float scale) {
    return qe::make<TimedLetterButton>(&TimedLetterButton::initWithColor, color, letter, index, scale);
}

bool TimedLetterButton::initWithColor(SPELL_BTN_COLOR c, char ch, int i, float s) {
    if (!qe::Layer::init())
        return false;
    scale = s;
    selected = false;
    index = i;
    color = c;
    std::snprintf(letter, sizeof letter, "%c", ch);

    letter_tile::buildTile(*this, kLetterSize);
    // Touch-up inside means that a finger sliding off the tile before lifting neither toggles nor
    // reports it.
    controlButton->addTarget(this, &TimedLetterButton::buttonCallback, qe::kControlEventTouchUpInside);
    addChild(controlButton);

    addChild(flashSprite);
    return true;
}

void TimedLetterButton::setTarget(qe::Node* t, Callback cb) {
    target = t;
    callback = cb;
}

void TimedLetterButton::setText(char c) {
    letter_tile::setLetter(*this, c, "TimedLetterButton");
}

void TimedLetterButton::setButtonColor(SPELL_BTN_COLOR c) {
    // A selected tile's letter keeps the selection colour until it is unselected.
    if (letter_tile::changeTheme(*this, c, "TimedLetterButton"))
        showSelection();
}

void TimedLetterButton::playFlashAnimation() {
    if (flashSprite)
        letter_tile::playFlash(flashSprite);
}

// Does not call the callback, so code can set the state without it counting as a tap.
void TimedLetterButton::setSelected(bool value) {
    selected = value;
    showSelection();
}

void TimedLetterButton::showSelection() {
    // Without a button the state is still stored by setSelected(); only the colouring is skipped.
    if (!controlButton)
        return;
    controlButton->setTitleColorForState(selected ? kSelectedLetterColor : spellBtnTheme(color).letterColor,
                                         qe::ControlState::Normal);
}

void TimedLetterButton::buttonCallback(qe::ControlButton*) {
    // Toggled before the callback, so the target reads the new state: the first tap on a fresh
    // tile reports `selected` as true.
    setSelected(!selected);
    qe::log("slb but callback");
    if (target && callback)
        (target->*callback)(this);
}

void TimedLetterButton::buttonPressDown() {
    qe::log("slb press down");
}

void TimedLetterButton::buttonPressCanceled() {}
