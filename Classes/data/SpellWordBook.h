// The word book: every word the player missed or kept, with when and how often it was
// missed and where it stands in the review schedule, and the scores of the games played
// (the progress page's charts and days in a row). Kept in "wordbook.db" (SQLite) in the
// writable directory, opened and written through SqliteStore: each change is one
// transaction, and two processes on one data folder can share the file. A book nobody has
// written to yet makes no file: it reads as empty (the menu's first frame of a first launch
// pays no SQLite file made on the main thread), and the first change makes the file.
//
// Only words of the current word list enter the book (the list holds no offensive or
// dropped word); when the book is opened, a word the list no longer holds leaves it with a
// log line. The book keeps word texts only: meanings and transcriptions are read from the
// word list when a page shows them, so they are always the list's. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/SpellReviewSchedule.h"
#include "data/SqliteStore.h"

class SpellWordBook {
public:
    static constexpr const char* kFileName = "wordbook.db";
    // Scores kept per mode, the latest.
    static constexpr int kScoresKept = 30;
    // Whether a word text is a word of the current list.
    using InList = std::function<bool(const std::string& word)>;

    struct Entry {
        std::string word;
        int mode = 0;                  // the mode it was first missed in (SPELL_GAME_TYPE)
        std::int64_t firstMissed = 0;  // seconds since the epoch
        std::int64_t lastMissed = 0;
        int timesMissed = 0;
        SpellReviewSchedule::Place place;
    };

    struct Counts {
        int words = 0;
        int due = 0;
        int learned = 0;
    };

    // The book of the writable directory's file, checked against the shared word store;
    // opened on first use and again when the writable directory has changed.
    static SpellWordBook& shared();
    // Closes the shared book, so the next shared() opens it again.
    static void resetShared();
    // The game pages' call when a game ends on `word` (null or empty: none): shared().addMissed
    // at the clock's time.
    static void keepMissed(const char* word, int mode);

    // Opens (or creates) the book at `path`; words for which `inList` is false leave it.
    // `patience` bounds the waits for a file another process holds.
    SpellWordBook(std::string path, InList inList, SqliteStore::Patience patience = {});

    // Whether the book can be read in this run (when not, reads are empty); a book that can
    // be read may still refuse writes (a read-only folder), each with a log line. A book
    // whose file is not made yet is usable.
    bool usable() const { return !store_ || store_->access() != SqliteStore::Access::None; }

    // Keeps a word missed (or added by the player) in `mode` at `now`: a new word is first
    // missed now, once; a word already kept counts one more miss. Either way it goes back to
    // box 1 of the review, due the day after `now`. False (with a log line) for a word not in
    // the list, or when the file could not be written.
    bool addMissed(const std::string& word, int mode, std::int64_t now);
    // Takes the word out; false when it was not kept or the file could not be written.
    bool remove(const std::string& word);
    // Puts a removed entry back as it was (the word book page's undo); false when the word
    // is no longer in the list or the file could not be written.
    bool restore(const Entry& entry);

    // Every kept word, the last missed first.
    std::vector<Entry> entries() const;
    std::optional<Entry> find(const std::string& word) const;
    // Words kept, due on `today` and learned.
    Counts counts(std::int64_t today) const;
    // The words due on `today`, the longest overdue first (then the first missed first).
    std::vector<Entry> due(std::int64_t today) const;
    // Moves a word by a review's answer on `today` (SpellReviewSchedule::answered); false
    // when the word is not kept or the file could not be written.
    bool recordReview(const std::string& word, bool right, std::int64_t today);

    // Keeps a finished game's score of `mode` at `now` (only the latest kScoresKept of a mode
    // stay) and marks the day as played.
    bool recordGame(int mode, int score, std::int64_t now);
    // The mode's kept scores, the oldest first.
    std::vector<int> lastScores(int mode) const;
    // The local days on which a game was played, ascending.
    std::vector<std::int64_t> playDays() const;

private:
    void dropWordsNotInList();
    bool put(const Entry& entry);
    // Runs `work` in one write transaction; false, with a log line naming `what`, when
    // nothing was stored.
    bool write(const char* what, const std::function<int(sqlite3*)>& work);
    std::vector<Entry> select(const std::string& tail, std::int64_t parameter) const;
    // Runs `work` (reads only) on the file; reads nothing while there is no file yet.
    void read(const std::function<int(sqlite3*)>& work) const;

    std::string path_;
    SqliteStore::Patience patience_;
    // Opened at the first read that finds a file, or at the first write.
    mutable std::unique_ptr<SqliteStore> store_;
    InList inList_;
};
