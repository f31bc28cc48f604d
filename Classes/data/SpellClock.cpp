/*
 * Holds one replaceable time source that both spellNow() and spellToday() read, so replacing it
 * moves the two together.
 */
#include "data/SpellClock.h"

#include <ctime>

#include "data/SpellReviewSchedule.h"

namespace {

std::function<std::int64_t()>& clockSlot() {
    // Built on the first call, so other files' static initialisers may use the clock.
    static std::function<std::int64_t()> now;
    return now;
}

}  // namespace

std::int64_t spellNow() {
    const auto& now = clockSlot();
    return now ? now() : static_cast<std::int64_t>(std::time(nullptr));
}

std::int64_t spellToday() {
    return spellLocalDay(spellNow());
}

void spellSetClock(std::function<std::int64_t()> now) {
    clockSlot() = std::move(now);
}
