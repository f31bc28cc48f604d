// When a word of the word book comes up for review: Leitner boxes.
//
// A missed word enters box 1. A review answered right moves it one box up and a wrong one
// (or one whose time ran out) sends it back to box 1; a word is next due the box's interval
// in days after the review: 1, 2, 4, 8, 16 and 32 days for boxes 1 to 6. A word answered
// right in box 6 is learned: it stays in the book and is never due again unless it is
// missed again in a game.
//
// Days are calendar days in local time, counted from 1970-01-01 (spellLocalDay). A review
// session reads the day once, when it starts, so a session that runs past midnight stays on
// its first day.
#pragma once

#include <array>
#include <cstdint>

class SpellReviewSchedule {
public:
    static constexpr int kBoxes = 6;
    // Days from a review to the next for a word in box 1 to kBoxes (index box - 1).
    static constexpr std::array<int, kBoxes> kIntervalDays{1, 2, 4, 8, 16, 32};

    // Where a word stands: its box (1 to kBoxes), the day it is due, and whether it is learned.
    struct Place {
        int box = 1;
        std::int64_t dueDay = 0;
        bool learned = false;
        bool operator==(const Place&) const = default;
    };

    // A word missed on `today`: box 1, due the next day, not learned (also for a word that
    // was in the book already, learned or not).
    static Place missed(std::int64_t today);
    // After a review on `today`: right moves up a box (or, from the last, to learned), wrong
    // back to box 1. A box outside 1 to kBoxes is taken as box 1.
    static Place answered(const Place& was, bool right, std::int64_t today);
    // Whether the word is asked in a review on `today`.
    static bool isDue(const Place& place, std::int64_t today) {
        return !place.learned && place.dueDay <= today;
    }
};

// The local calendar day of `epochSeconds`, counted from 1970-01-01 (0).
std::int64_t spellLocalDay(std::int64_t epochSeconds);
