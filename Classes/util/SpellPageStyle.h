// The one style of the game's pages: the layout scale, the page and fade colours, the page
// switches, the fonts, the greys and the pictures the pages share, so that a page's look
// changes in one place.
#pragma once

#include "base/Geometry.h"

// ---- Layout -------------------------------------------------------------------------------

// Design sizes, fonts and gaps grow with the visible width: 1 + 0.72 * (width / 640 - 1),
// so a 640-point-wide view gives exactly 1. Narrower views take width / 640, so the design
// still fits across them.
float spellLayoutScale();

// Whether the device language is Chinese (every other language reads the English texts).
bool spellLanguageIsChinese();

// ---- Colours and page switches ------------------------------------------------------------

// The page background, also the clear colour and most themes' letter colour.
inline constexpr qe::Color3B kSpellBackgroundGrey{232, 228, 216};
// The colour page switches fade through.
inline constexpr qe::Color3B kSpellFadeColor{209, 206, 195};
// The fade from the menu into a page (a game, a board).
inline constexpr float kSpellPageFadeSeconds = 0.36f;
// The fade from a game into its result page, and from a result page into a new game.
inline constexpr float kSpellResultFadeSeconds = 0.6f;

// ---- Text ---------------------------------------------------------------------------------

// Tile letters, headings, prompts and the word being spelled.
inline constexpr const char* kSpellLetterFont = "fonts/Copperplate.ttf";
// The running score of a game page.
inline constexpr const char* kSpellScoreFont = "fonts/Nobel-Bold.ttf";
// Big numbers: the result score, the menu's best scores, the flying "+1".
inline constexpr const char* kSpellNumberFont = "fonts/Piximisa.ttf";
// Meanings and small print: the system face, with the CJK fallback.
inline constexpr const char* kSpellTextFont = "Arial";

// The running score and the meanings: 5.9 : 1 on the page colour, so what the player is
// there to learn reads as well as the score.
inline constexpr qe::Color3B kSpellGreyDark{88, 84, 78};
// Prompts, hints, the input tip and its underline: lighter, and still 4.6 : 1.
inline constexpr qe::Color3B kSpellGreyLight{104, 100, 94};

// The clock and the time bars in a countdown's last seconds: 4.9 : 1 on the page colour.
inline constexpr qe::Color3B kSpellLastSecondsRed{190, 25, 25};

// `theme` darkened just enough for text on the page colour to read at 4.5 : 1 (the
// themes' own colours are made for tiles and bars, and most are too light for text).
qe::Color3B spellTextOnPage(qe::Color3B theme);

// ---- Pictures -----------------------------------------------------------------------------

// The game pages' back button (one picture: it has no pressed look).
inline constexpr const char* kSpellBackPicture = "c/game2/game_btn_back.png";
// The timed and test pages' delete and check buttons.
inline constexpr const char* kSpellDeletePicture = "c/timed/timed_btn_del.png";
inline constexpr const char* kSpellDeletePressedPicture = "c/timed/timed_btn_del_p.png";
inline constexpr const char* kSpellCheckPicture = "c/timed/timed_btn_check.png";
inline constexpr const char* kSpellCheckPressedPicture = "c/timed/timed_btn_check_p.png";
