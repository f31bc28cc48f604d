/*
 * Hands out the records of a due list that is fixed at construction, one by one, and passes each
 * answer to the book with the day the session was given.
 */
#include "learning/SpellReviewWords.h"

#include <algorithm>

#include "base/Log.h"
#include "data/WordDB.h"
#include "timed/SpellTimedLetters.h"

namespace {

// Shuffles that may come out as the word itself before the letters are rotated instead.
constexpr int kShuffleTries = 8;

}  // namespace

SpellReviewWords::SpellReviewWords(SpellWordBook& book, WordDB& store, std::int64_t today)
    : book_(book), store_(store), today_(today), due_(book.due(today)) {}

std::unique_ptr<SpellWord> SpellReviewWords::next() {
    while (nextIndex_ < due_.size()) {
        // The index moves on before the lookup, so a word the store lacks is passed over once and
        // cannot hold the loop.
        const std::string& word = due_[nextIndex_++].word;
        if (std::unique_ptr<SpellWord> record{store_.getWord(word)})
            return record;
        qe::log("review: \"%s\" is not in the word list; skipped", word.c_str());
    }
    return nullptr;
}

bool SpellReviewWords::answer(const std::string& word, bool right) {
    ++answered_;
    right_ += right ? 1 : 0;
    return book_.recordReview(word, right, today_);
}

std::string SpellReviewWords::shuffled(const std::string& word) {
    std::string letters = word;
    // A word of one repeated letter, such as "aa", has no other order, and the rotation loop below
    // would never end on it.
    if (std::all_of(word.begin(), word.end(), [&](char c) { return c == word.front(); }))
        return letters;
    for (int attempt = 0; attempt < kShuffleTries; ++attempt) {
        SpellTimedLetters::shuffle(letters);
        if (letters != word)
            return letters;
    }
    // The letters differ somewhere, so some rotation differs from the word.
    do
        std::rotate(letters.begin(), letters.begin() + 1, letters.end());
    while (letters == word);
    return letters;
}
