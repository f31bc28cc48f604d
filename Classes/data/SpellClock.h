// The wall clock of the learning features (word book times, review days, days played),
// replaceable so that tests and seeded runs set the time.
#pragma once

#include <cstdint>
#include <functional>

// Seconds since the epoch: the wall clock, or what the last spellSetClock gave.
std::int64_t spellNow();
// The local calendar day of spellNow() (see spellLocalDay).
std::int64_t spellToday();
// Makes spellNow() call `now`; an empty function goes back to the wall clock.
void spellSetClock(std::function<std::int64_t()> now);
