/*
 * Keeps each theme's picture paths and colours in one constant table and looks them up by
 * enumeration value, so the rows must stay in the enumeration's order. Both lookups check the
 * value with spellBtnColorIsValid() first, and a value out of range leads to orange2 instead of
 * reading outside the table. spellBtnTheme() logs that case, while spellBtnNextColor() handles it
 * silently.
 */
#include "widgets/SpellBtnColor.h"

#include "base/Log.h"

namespace {

// Shared by twelve of the themes; green alone has its own, slightly lighter letter colour.
constexpr qe::Color3B kGreyLetters{232, 228, 216};

// Indexed by the enumeration's value.
constexpr SpellBtnTheme kThemes[SPELL_BTN_COLOR_COUNT] = {
    {"c/game2/game_btn_purple3.png",
     "c/game2/game_btn_purple3_p.png",
     {146, 52, 251},
     kGreyLetters,
     "purple"},
    {"c/game2/game_btn_cyan3.png", "c/game2/game_btn_cyan3_p.png", {46, 207, 176}, kGreyLetters, "cyan"},
    {"c/game2/game_btn_blue.png", "c/game2/game_btn_blue_p.png", {75, 184, 255}, kGreyLetters, "blue"},
    {"c/game2/game_btn_brown.png", "c/game2/game_btn_brown_p.png", {196, 123, 42}, kGreyLetters, "brown"},
    {"c/game2/game_btn_darkblue.png",
     "c/game2/game_btn_darkblue_p.png",
     {90, 61, 232},
     kGreyLetters,
     "darkblue"},
    {"c/game2/game_btn_green.png", "c/game2/game_btn_green_p.png", {191, 225, 42}, {240, 237, 230}, "green"},
    {"c/game2/game_btn_lightblue.png",
     "c/game2/game_btn_lightblue_p.png",
     {39, 211, 230},
     kGreyLetters,
     "lightblue"},
    {"c/game2/game_btn_lightpurple.png",
     "c/game2/game_btn_lightpurple_p.png",
     {171, 90, 255},
     kGreyLetters,
     "lightpurple"},
    {"c/game2/game_btn_orange.png", "c/game2/game_btn_orange_p.png", {255, 133, 0}, kGreyLetters, "orange"},
    {"c/game2/game_btn_orange2.png",
     "c/game2/game_btn_orange2_p.png",
     {255, 84, 60},
     kGreyLetters,
     "orange2"},
    {"c/game2/game_btn_red.png", "c/game2/game_btn_red_p.png", {255, 55, 78}, kGreyLetters, "red"},
    {"c/game2/game_btn_rose.png", "c/game2/game_btn_rose_p.png", {239, 45, 173}, kGreyLetters, "rose"},
    {"c/game2/game_btn_yellow2.png",
     "c/game2/game_btn_yellow2_p.png",
     {255, 198, 0},
     kGreyLetters,
     "yellow2"},
};

}  // namespace

bool spellBtnColorIsValid(SPELL_BTN_COLOR color) {
    // The enumeration has a fixed 32-bit signed type, so a cast can bring in negative values as
    // well as large ones; both ends need the test.
    return color >= 0 && color < SPELL_BTN_COLOR_COUNT;
}

const SpellBtnTheme& spellBtnTheme(SPELL_BTN_COLOR color) {
    if (!spellBtnColorIsValid(color)) {
        qe::log("SPELL_BTN_COLOR %d is not a theme (0 to 12); using orange2", static_cast<int>(color));
        return kThemes[SPELL_BTN_ORANGE2];
    }
    return kThemes[color];
}

SPELL_BTN_COLOR spellBtnNextColor(SPELL_BTN_COLOR color) {
    if (!spellBtnColorIsValid(color))
        return SPELL_BTN_ORANGE2;
    // The remainder closes the circle: 12 (yellow2) gives 13 % 13 = 0, purple, while 4 gives 5.
    return static_cast<SPELL_BTN_COLOR>((color + 1) % SPELL_BTN_COLOR_COUNT);
}
