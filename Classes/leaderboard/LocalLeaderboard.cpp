#include "leaderboard/LocalLeaderboard.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace {

// The schema's version, kept in the file's user_version so a later layout can migrate.
constexpr int kSchemaVersion = 1;

std::unique_ptr<LocalLeaderboard>& sharedSlot() {
    static std::unique_ptr<LocalLeaderboard> instance;
    return instance;
}

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (!db || sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        qe::log("leaderboard: cannot prepare a statement: %s", db ? sqlite3_errmsg(db) : "no database");
        return nullptr;
    }
    return Statement(statement);
}

}  // namespace

LocalLeaderboard& LocalLeaderboard::shared() {
    auto& slot = sharedSlot();
    const std::string path = qe::FileUtils::shared().writablePath() + kFileName;
    if (!slot || slot->path_ != path)
        slot = std::make_unique<LocalLeaderboard>(path);
    return *slot;
}

void LocalLeaderboard::resetShared() {
    sharedSlot().reset();
}

LocalLeaderboard::LocalLeaderboard(std::string path)
    : path_(std::move(path)), now_([] { return static_cast<int64_t>(std::time(nullptr)); }) {
    if (!open()) {
        setAside();
        if (!open())
            qe::log("leaderboard: cannot open %s; scores are not kept in this run", path_.c_str());
    }
}

LocalLeaderboard::~LocalLeaderboard() {
    sqlite3_close(db_);
}

bool LocalLeaderboard::open() {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 1000);
    if (createSchema())
        return true;
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
}

// Checks the file and makes the table when it is new. A file that is not a database, fails
// its integrity check or holds another layout is refused.
bool LocalLeaderboard::createSchema() {
    Statement check = prepare(db_, "PRAGMA quick_check");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW ||
        std::string(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) != "ok") {
        qe::log("leaderboard: %s is damaged", path_.c_str());
        return false;
    }
    Statement version = prepare(db_, "PRAGMA user_version");
    if (!version || sqlite3_step(version.get()) != SQLITE_ROW)
        return false;
    const int found = sqlite3_column_int(version.get(), 0);
    if (found == kSchemaVersion)
        return true;
    if (found != 0) {
        qe::log("leaderboard: %s has layout %d, not %d", path_.c_str(), found, kSchemaVersion);
        return false;
    }
    const char* create =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE scores (board TEXT NOT NULL, score INTEGER NOT NULL, played_at INTEGER NOT NULL);"
        "CREATE INDEX scores_by_board ON scores (board, score DESC, played_at);"
        "PRAGMA user_version = 1;"
        "COMMIT;";
    char* error = nullptr;
    if (sqlite3_exec(db_, create, nullptr, nullptr, &error) != SQLITE_OK) {
        qe::log("leaderboard: cannot set up %s: %s", path_.c_str(), error ? error : "unknown error");
        sqlite3_free(error);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

// Moves a file that cannot be used out of the way, under a name no earlier copy has, so
// nothing a player had is overwritten.
void LocalLeaderboard::setAside() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (!fs::exists(path_, ignored))
        return;
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = path_ + ".damaged-" + std::to_string(n);
        if (fs::exists(aside, ignored))
            continue;
        std::error_code error;
        fs::rename(path_, aside, error);
        if (error) {
            qe::log("leaderboard: cannot set %s aside: %s", path_.c_str(), error.message().c_str());
            return;
        }
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            fs::remove(path_ + suffix, ignored);
        qe::log("leaderboard: %s is not a leaderboard file; set aside as %s, the boards start empty",
                path_.c_str(), aside.c_str());
        return;
    }
}

bool LocalLeaderboard::submit(const std::string& boardId, int score) {
    if (!db_) {
        qe::log("leaderboard: no file; score %d on %s is not kept", score, boardId.c_str());
        return false;
    }
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        qe::log("leaderboard: cannot write: %s", sqlite3_errmsg(db_));
        return false;
    }
    Statement insert = prepare(db_, "INSERT INTO scores (board, score, played_at) VALUES (?1, ?2, ?3)");
    Statement trim = prepare(db_,
                             "DELETE FROM scores WHERE board = ?1 AND rowid NOT IN ("
                             "SELECT rowid FROM scores WHERE board = ?1 "
                             "ORDER BY score DESC, played_at, rowid LIMIT ?2)");
    bool stored = insert && trim;
    if (stored) {
        sqlite3_bind_text(insert.get(), 1, boardId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert.get(), 2, score);
        sqlite3_bind_int64(insert.get(), 3, now_());
        sqlite3_bind_text(trim.get(), 1, boardId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(trim.get(), 2, kKept);
        stored = sqlite3_step(insert.get()) == SQLITE_DONE && sqlite3_step(trim.get()) == SQLITE_DONE;
    }
    if (!stored || sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        qe::log("leaderboard: score %d on %s not kept: %s", score, boardId.c_str(), sqlite3_errmsg(db_));
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

std::vector<LocalLeaderboard::Entry> LocalLeaderboard::top(const std::string& boardId) const {
    std::vector<Entry> entries;
    Statement select = prepare(db_,
                               "SELECT score, played_at FROM scores WHERE board = ?1 AND score > 0 "
                               "ORDER BY score DESC, played_at, rowid LIMIT ?2");
    if (!select)
        return entries;
    sqlite3_bind_text(select.get(), 1, boardId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(select.get(), 2, kKept);
    while (sqlite3_step(select.get()) == SQLITE_ROW)
        entries.push_back({sqlite3_column_int(select.get(), 0), sqlite3_column_int64(select.get(), 1)});
    return entries;
}
