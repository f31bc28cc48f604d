// The words of one review session and what their answers do to the schedule.
//
// A session takes the word book's due words once, when it starts, on the day it is handed
// (read once from the clock by its page), and asks each of them once, the longest overdue
// first. A due word the word list no longer holds is skipped. Each answer is written to the
// book at once, so a session left half-way keeps what was answered.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/SpellWord.h"
#include "data/SpellWordBook.h"

class WordDB;

class SpellReviewWords {
public:
    // Draws from `book` and `store` (neither owned; both must outlive this object).
    SpellReviewWords(SpellWordBook& book, WordDB& store, std::int64_t today);

    // The session's day.
    std::int64_t today() const { return today_; }
    // Words due when the session started.
    int total() const { return static_cast<int>(due_.size()); }
    // Words answered so far, and of them right.
    int answered() const { return answered_; }
    int right() const { return right_; }

    // The next due word's record, or null when every word was asked.
    std::unique_ptr<SpellWord> next();
    // Records the answer to `word` (the last next()): right moves it up a box, wrong back to
    // the first. False when the book could not store it.
    bool answer(const std::string& word, bool right);

    // `word`'s letters shuffled with lrand48, in another order than the word's own whenever
    // the letters allow one.
    static std::string shuffled(const std::string& word);

private:
    SpellWordBook& book_;
    WordDB& store_;
    std::int64_t today_;
    std::vector<SpellWordBook::Entry> due_;
    std::size_t nextIndex_ = 0;
    int answered_ = 0;
    int right_ = 0;
};
