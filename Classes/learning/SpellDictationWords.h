// Where the listen-and-spell game's words come from, and which spellings it accepts.
//
// The game climbs the test mode's three bands: its first kWordsPerBand words come from the
// easy band, the next kWordsPerBand from the medium one, the rest from the hard one. Only
// words the list has a transcription for are asked (a word is known by its sound alone, so
// the game must know what sounds the same), and no word text twice in one game while its
// band has another. Every word of the list with the same transcription is accepted as the
// spelling of a spoken word (their / there, right / write / rite). A band that yields no
// word gives way to the next; when none yields one, there is no word and the game ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/SpellWord.h"

class WordDB;

class SpellDictationWords {
public:
    static constexpr int kWordsPerBand = 10;

    // Draws from `store` (not owned; must outlive this object).
    explicit SpellDictationWords(WordDB& store) : store_(store) {}

    // The test mode's type (8 easy, 9 medium, 10 hard) whose band the word after `asked`
    // words comes from.
    static int bandOf(int asked);

    // The next word to say, or null when no band yields one.
    std::unique_ptr<SpellWord> next();
    // How many words next() has given.
    int asked() const { return asked_; }

    // The spellings accepted for `word`: it and every list word that sounds the same.
    std::vector<std::string> spellingsOf(const std::string& word);
    // Whether `typed` is one of `spellings`.
    static bool accepts(const std::vector<std::string>& spellings, const std::string& typed);

private:
    SpellWord* draw(int type);

    WordDB& store_;
    int asked_ = 0;
    // The words asked so far, each followed by ';'.
    std::string played_;
};
