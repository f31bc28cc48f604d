// The fonts, greys and pictures that the game and result pages share, so that a page's look
// changes in one place.
#pragma once

#include "base/Geometry.h"

// Tile letters, headings, prompts and the word being spelled.
inline constexpr const char* kSpellLetterFont = "fonts/Copperplate.ttf";
// The running score of a game page.
inline constexpr const char* kSpellScoreFont = "fonts/Nobel-Bold.ttf";
// Big numbers: the result score, the menu's best scores, the flying "+1".
inline constexpr const char* kSpellNumberFont = "fonts/Piximisa.ttf";
// Meanings and small print: the system face, with the CJK fallback.
inline constexpr const char* kSpellTextFont = "Arial";

// The running score and the meanings.
inline constexpr qe::Color3B kSpellGreyDark{152, 152, 152};
// Prompts, hints, the input tip and its underline.
inline constexpr qe::Color3B kSpellGreyLight{180, 180, 180};

// The game pages' back button (one picture: it has no pressed look).
inline constexpr const char* kSpellBackPicture = "c/game2/game_btn_back.png";
// The timed and test pages' delete and check buttons.
inline constexpr const char* kSpellDeletePicture = "c/timed/timed_btn_del.png";
inline constexpr const char* kSpellDeletePressedPicture = "c/timed/timed_btn_del_p.png";
inline constexpr const char* kSpellCheckPicture = "c/timed/timed_btn_check.png";
inline constexpr const char* kSpellCheckPressedPicture = "c/timed/timed_btn_check_p.png";
