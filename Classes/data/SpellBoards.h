// The local score boards, one per game mode, in the order the board page shows them as
// tabs. A new mode is one more line of the table in SpellBoards.cpp.
#pragma once

#include <span>
#include <string>

#include "data/SPELL_GAME_TYPE.h"

struct SpellBoard {
    SPELL_GAME_TYPE type;
    // The board's id: the mode's leaderboard id where it has one, an id of its own else.
    const char* boardId;
    // The string-table key of the mode's name (the tab's title, the share text's mode).
    const char* nameKey;
    // Whether the id is also the mode's leaderboard on the platform's service; the test
    // modes' boards are kept on the device only.
    bool onPlatform;
};

// Every board, in tab order.
std::span<const SpellBoard> spellBoards();
// The board of `type`; null for a mode without one.
const SpellBoard* spellBoardForType(SPELL_GAME_TYPE type);
// The board of `boardId`; null for an id no mode has.
const SpellBoard* spellBoardForId(const std::string& boardId);
