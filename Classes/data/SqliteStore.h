// A file of the player's own data in SQLite (the leaderboards, the word book) that other
// processes of the game may open, create and write at the same moment.
//
// Opening is one write transaction: the layout is read, checked, made or upgraded inside
// BEGIN IMMEDIATE ... COMMIT, so of two processes starting on a fresh folder one makes the
// tables and the other finds them made. A busy file is waited for, a bounded number of times,
// and is never taken for a damaged one.
//
// A file is set aside (renamed to "<file>.damaged-N", its journal with it, under a name no
// earlier copy holds) only when it is proven damaged: not a database, failing SQLite's
// integrity check, of a layout this build cannot read (a newer one, or tables without the
// columns the layout names), or no file at all (a directory, a link to nothing). Never for a
// lock, a busy wait or a permission, and never while another process holds a lock on it. A
// file that cannot be written (permissions, a read-only folder) is used read-only for the
// run, or not at all when it cannot be read either; it is left as it is, with a log line.
//
//   SqliteStore store(dir + "book.db", {.what = "word book", .version = 1,
//                                       .create = "CREATE TABLE IF NOT EXISTS ...;",
//                                       .tables = {{"words", {"word", "seen"}}}});
//   store.write([&](sqlite3* db) { ...; return SQLITE_OK; });
//
// One connection per store, used on one thread.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class SqliteStore {
public:
    // A table the layout must hold, with the columns its statements use.
    struct Table {
        std::string name;
        std::vector<std::string> columns;
    };
    struct Layout {
        // What the file holds, for log lines ("leaderboard").
        std::string what;
        // The layout's number, kept in the file's user_version; at least 1.
        int version = 1;
        // Statements that make the layout in a file that has none. Each must be safe to run on
        // a file that has it already (CREATE ... IF NOT EXISTS).
        std::string create;
        // Steps from older layouts: upgrades[v - 1] takes a file of layout v to v + 1.
        std::vector<std::string> upgrades;
        // What the current layout holds; a file without it cannot be read.
        std::vector<Table> tables;
    };
    // How long a busy file is waited for: up to `attempts` waits of `waitMs` milliseconds, for
    // the open and for each read or write.
    struct Patience {
        int attempts = 40;
        int waitMs = 250;
    };
    enum class Access { Writable, ReadOnly, None };

    // Opens (creating when absent) the file at `path`, as above.
    SqliteStore(std::string path, Layout layout, Patience patience);
    SqliteStore(std::string path, Layout layout);
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    Access access() const { return access_; }
    // The connection; null while access() is None.
    sqlite3* handle() const { return db_; }
    const std::string& path() const { return path_; }

    // Runs `work` inside one write transaction. `work` returns a SQLite result code: SQLITE_OK
    // or SQLITE_DONE commits; SQLITE_BUSY or SQLITE_LOCKED rolls back and runs it again after
    // a wait; anything else rolls back. Statements `work` prepares must be finalized or reset
    // before it returns. A store that found its file busy at the open opens it first. Returns
    // SQLITE_OK once committed, else the code that ended it (SQLITE_READONLY when the store
    // cannot write).
    int write(const std::function<int(sqlite3*)>& work);
    // Runs `work` (reads only), again after a wait while it returns SQLITE_BUSY or
    // SQLITE_LOCKED; returns its last code (SQLITE_CANTOPEN while access() is None).
    int read(const std::function<int(sqlite3*)>& work);

    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;
    // A prepared statement on `db`; null, with a log line naming the store, when it fails.
    Statement prepare(sqlite3* db, const char* sql) const;

    static bool isBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

private:
    enum class Outcome { Ready, Busy, Damaged, CannotWrite, Failed };
    // Opens the file and waits out a busy one; sets access_.
    void open();
    Outcome tryOpen(std::string& why);
    Outcome openReadOnly(std::string& why);
    Outcome setUpLayout(std::string& why);
    std::string checkTables() const;
    // False when the file cannot be set aside now (another process holds it, the rename failed).
    bool setAside(const std::string& why);
    void close();
    void pause(int attempt) const;

    std::string path_;
    Layout layout_;
    Patience patience_;
    sqlite3* db_ = nullptr;
    Access access_ = Access::None;
    // Identity of the file tryOpen() judged, so a damaged file is set aside only if the path
    // still names that one.
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
    // Set when the open gave up on a busy file: the next write tries again.
    bool openAgain_ = false;
};
