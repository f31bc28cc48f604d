// The thirteen colour themes shared by letter tiles, game pages and result pages.
#pragma once

#include <cstdint>

#include "base/Geometry.h"

enum SPELL_BTN_COLOR : std::int32_t {
    SPELL_BTN_PURPLE = 0,
    SPELL_BTN_CYAN = 1,
    SPELL_BTN_BLUE = 2,
    SPELL_BTN_BROWN = 3,
    SPELL_BTN_DARKBLUE = 4,
    SPELL_BTN_GREEN = 5,
    SPELL_BTN_LIGHTBLUE = 6,
    SPELL_BTN_LIGHTPURPLE = 7,
    SPELL_BTN_ORANGE = 8,
    SPELL_BTN_ORANGE2 = 9,
    SPELL_BTN_RED = 10,
    SPELL_BTN_ROSE = 11,
    SPELL_BTN_YELLOW2 = 12,
};

// Number of themes; valid values are 0 to SPELL_BTN_COLOR_COUNT - 1.
inline constexpr int SPELL_BTN_COLOR_COUNT = 13;

// What one theme selects. The texts are static and live for the whole process.
struct SpellBtnTheme {
    const char* tilePicture;     // asset path of the tile picture
    const char* pressedPicture;  // asset path of the pressed tile picture
    qe::Color3B themeColor;      // decoration drawn in the theme (time bars, score flights)
    qe::Color3B letterColor;     // letters and numbers drawn on the theme
    const char* colorWord;       // names the theme in the result pages' picture files
};

// Whether `color` is one of the thirteen themes.
bool spellBtnColorIsValid(SPELL_BTN_COLOR color);
// The theme of `color`; a value outside 0..12 logs one line and yields SPELL_BTN_ORANGE2's.
const SpellBtnTheme& spellBtnTheme(SPELL_BTN_COLOR color);
// The theme after `color`, wrapping from the last to the first (the classic game's order).
SPELL_BTN_COLOR spellBtnNextColor(SPELL_BTN_COLOR color);
