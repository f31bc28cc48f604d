// The desktop's own leaderboards: the ten best scores of each board with the time they
// were made, kept in "leaderboards.db" (SQLite) in the writable directory.
//
// Each submission is one transaction, so the file holds either the old board or the new
// one whatever happens to the process. A file that cannot be read as a leaderboard file is
// set aside under a unique name with a log line, and the boards start empty. Main thread
// only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct sqlite3;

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

    // Opens (or creates) the file at `path`.
    explicit LocalLeaderboard(std::string path);
    ~LocalLeaderboard();
    LocalLeaderboard(const LocalLeaderboard&) = delete;
    LocalLeaderboard& operator=(const LocalLeaderboard&) = delete;

    // Records a finished game's score on `boardId`; only the best kKept of a board stay.
    // False with a log line when it could not be stored.
    bool submit(const std::string& boardId, int score);
    // The board's scores above 0, best first (equal scores: the earlier first); empty when
    // none. A game that scored nothing is kept but never listed.
    std::vector<Entry> top(const std::string& boardId) const;

    // Where the time of a submission comes from (the wall clock unless a test sets one).
    void setClock(std::function<int64_t()> now) { now_ = std::move(now); }

private:
    bool open();
    bool createSchema();
    void setAside();

    std::string path_;
    sqlite3* db_ = nullptr;
    std::function<int64_t()> now_;
};
