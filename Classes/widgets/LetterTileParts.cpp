/*
 * Builds the pieces of a letter tile and plays its flash. The caller makes the two pictures with
 * makePicture() and passes them to makeButton(), which assigns them to the normal and highlighted
 * states along with the title colours. The flash is separate: makeFlashSprite() gives the overlay,
 * and playFlash() runs the frame animation on it.
 */
#include "widgets/LetterTileParts.h"

#include "base/Log.h"
#include "ui/ControlButton.h"
#include "ui/FrameAnimation.h"
#include "ui/Label.h"
#include "ui/NineSlice.h"
#include "ui/Sprite.h"
#include "ui/SpriteFrameCache.h"

namespace letter_tile {

namespace {
constexpr const char* kFont = "fonts/Copperplate.ttf";
constexpr const char* kFlashOverlay = "c/effect/effect_layer.png";
constexpr const char* kFlashSheet = "c/effect/flash.plist";
constexpr const char* kFlashTexture = "c/effect/flash.png";
constexpr const char* kFlashFrameFormat = "effect_flash_%d.png";
constexpr int kFlashFrames = 7;
// 0.3 units of 0.3 s: 0.09 s a frame, 0.63 s in all.
constexpr float kFlashDelayUnits = 0.3f;
constexpr float kFlashDelayPerUnit = 0.3f;
}  // namespace

qe::NineSlice* makePicture(SPELL_BTN_COLOR color, bool pressed, float scale) {
    const SpellBtnTheme& theme = spellBtnTheme(color);
    // Both pictures come from the same theme entry, so a tile keeps its colour scheme when
    // pressed.
    qe::NineSlice* picture = qe::NineSlice::create(pressed ? theme.pressedPicture : theme.tilePicture);
    picture->setScale(scale);
    return picture;
}

qe::ControlButton* makeButton(const char* letter, float fontSize, SPELL_BTN_COLOR color,
                              qe::NineSlice* normal, qe::NineSlice* pressed) {
    qe::Label* title = qe::Label::create(letter, kFont, fontSize);
    qe::ControlButton* button = qe::ControlButton::create(title, normal);
    // The button fits its background to the title when it is made; a tile keeps its
    // picture's own size whatever the letter.
    button->setAdjustBackgroundImage(false);
    // Undoes the fitting already done by create(); switching the adjustment off only prevents
    // later ones.
    if (normal)
        normal->setContentSize(normal->originalSize());
    button->setBackgroundForState(pressed, qe::ControlState::Highlighted);
    button->setTitleColorForState(spellBtnTheme(color).letterColor, qe::ControlState::Normal);
    button->setTitleColorForState(kPressedTitleColor, qe::ControlState::Highlighted);
    button->setPosition(0, 0);
    // An anchor below 0.5 lifts the title: for one 100 high, its centre lies 12 above the anchor
    // point.
    button->setTitleAnchor({0.5f, 0.38f});
    return button;
}

qe::Sprite* makeFlashSprite(float scale) {
    qe::Sprite* sprite = qe::Sprite::create(kFlashOverlay);
    sprite->setScale(scale);
    return sprite;
}

void playFlash(qe::Sprite* sprite) {
    // The sheet is read once; later calls only look the frames up.
    qe::SpriteFrameCache::shared().addSpriteSheet(kFlashSheet, kFlashTexture);
    // The frame names run from effect_flash_1.png to effect_flash_7.png, so numbering starts at 1,
    // not 0.
    qe::FrameAnimation* flash = qe::FrameAnimation::createWithFrameNames(
        kFlashFrameFormat, 1, kFlashFrames, kFlashDelayUnits, kFlashDelayPerUnit);
    // Missing frames cost only the effect: the sprite is left as it was and the tile goes on
    // working.
    if (!flash || flash->frames().empty()) {
        qe::log("letter tile: no flash frames in %s; the flash is skipped", kFlashSheet);
        return;
    }
    sprite->runAction(flash);
}

}  // namespace letter_tile
