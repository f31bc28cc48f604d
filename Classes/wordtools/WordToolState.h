// What the two word-list tools share: the letter orderings of the word being processed, the
// rows found for them, and the helpers that fill both.
#pragma once

#include <string>
#include <vector>

class SpellWord;

class WordToolState {
public:
    WordToolState(const WordToolState&) = delete;
    WordToolState& operator=(const WordToolState&) = delete;
    virtual ~WordToolState();

    // Fills `permutations` with every distinct ordering of the letters of `word` (3 to 7 letters).
    void combination(const char* word);
    // Permutes s[a..b] recursively and inserts s[0..b] into `permutations` at each leaf, so
    // perm(s, 0, n - 1) adds every ordering of s; combination() gets the same set faster.
    void perm(char* s, int a, int b);
    // Exchanges two bytes.
    static void swap(char* a, char* b);
    // True when every byte of `text` is an ASCII letter (so also for ""); false for null.
    static bool is_english_char(const char* text);
    // Takes ownership of `word` and appends it unless a record with the same text is there,
    // in which case the record is dropped (its row id is kept in `droppedWids`).
    void addReturnedWord(SpellWord* word);
    // Deletes the returned records and forgets the dropped ids.
    void clearReturnedWords();

    // An ordered set kept as a sorted vector of distinct texts: the orderings are short, so
    // they need no allocation of their own, and a run makes half a million of them.
    std::vector<std::string> permutations;
    int rowOffset = 0;
    int curWid = 0;
    bool finished = false;
    std::vector<SpellWord*> returnedWords;
    // Row ids of returned rows whose word text was already among `returnedWords`.
    std::vector<int> droppedWids;

protected:
    WordToolState() = default;
};
