// What the progress page shows: each mode's latest scores, the word book's counts and the
// days in a row played, read from the word book at one moment.
#pragma once

#include <cstdint>
#include <vector>

#include "data/SpellWordBook.h"

struct SpellProgress {
    struct Mode {
        int type = 0;             // SPELL_GAME_TYPE
        std::vector<int> scores;  // the latest, the oldest first
        int best() const;         // the best of `scores`, 0 when none
    };

    std::vector<Mode> modes;
    SpellWordBook::Counts book;
    int daysInARow = 0;

    // The progress of `types` (in that order) on `today`.
    static SpellProgress read(const SpellWordBook& book, const std::vector<int>& types, std::int64_t today);
};

// The days in a row ending `today` on which a game was played, or ending yesterday when
// none was played yet today (the run still holds until the day is over). `days` ascending.
int spellDaysInARow(const std::vector<std::int64_t>& days, std::int64_t today);
