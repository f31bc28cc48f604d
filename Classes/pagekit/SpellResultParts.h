// What every result page shares: the themed picture names, the score card, the row of four
// buttons, the copy of the texts it was handed, and the share button.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "data/SPELL_GAME_TYPE.h"
#include "ui/ImageButton.h"
#include "widgets/SpellBtnColor.h"

namespace qe {
class Menu;
class Node;
class Sprite;
}  // namespace qe

// "c/score/score_<kind>_<colour word of color><suffix>.png", e.g. ("replay", orange2, "_p").
std::string spellScorePicture(const char* kind, SPELL_BTN_COLOR color, const char* suffix);

// Copies `src` (null: empty) into `dest`, cut to capacity - 1 bytes on a UTF-8 character
// boundary with a log line naming `owner` when it is longer.
void spellCopyText(char* dest, std::size_t capacity, const char* src, const char* owner);

// The result pages' share of a game of `type` that ended on `score`: when the host can
// share, shares the host's text of the result (KvShare::resultText), a new best when the
// high-score store took the score as one; nothing when the host has no text for it.
void spellShareResult(SPELL_GAME_TYPE type, int score);
// The result pages' board button: the board of `type` (SpellBoards), opened on that mode.
void spellShowBoard(SPELL_GAME_TYPE type);

// Adds to `parent` the theme's score card of the device language, scaled by the layout
// scale, centred on `x` with its top at `y`, and the score in big digits over it; `y`
// becomes the card's bottom. Null (nothing added, `y` kept) when the card cannot be made.
qe::Sprite* spellAddScoreCard(qe::Node* parent, SPELL_BTN_COLOR color, int score, float x, float& y);

// Lays back, replay, leaderboard and share out side by side, touching, centred across
// `width`, with the row's top at `top`, and adds them to `parent` in one menu, which it
// returns. They take the layout scale, or less where the row would be wider than `width`.
qe::Menu* spellAddResultButtons(qe::Node* parent, const std::array<qe::ImageButton*, 4>& buttons, float width,
                                float top);

// The same row from `page`'s back_toggled, replay_toggled, leaderboard_toggled and
// share_toggled, in the theme's pictures.
template <class Page>
qe::Menu* spellAddResultButtons(Page* page, SPELL_BTN_COLOR color, float width, float top) {
    auto button = [&](const char* kind, void (Page::*handler)(qe::Ref*)) {
        return qe::ImageButton::create(spellScorePicture(kind, color, ""),
                                       spellScorePicture(kind, color, "_p"), page, handler);
    };
    return spellAddResultButtons(
        page,
        {button("main", &Page::back_toggled), button("replay", &Page::replay_toggled),
         button("lb", &Page::leaderboard_toggled), button("share", &Page::share_toggled)},
        width, top);
}
