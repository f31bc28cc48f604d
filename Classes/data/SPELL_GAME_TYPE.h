// The game mode number used everywhere. Classic modes equal the word length.
#pragma once

#include <cstdint>

enum SPELL_GAME_TYPE : std::int32_t {
    SPELL_GAME_THREE = 3,        // classic, 3-letter words
    SPELL_GAME_FOUR = 4,         // classic, 4-letter words
    SPELL_GAME_FIVE = 5,         // classic, 5-letter words
    SPELL_GAME_TIMED = 6,        // timed, 90 seconds
    SPELL_GAME_TIMED_180 = 7,    // timed, 180 seconds
    SPELL_GAME_TEST_EASY = 8,    // test, easy
    SPELL_GAME_TEST_MEDIUM = 9,  // test, medium
    SPELL_GAME_TEST_HARD = 10,   // test, hard
    SPELL_GAME_DICTATION = 11,   // listen and spell, through the three test bands
};
