// What every page lays out with: the layout scale and the shared colours of the pages.
#pragma once

#include "base/Geometry.h"

// Design sizes, fonts and gaps grow with the visible width: 1 + 0.72 * (width / 640 - 1),
// so a 640-point-wide view gives exactly 1. Narrower views take width / 640, so the design
// still fits across them.
float spellLayoutScale();

// The page background, also the clear colour and most themes' letter colour.
inline constexpr qe::Color3B kSpellBackgroundGrey{232, 228, 216};
// The colour page switches fade through.
inline constexpr qe::Color3B kSpellFadeColor{209, 206, 195};
// The fade from a game into its result page, and from a result page into a new game.
inline constexpr float kSpellResultFadeSeconds = 0.6f;

// Whether the device language is Chinese (every other language reads the English texts).
bool spellLanguageIsChinese();
