// The answer-list tool: imports the dictionary (raw.db, table ts_word_interpret) into the
// word list (table wordlist), then gives every group of 3- to 5-letter anagrams one playable
// representative whose answer list holds the whole group.
//
// Each job runs in one transaction, and the answer run creates the indexes its statements
// need, so a full dictionary takes seconds rather than hours.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "wordtools/ShortWordSet.h"
#include "wordtools/WordToolState.h"

class RawDB;
class WordDB;

class DataGenerator : public WordToolState {
public:
    // The one instance, working on the shared WordDB and RawDB until told otherwise.
    static DataGenerator* sharedDB();
    // Points the tool at other databases (tests, the command-line tool); null means shared.
    // The databases must outlive their use here.
    void useDatabases(WordDB* words, RawDB* raw);
    // Called once for every word the answer run has dealt with (a progress display).
    void setProgress(std::function<void()> onWord) { onWord_ = std::move(onWord); }

    // Copies the letter-only dictionary words of 3 or more letters into the word list.
    void generate();
    // Row callback of the import (columns word, mean_cn, hard): inserts one row.
    static int responseGetRawWord(void* context, int columnCount, char** values, char** names);

    // Computes the answer lists until no row is left unprocessed. Returns false when the run
    // had to stop because a row could not be marked as processed.
    bool generate_answer();
    // Selects and processes the next unprocessed row; leaves `finished` true when none is left.
    void computeAnAnswer();
    // Row callback of that selection (columns wid, word, used): processes one word.
    static int responseGetWordFromWordlist(void* context, int columnCount, char** values, char** names);
    // Row callback of the anagram query: hands a record with wid, word and used to addReturnedWord.
    static int responseGetPotentialWords(void* context, int columnCount, char** values, char** names);
    // Writes the answer list of `curWid` and marks every row found as processed.
    void updateAnswerData();

private:
    DataGenerator() = default;
    WordDB* words() const;
    RawDB* raw() const;
    void markUsed(int wid);
    // The anagram query with `count` bound orderings.
    const std::string& anagramQuery(size_t count);

    WordDB* words_ = nullptr;
    RawDB* raw_ = nullptr;
    std::function<void()> onWord_;
    // Every word of the list when the answer run started (the run changes no word).
    ShortWordSet listWords_;
    std::vector<std::string> anagramQueries_;
    int lastWid_ = -1;
    bool stalled_ = false;
};
