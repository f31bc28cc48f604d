// The word store: the one access path to the word list "wordlist_1_0_0.db".
//
// On first use the shipped list is copied into the writable directory and opened; the shared
// store copies it again when the copy there stems from another build's list (the list's stamp
// differs), since the game only reads it. The word queries return a new SpellWord that belongs to the
// caller, or null when no row matched or the query failed.
#pragma once

#include <string>
#include <vector>

#include "data/DatabaseWrapper.h"

class SpellWord;

class WordDB : public DatabaseWrapper {
public:
    static constexpr const char* kFileName = "wordlist_1_0_0.db";

    // The one instance on "wordlist_1_0_0.db", made (copy and open) on the first call, or
    // taken from prepareShared(), waiting for it to finish.
    static WordDB* sharedDB();
    // Starts making the shared store (the first launch's copy of the list, its check, the
    // open) on a worker thread, so the launch can show its first page meanwhile; the first
    // sharedDB() waits for it. Does nothing once the store is made or being made.
    static void prepareShared();
    // Waits for a preparation started by prepareShared() to finish; the store stays open. The
    // application calls it when it ends, so the worker never outlives it (it writes the copy
    // and logs, and neither may happen while the program's statics are being torn down).
    static void finishPreparing();
    // Closes the shared store (waiting for a preparation first); the next sharedDB() opens
    // the list of the writable directory as it is then (tests that give each case its own
    // directory and list).
    static void closeShared();
    // A store on `name` in the writable directory (tests and tools; the game uses sharedDB()).
    explicit WordDB(const char* name);
    ~WordDB() override;
    // Returns this and does nothing else: a caller that wants the copy and open done now.
    WordDB* init() { return this; }

    // A random playable word of `length` letters below the play log's grade ceiling.
    SpellWord* getRandomWord(int length);
    // Like getRandomWord, but never a word of `played` (words joined and ended by ";",
    // as in "tea;oak;"); null when every word of the pool is in it.
    SpellWord* getRandomWordExcept(int length, const std::string& played);
    // The same below the grade ceiling `maxHard`.
    SpellWord* getRandomWord2(int length, int maxHard);
    // A random word of any length whose grade lies strictly between `lower` and `upper`.
    SpellWord* getTestWord(int lower, int upper);
    // The first word below grade 6 after a random row id below 30000.
    SpellWord* getRandomWordForTestPage();
    // How many distinct word texts getTestWord(lower, upper) can return; -1 when the query
    // fails.
    int countTestWords(int lower, int upper);
    // The row of the word text `word`; null when the list has none.
    SpellWord* getWord(const std::string& word);
    // A random word whose grade lies strictly between `lower` and `upper`, that has a
    // transcription in the list and is not in `played` (as for getRandomWordExcept).
    SpellWord* getDictationWord(int lower, int upper, const std::string& played);
    // The words of the list that the table of transcriptions gives the same IPA as `word`,
    // `word` among them, in alphabetical order; empty when `word` has no transcription.
    std::vector<std::string> wordsSoundingLike(const std::string& word);
    // Whether `word` is the word of a row of the list (false for null).
    bool isWordExist(const char* word);
    // Whether a test question showing the meaning of `asked` takes `typed` for it: a word of
    // the same first sense, or another spelling of it ("hurrah" for "hooray"), as the list's
    // table of such words says. False for the word itself, and for every word of a list copied
    // before that table was shipped.
    bool meansTheSame(const std::string& asked, const std::string& typed);
    // The IPA of `word` from the list's table of transcriptions ("ˈæpl"); empty when the word
    // has none there, and for every word of a list copied before the table was shipped.
    std::string phoneticOf(const std::string& word);

    // Row callback of the word queries (columns wid, word, answer, len, cn): makes the
    // store named by `context` (the shared one when null) hold a new SpellWord.
    static int responseGetWord(void* context, int columnCount, char** values, char** names);
    // Stores the column count of the row into the int that `context` points to.
    static int wordDBLoadRecordCount(void* context, int columnCount, char** values, char** names);
    // Logs the column count and the first five values of the row.
    static int wordDBLoadRecord(void* context, int columnCount, char** values, char** names);

    // The record made by the last query; the caller of that query owns it.
    SpellWord* currentWord() const { return currentWord_; }

    // The database's RANDOM() on this store's connection: a draw of the C library's 48-bit
    // generator, so a seeded game also repeats its word choice.
    static void seededRandom(sqlite3_context* context, int argc, sqlite3_value** argv);

private:
    // The shared store renews a copy of an older shipped list; tools and tests keep theirs.
    WordDB(const Location& where, OlderCopy older);
    SpellWord* runWordQuery(const std::string& sql, const DBParams& params = {});
    // Whether the list has `table`, looked up once into `known` (-1 not looked yet); logs
    // `without` (what the store does instead) when it has not.
    bool hasTable(int& known, const char* table, const char* without);
    // Whether the list has its table of transcriptions (looked up once, logged when not).
    bool hasPhoneticTable();

    SpellWord* currentWord_ = nullptr;
    // True while a query runs: only then does the current word still belong to the store.
    bool querying_ = false;
    // Whether the list has its table of transcriptions: 1 yes, 0 no, -1 not looked yet.
    int hasPhonetics_ = -1;
    // The same for the table of words of the same meaning.
    int hasSameMeanings_ = -1;
};
