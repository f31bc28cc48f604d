/*
 * Gathers the progress figures from the word book into one plain value and counts the run of days
 * played.
 */
#include "learning/SpellProgress.h"

#include <algorithm>

int SpellProgress::Mode::best() const {
    return scores.empty() ? 0 : *std::max_element(scores.begin(), scores.end());
}

SpellProgress SpellProgress::read(const SpellWordBook& book, const std::vector<int>& types,
                                  std::int64_t today) {
    SpellProgress progress;
    for (int type : types)
        progress.modes.push_back({type, book.lastScores(type)});
    progress.book = book.counts(today);
    progress.daysInARow = spellDaysInARow(book.playDays(), today);
    return progress;
}

int spellDaysInARow(const std::vector<std::int64_t>& days, std::int64_t today) {
    // Finds the first day after today, so later days are left out of the count.
    auto at = std::upper_bound(days.begin(), days.end(), today);
    if (at == days.begin())
        return 0;
    // With days 3, 4, 6, 7 and today 8, the run starts at 7, takes 6, and stops at 4 because 5 was
    // expected: 2 days. Each day may be listed only once, as a repeat would end the run.
    std::int64_t expected = *(at - 1) == today ? today : today - 1;
    int run = 0;
    while (at != days.begin() && *(at - 1) == expected) {
        --at;
        ++run;
        --expected;
    }
    return run;
}
