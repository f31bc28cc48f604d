// One SQLite file of the player's own (not the shipped word list), opened so that two
// processes on one data folder can share it.
//
// The open checks the file and brings its layout up to date inside one write transaction,
// waiting a bounded time for another process that holds it; every write() is one
// transaction too, so the file holds either the old state or the new one whatever happens
// to the process. A file is set aside (renamed under a name no earlier copy has, with a log
// line) only when it is proven damaged: not a database, or failing its integrity check.
// A lock, a busy wait, a permission or a layout newer than this build knows leaves the file
// alone and the store unavailable for the run, with a log line. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement, finalized when it goes; binds by position from 1.
class SpellStatement {
public:
    // Prepares `sql` on `db`; a failure is logged and leaves the statement empty (so is a
    // null `db`, silently), and an empty statement yields no row and is never done.
    SpellStatement(sqlite3* db, const char* sql);
    ~SpellStatement();
    SpellStatement(const SpellStatement&) = delete;
    SpellStatement& operator=(const SpellStatement&) = delete;

    explicit operator bool() const { return statement_ != nullptr; }
    SpellStatement& bind(int index, std::int64_t value);
    SpellStatement& bind(int index, std::string_view text);
    // The next row: true while one comes.
    bool row();
    // Runs a statement that yields no row; true when it ran to the end.
    bool done();
    std::int64_t integer(int column) const;
    std::string text(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
};

class SpellSqliteFile {
public:
    // Brings a file at layout `from` (0: new and empty) to the caller's layout inside the
    // open's write transaction; false when it cannot (the transaction is rolled back).
    using Migrate = std::function<bool(sqlite3* db, int from)>;

    // Tries to begin a write this many times, each waiting up to kBusyWaitMs for the lock.
    static constexpr int kBusyTries = 10;
    static constexpr int kBusyWaitMs = 200;

    // Opens (or creates) `path`; `owner` starts the log lines ("word book"). `version` is the
    // layout the caller reads and writes, kept in the file's user_version.
    SpellSqliteFile(std::string path, const char* owner, int version, Migrate migrate);
    ~SpellSqliteFile();
    SpellSqliteFile(const SpellSqliteFile&) = delete;
    SpellSqliteFile& operator=(const SpellSqliteFile&) = delete;

    // The open handle, or null when the file could not be used in this run.
    sqlite3* handle() const { return db_; }
    const std::string& path() const { return path_; }

    // Runs `body` inside one write transaction (begun with bounded busy retries) and commits
    // when it returns true; rolls back otherwise. False, with a log line naming `what`, when
    // nothing was stored.
    bool write(const char* what, const std::function<bool(sqlite3*)>& body);

private:
    enum class Opened { Ready, Damaged, Unavailable };
    Opened open();
    Opened prepareLayout();
    bool begin();
    void close();
    void setAside();

    std::string path_;
    const char* owner_;
    int version_;
    Migrate migrate_;
    sqlite3* db_ = nullptr;
};
