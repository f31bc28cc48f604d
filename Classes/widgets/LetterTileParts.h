// The parts and steps the two letter-tile classes share: making their pictures, their
// control button and their flash, and changing their letter and theme. Internal to the
// widgets.
#pragma once

#include <cstdio>

#include "base/Log.h"
#include "devtools/TileKinds.h"
#include "ui/ControlButton.h"
#include "ui/NineSlice.h"
#include "ui/Sprite.h"
#include "widgets/SpellBtnColor.h"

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

// Tells the dev tools (the script's `type` command, the harness's type(), the node
// inspector) that `Tile` nodes are letter tiles showing their `letter`, tapped through
// their control button. Returns true, for a registration at start-up.
template <class Tile>
bool registerWithDevTools(const char* kind) {
    qe::TileKinds::add<Tile>(kind, [](const Tile& tile) {
        return qe::TileKinds::Tile{tile.letter, tile.controlButton};
    });
    return true;
}

// The steps both tile classes take on their own, same-named fields. `owner` names the
// class in log lines.

// Makes `tile`'s pictures of its `color` at its `scale`, sizes the tile to the picture,
// and makes its control button showing its `letter` at `letterSize` and its flash sprite.
// The caller wires the button's event and adds the button, then the flash, as children.
template <class Tile>
void buildTile(Tile& tile, float letterSize) {
    tile.normalPicture = makePicture(tile.color, false, tile.scale);
    tile.pressedPicture = makePicture(tile.color, true, tile.scale);
    tile.setContentSize(tile.normalPicture->contentSize() * tile.scale);
    tile.controlButton =
        makeButton(tile.letter, tile.scale * letterSize, tile.color, tile.normalPicture, tile.pressedPicture);
    tile.flashSprite = makeFlashSprite(tile.scale);
}

// Shows `c` as `tile`'s letter and normal-state title; 0 is refused with a log line.
template <class Tile>
void setLetter(Tile& tile, char c, const char* owner) {
    if (c == '\0') {
        qe::log("%s: setText needs a character; keeping \"%s\"", owner, tile.letter);
        return;
    }
    std::snprintf(tile.letter, sizeof tile.letter, "%c", c);
    if (tile.controlButton)
        tile.controlButton->setTitleForState(tile.letter, qe::ControlState::Normal);
}

// Stops `tile`'s flash; then, for a valid theme other than its own, takes that theme's
// pictures. True when the theme changed: the caller then shows the letter's colour.
template <class Tile>
bool changeTheme(Tile& tile, SPELL_BTN_COLOR c, const char* owner) {
    if (tile.flashSprite)
        tile.flashSprite->stopAllActions();
    if (c == tile.color || !tile.controlButton)
        return false;
    if (!spellBtnColorIsValid(c)) {
        qe::log("%s: colour %d is not a theme; keeping %d", owner, static_cast<int>(c),
                static_cast<int>(tile.color));
        return false;
    }
    tile.color = c;
    tile.normalPicture = makePicture(tile.color, false, tile.scale);
    tile.pressedPicture = makePicture(tile.color, true, tile.scale);
    tile.controlButton->setBackgroundForState(tile.pressedPicture, qe::ControlState::Highlighted);
    tile.controlButton->setBackgroundForState(tile.normalPicture, qe::ControlState::Normal);
    return true;
}

}  // namespace letter_tile
