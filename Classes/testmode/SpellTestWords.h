// Where the test page's words come from.
//
// A test type (8 easy, 9 medium, 10 hard) asks words of one band of grades, of any length.
// Within one game no word text is asked twice while the band has another; once every word of
// the band was asked, words come again. Every draw is bounded: a band the store cannot give a
// word from (no rows, a failing query) yields none after a few tries, and a band with a
// handful of words left unasked yields a repeat after many. A question is answered by its word
// or by one of the same shown meaning.
#pragma once

#include <memory>
#include <set>
#include <string>

class SpellWord;
class WordDB;

class SpellTestWords {
public:
    // Draws in a row that gave no word before the band is taken as empty.
    static constexpr int kMaxEmptyDraws = 3;
    // Draws that repeat an asked word before one is taken anyway.
    static constexpr int kMaxRepeatedDraws = 1000;

    // Draws the band of `type` from `store` (not owned; must outlive this object).
    SpellTestWords(WordDB& store, int type);

    // The grades a type draws from, exclusive at both ends: 8 gives (0, 3), 9 gives (3, 5),
    // 10 and every other value (5, 10).
    static void gradeBounds(int type, int& lower, int& upper);

    // The next word to ask, owned by the caller: never one of `asked` while the band has
    // another; null when the band gives none. The band is counted at the first draw.
    std::unique_ptr<SpellWord> draw(const std::set<std::string>& asked);

    // Whether `typed` answers the question of `asked`. The question is the word's meaning, so
    // a word that shows the same meaning (the same first sense, or another spelling: hurrah
    // for hooray) is right as well as the word itself.
    bool answers(const std::string& asked, const std::string& typed);

private:
    WordDB& store_;
    int lower_ = 0;
    int upper_ = 0;
    // Distinct word texts of the band; -1 until counted (or when counting failed).
    int bandSize_ = -1;
};
