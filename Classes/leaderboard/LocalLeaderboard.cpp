/*
 * Stores scores as rows of one SQLite table, told apart by board id, and reads them back ranked.
 * Each submission inserts its row and then trims that board to the best kKept within the same
 * write, so the table stays small without a separate clean-up. Writing and reading rank alike:
 * higher score, then earlier time, then lower rowid. Change one order and the other must follow,
 * or the rows kept are not the rows listed.
 */
#include "leaderboard/LocalLeaderboard.h"

#include <ctime>
#include <memory>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace {

// Layout 1: one table of every board's kept scores.
SqliteStore::Layout boardLayout() {
    // The column list under `tables` repeats those in the SQL, so the two change together. The
    // index matches the ranking used by both queries.
    return {.what = "leaderboard",
            .version = 1,
            .create =
                "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, score INTEGER NOT NULL, "
                "played_at INTEGER NOT NULL);"
                "CREATE INDEX IF NOT EXISTS scores_by_board ON scores (board, score DESC, played_at);",
            .upgrades = {},
            .tables = {{"scores", {"board", "score", "played_at"}}}};
}

std::unique_ptr<LocalLeaderboard>& sharedSlot() {
    static std::unique_ptr<LocalLeaderboard> instance;
    return instance;
}

}  // namespace

LocalLeaderboard& LocalLeaderboard::shared() {
    auto& slot = sharedSlot();
    const std::string path = qe::FileUtils::shared().writablePath() + kFileName;
    // The path is compared at each call, so a reference from an earlier shared() dangles once the
    // directory has changed or resetShared() has run.
    if (!slot || slot->store_.path() != path)
        slot = std::make_unique<LocalLeaderboard>(path);
    return *slot;
}

void LocalLeaderboard::resetShared() {
    sharedSlot().reset();
}

LocalLeaderboard::LocalLeaderboard(std::string path, SqliteStore::Patience patience)
    : store_(std::move(path), boardLayout(), patience),
      now_([] { return static_cast<int64_t>(std::time(nullptr)); }) {}

bool LocalLeaderboard::submit(const std::string& boardId, int score) {
    // Taken before the write, so time spent waiting for a busy file does not make the game look
    // later.
    const int64_t playedAt = now_();
    const int rc = store_.write([&](sqlite3* db) {
        auto insert = store_.prepare(db, "INSERT INTO scores (board, score, played_at) VALUES (?1, ?2, ?3)");
        if (!insert)
            return sqlite3_errcode(db);
        sqlite3_bind_text(insert.get(), 1, boardId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert.get(), 2, score);
        sqlite3_bind_int64(insert.get(), 3, playedAt);
        if (const int step = sqlite3_step(insert.get()); step != SQLITE_DONE)
            return step;
        // The new row is already in and competes with the others. If ten better scores exist it
        // ranks eleventh and is deleted again, and submit() still returns true. A score equal to
        // the tenth but played later goes the same way.
        auto trim = store_.prepare(db,
                                   "DELETE FROM scores WHERE board = ?1 AND rowid NOT IN ("
                                   "SELECT rowid FROM scores WHERE board = ?1 "
                                   "ORDER BY score DESC, played_at, rowid LIMIT ?2)");
        if (!trim)
            return sqlite3_errcode(db);
        sqlite3_bind_text(trim.get(), 1, boardId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(trim.get(), 2, kKept);
        return sqlite3_step(trim.get());
    });
    if (rc != SQLITE_OK) {
        qe::log("leaderboard: score %d on %s not kept: %s", score, boardId.c_str(), sqlite3_errstr(rc));
        return false;
    }
    return true;
}

std::vector<LocalLeaderboard::Entry> LocalLeaderboard::top(const std::string& boardId) {
    std::vector<Entry> entries;
    const int rc = store_.read([&](sqlite3* db) {
        // Should the callback run again, it starts from an empty list and lists no row twice.
        entries.clear();
        auto select = store_.prepare(db,
                                     "SELECT score, played_at FROM scores WHERE board = ?1 AND score > 0 "
                                     "ORDER BY score DESC, played_at, rowid LIMIT ?2");
        if (!select)
            return sqlite3_errcode(db);
        sqlite3_bind_text(select.get(), 1, boardId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(select.get(), 2, kKept);
        int step;
        while ((step = sqlite3_step(select.get())) == SQLITE_ROW)
            entries.push_back({sqlite3_column_int(select.get(), 0), sqlite3_column_int64(select.get(), 1)});
        // SQLITE_DONE is how a finished query ends; another code here is the error that cut it
        // short.
        return step == SQLITE_DONE ? SQLITE_OK : step;
    });
    // A file that cannot be opened gives no log line. After other errors the rows gathered so far
    // are dropped, not passed off as the whole board.
    if (rc != SQLITE_OK && rc != SQLITE_CANTOPEN) {
        qe::log("leaderboard: cannot read %s: %s", boardId.c_str(), sqlite3_errstr(rc));
        entries.clear();
    }
    return entries;
}
