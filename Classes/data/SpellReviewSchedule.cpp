/*
 * Works out a word's next review day and turns a time into a local day number. Days are plain
 * integers, so adding an interval needs no regard for month lengths or clock changes.
 */
#include "data/SpellReviewSchedule.h"

#include <ctime>

namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian), after H. Hinnant's
// days_from_civil.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is taken to start in March, which puts the leap day last. 1970-01-01 becomes year
    // 1969, era 4, yoe 369, doy 306 and doe 135080, and 584388 + 135080 - 719468 is 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // The -3 wraps in unsigned arithmetic, yet the sum comes out right: March gives 0, February
    // 11.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

SpellReviewSchedule::Place dueAfter(int box, std::int64_t today) {
    // The box must be 1 to kBoxes. A word in box 3 answered right on day 100 arrives as box 4 and
    // is due on day 108.
    return {box, today + SpellReviewSchedule::kIntervalDays[static_cast<std::size_t>(box - 1)], false};
}

}  // namespace

SpellReviewSchedule::Place SpellReviewSchedule::missed(std::int64_t today) {
    return dueAfter(1, today);
}

SpellReviewSchedule::Place SpellReviewSchedule::answered(const Place& was, bool right, std::int64_t today) {
    if (!right)
        return missed(today);
    const int box = was.box >= 1 && was.box <= kBoxes ? was.box : 1;
    if (box == kBoxes)
        return {kBoxes, today, true};
    return dueAfter(box + 1, today);
}

std::int64_t spellLocalDay(std::int64_t epochSeconds) {
    const auto t = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return daysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday));
}
