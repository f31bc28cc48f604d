// What the two letter-tile classes share: their pictures, their control button and the
// flash. Internal to the widgets.
#pragma once

#include "widgets/SpellBtnColor.h"

namespace qe {
class ControlButton;
class NineSlice;
class Sprite;
}  // namespace qe

namespace letter_tile {

// Title colour while a finger is down on a tile.
inline constexpr qe::Color3B kPressedTitleColor{209, 206, 195};

// The tile picture (or the pressed one) of `color`, scaled by `scale`; autoreleased.
qe::NineSlice* makePicture(SPELL_BTN_COLOR color, bool pressed, float scale);
// A control button showing `letter` in "fonts/Copperplate.ttf" at `fontSize` over
// `normal`, `pressed` while touched, centred at (0, 0), the letter a little above centre.
qe::ControlButton* makeButton(const char* letter, float fontSize, SPELL_BTN_COLOR color,
                              qe::NineSlice* normal, qe::NineSlice* pressed);
// The overlay the flash plays on, scaled by `scale`.
qe::Sprite* makeFlashSprite(float scale);
// Plays the seven-frame, 0.63-second flash once on `sprite`; it keeps the last frame.
void playFlash(qe::Sprite* sprite);

}  // namespace letter_tile
