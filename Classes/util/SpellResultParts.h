// What every result page shares: the themed picture names, the copy of the texts it was
// handed, and the share button.
#pragma once

#include <cstddef>
#include <string>

#include "widgets/SpellBtnColor.h"

// "c/score/score_<kind>_<colour word of color><suffix>.png", e.g. ("replay", orange2, "_p").
std::string spellScorePicture(const char* kind, SPELL_BTN_COLOR color, const char* suffix);

// Copies `src` (null: empty) into `dest`, cut to capacity - 1 bytes on a UTF-8 character
// boundary with a log line naming `owner` when it is longer.
void spellCopyText(char* dest, std::size_t capacity, const char* src, const char* owner);

// The result pages' share: when the host can share, shares the fixed sentence followed by
// the result share link (a setting); without a link, logs and shares nothing.
void spellShareResult();
// The text spellShareResult() shares (the sentence alone while no link is set).
std::string spellResultShareText();
