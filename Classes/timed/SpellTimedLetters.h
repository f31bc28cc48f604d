// Where the timed page's letters come from.
//
// A new game joins two three-letter and two four-letter words of the word list and shuffles
// them; a refill after an accepted word joins the letters of five-letter words that stand on
// at most two of the other tiles. Every draw is bounded: when the word list cannot give a
// word (an empty list, a failing query) or its words keep giving too few letters, the
// missing letters are drawn one at a time by how often each letter occurs in English text,
// with a log line. So a game always starts with 14 letters and a refill always gives every
// tile of the accepted word a new letter, whatever the list holds.
#pragma once

#include <string>

class WordDB;

class SpellTimedLetters {
public:
    // Letters on the board of a new game.
    static constexpr int kLetterCount = 14;
    // Draws of one set-up word before its letters are drawn by frequency.
    static constexpr int kWordTries = 8;
    // Five-letter words one refill draws before the rest is drawn by frequency.
    static constexpr int kRefillTries = 24;
    // A refill letter is kept when it stands on at most this many of the other tiles.
    static constexpr int kMaxCopies = 2;

    // Draws from `store` (not owned; must outlive this object).
    explicit SpellTimedLetters(WordDB& store) : store_(store) {}

    // The 14 letters of a new game in lower case, shuffled with lrand48.
    std::string startingLetters();
    // At least `count` lower-case letters for the tiles of an accepted word (only the first
    // `count` are used); `existing` holds the letters of the other tiles. 0 draws nothing.
    std::string refillLetters(int count, const std::string& existing);

    // One lower-case letter a to z, drawn with lrand48 by English letter frequency.
    static char frequencyLetter();
    // Swaps letter i with letter (lrand48() mod (i + 1)) for i from 1 to the last.
    static void shuffle(std::string& letters);

private:
    // The text of a word of `length` letters below grade 6, or frequency letters after
    // kWordTries draws gave none.
    std::string setUpWord(int length);

    WordDB& store_;
};
