// The desktop's own leaderboards: the ten best scores of each board with the time they
// were made, kept in "leaderboards.db" (SQLite) in the writable directory.
//
// The file is a SqliteStore: other processes of the game may use it at the same time, a busy
// file is waited for, and only a file proven damaged is set aside (the boards then start
// empty). Each submission is one transaction, so the file holds either the old board or the
// new one whatever happens to the process. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/SqliteStore.h"

class LocalLeaderboard {
public:
    static constexpr const char* kFileName = "leaderboards.db";
    static constexpr int kKept = 10;

    struct Entry {
        int score = 0;
        int64_t playedAt = 0;  // seconds since the epoch
    };

    // The instance on the writable directory's file, opened on first use and again when
    // the writable directory has changed.
    static LocalLeaderboard& shared();
    // Closes the shared instance's file, so the next shared() opens it again.
    static void resetShared();

    // Opens (or creates) the file at `path`, waiting for a busy one as `patience` says.
    explicit LocalLeaderboard(std::string path, SqliteStore::Patience patience = {});

    // Records a finished game's score on `boardId`; only the best kKept of a board stay. A
    // busy file is waited for. False with a log line when it could not be stored.
    bool submit(const std::string& boardId, int score);
    // The board's scores above 0, best first (equal scores: the earlier first); empty when
    // none. A game that scored nothing is kept but never listed.
    std::vector<Entry> top(const std::string& boardId);

    // Whether new scores can be kept (false when the file is read-only or could not be opened).
    bool writable() const { return store_.access() == SqliteStore::Access::Writable; }

    // Where the time of a submission comes from (the wall clock unless a test sets one).
    void setClock(std::function<int64_t()> now) { now_ = std::move(now); }

private:
    SqliteStore store_;
    std::function<int64_t()> now_;
};
