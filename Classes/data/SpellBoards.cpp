/*
 * Ties each game mode to its score board in one fixed table and finds a board by mode or by id.
 * The table lasts for the whole run, so the span and pointers handed out stay valid and need no
 * freeing.
 */
#include "data/SpellBoards.h"

namespace {

// Modes 3 to 7 keep their leaderboard ids, so boards stored before the test modes had
// boards of their own still show.
constexpr SpellBoard kBoards[] = {
    {SPELL_GAME_THREE, "spell_three_letter_words", "mode_classic_3", true},
    {SPELL_GAME_FOUR, "spell_four_letter_words", "mode_classic_4", true},
    {SPELL_GAME_FIVE, "spell_five_letter_words", "mode_classic_5", true},
    {SPELL_GAME_TIMED, "spell_leaderboard_timed", "mode_timed_90", true},
    {SPELL_GAME_TIMED_180, "spell_leaderboard_timed_180s", "mode_timed_180", true},
    {SPELL_GAME_TEST_EASY, "spell_test_easy", "mode_test_easy", false},
    {SPELL_GAME_TEST_MEDIUM, "spell_test_medium", "mode_test_medium", false},
    {SPELL_GAME_TEST_HARD, "spell_test_hard", "mode_test_hard", false},
    {SPELL_GAME_DICTATION, "spell_leaderboard_dictation", "mode_dictation", true},
};

}  // namespace

std::span<const SpellBoard> spellBoards() {
    return kBoards;
}

const SpellBoard* spellBoardForType(SPELL_GAME_TYPE type) {
    for (const SpellBoard& board : kBoards)
        if (board.type == type)
            return &board;
    return nullptr;
}

const SpellBoard* spellBoardForId(const std::string& boardId) {
    // Comparing a std::string with a const char* compares the text, so an id built at run time
    // matches too.
    for (const SpellBoard& board : kBoards)
        if (boardId == board.boardId)
            return &board;
    return nullptr;
}
