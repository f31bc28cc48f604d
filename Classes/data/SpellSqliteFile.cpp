/*
 * Opens one SQLite file, checks it, brings its layout to the caller's version and then runs each
 * change as one transaction. The constructor drives open(), which goes through prepareLayout() and
 * begin(); a Damaged result sends the file to setAside() and leads to one more open. db_ carries
 * the outcome: after construction it is non-null only when the last open ended in Ready, and
 * write() refuses to start without it. SpellStatement stands apart from this: it wraps a single
 * statement on a handle it does not own.
 */
#include "data/SpellSqliteFile.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/Log.h"

namespace {

bool damagedCode(int rc) {
    // The low byte of an extended result code is its primary code: 267 (SQLITE_CORRUPT_VTAB) &
    // 0xff gives 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

SpellStatement::SpellStatement(sqlite3* db, const char* sql) {
    // No database (a store that could not be opened) reads as empty without a line each time.
    if (!db)
        return;
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
        qe::log("database: cannot prepare \"%s\": %s", sql, sqlite3_errmsg(db));
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

SpellStatement::~SpellStatement() {
    sqlite3_finalize(statement_);
}

SpellStatement& SpellStatement::bind(int index, std::int64_t value) {
    if (statement_)
        sqlite3_bind_int64(statement_, index, value);
    return *this;
}

SpellStatement& SpellStatement::bind(int index, std::string_view text) {
    // The length is passed because a view need not end in a zero byte; SQLITE_TRANSIENT makes
    // SQLite copy the text, so it may die before the step.
    if (statement_)
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

bool SpellStatement::row() {
    return statement_ && sqlite3_step(statement_) == SQLITE_ROW;
}

bool SpellStatement::done() {
    return statement_ && sqlite3_step(statement_) == SQLITE_DONE;
}

std::int64_t SpellStatement::integer(int column) const {
    // Columns count from 0, unlike bind positions, and may be read only after row() returned true.
    // A NULL column reads as 0.
    return sqlite3_column_int64(statement_, column);
}

std::string SpellStatement::text(int column) const {
    // SQLite's buffer lasts only until the next step or finalize, so the text is returned as a
    // copy; a NULL column becomes an empty string.
    const auto* value = sqlite3_column_text(statement_, column);
    return value ? reinterpret_cast<const char*>(value) : "";
}

SpellSqliteFile::SpellSqliteFile(std::string path, const char* owner, int version, Migrate migrate)
    : path_(std::move(path)), owner_(owner), version_(version), migrate_(std::move(migrate)) {
    Opened opened = open();
    // Only proven damage earns a second open. Once the file is renamed, the path is free and
    // open() creates a new one at layout 0; if the rename failed, the file is simply tried again.
    if (opened == Opened::Damaged) {
        setAside();
        opened = open();
    }
    if (opened != Opened::Ready)
        qe::log("%s: %s cannot be used; nothing is kept in this run", owner_, path_.c_str());
}

SpellSqliteFile::~SpellSqliteFile() {
    close();
}

void SpellSqliteFile::close() {
    // sqlite3_close refuses while a statement is still open, so statements on this handle must be
    // finalized first.
    sqlite3_close(db_);
    db_ = nullptr;
}

SpellSqliteFile::Opened SpellSqliteFile::open() {
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed;
        // without one, only the code can be described.
        qe::log("%s: cannot open %s: %s", owner_, path_.c_str(),
                db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        close();
        return Opened::Unavailable;
    }
    sqlite3_busy_timeout(db_, kBusyWaitMs);
    const Opened result = prepareLayout();
    if (result != Opened::Ready)
        close();
    return result;
}

// Everything between the first read of the file and its layout being current happens in
// one write transaction, so a second process starting at the same moment waits and then
// finds the layout made.
SpellSqliteFile::Opened SpellSqliteFile::prepareLayout() {
    // sqlite3_open_v2 does not read the contents yet, so a file that is no database is first
    // noticed here.
    if (!begin())
        return damagedCode(sqlite3_extended_errcode(db_)) ? Opened::Damaged : Opened::Unavailable;
    // Undoes a half-done migration and frees the write lock. Callers log before it, because the
    // ROLLBACK replaces the connection's error message.
    auto fail = [this](Opened how) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return how;
    };
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW)
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    // Damage shows in two ways: the check itself stops with a damage code, or it returns a row
    // whose text is not "ok".
    if (damagedCode(rc) || (rc == SQLITE_ROW && verdict != "ok")) {
        qe::log("%s: %s is damaged (%s)", owner_, path_.c_str(),
                verdict.empty() ? sqlite3_errstr(rc) : verdict.c_str());
        return fail(Opened::Damaged);
    }
    if (rc != SQLITE_ROW) {
        qe::log("%s: cannot check %s: %s", owner_, path_.c_str(), sqlite3_errmsg(db_));
        return fail(Opened::Unavailable);
    }

    sqlite3_stmt* version = nullptr;
    int found = -1;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK &&
        sqlite3_step(version) == SQLITE_ROW)
        found = sqlite3_column_int(version, 0);
    sqlite3_finalize(version);
    if (found < 0) {
        qe::log("%s: cannot read the layout of %s: %s", owner_, path_.c_str(), sqlite3_errmsg(db_));
        return fail(Opened::Unavailable);
    }
    if (found > version_) {
        qe::log("%s: %s has layout %d, newer than this game's %d; left as it is", owner_, path_.c_str(),
                found, version_);
        return fail(Opened::Unavailable);
    }
    if (found < version_) {
        char setVersion[48];
        std::snprintf(setVersion, sizeof setVersion, "PRAGMA user_version = %d", version_);
        // The version is stored after the migration and in the same transaction, so the file never
        // claims a layout it lacks. For a new file and version_ 1, migrate_ gets 0 and
        // user_version then becomes 1. The callback must not commit or roll back itself.
        if (!migrate_(db_, found) || sqlite3_exec(db_, setVersion, nullptr, nullptr, nullptr) != SQLITE_OK) {
            qe::log("%s: cannot bring %s from layout %d to %d: %s", owner_, path_.c_str(), found, version_,
                    sqlite3_errmsg(db_));
            return fail(Opened::Unavailable);
        }
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        qe::log("%s: cannot set up %s: %s", owner_, path_.c_str(), sqlite3_errmsg(db_));
        return fail(Opened::Unavailable);
    }
    return Opened::Ready;
}

bool SpellSqliteFile::begin() {
    for (int attempt = 1; attempt <= kBusyTries; ++attempt) {
        // IMMEDIATE takes the write lock at the start, so a competing writer is met here and not
        // halfway through the work.
        const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return true;
        const int primary = rc & 0xff;
        if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) {
            qe::log("%s: cannot write %s: %s", owner_, path_.c_str(), sqlite3_errmsg(db_));
            return false;
        }
    }
    qe::log("%s: %s stayed busy for %d ms", owner_, path_.c_str(), kBusyTries * kBusyWaitMs);
    return false;
}

bool SpellSqliteFile::write(const char* what, const std::function<bool(sqlite3*)>& body) {
    if (!db_) {
        qe::log("%s: no file; %s is not kept", owner_, what);
        return false;
    }
    if (!begin()) {
        qe::log("%s: %s is not kept", owner_, what);
        return false;
    }
    if (body(db_) && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    qe::log("%s: %s is not kept: %s", owner_, what, sqlite3_errmsg(db_));
    // A COMMIT that failed as busy leaves the transaction open, and the next BEGIN would then
    // fail.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// The damaged file and its journal move together under a name no earlier copy has, so
// nothing a player had is overwritten or thrown away.
void SpellSqliteFile::setAside() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = path_ + ".damaged-" + std::to_string(n);
        if (fs::exists(aside, ignored))
            continue;
        std::error_code error;
        fs::rename(path_, aside, error);
        if (error) {
            qe::log("%s: cannot set %s aside: %s", owner_, path_.c_str(), error.message().c_str());
            return;
        }
        // A journal left behind would be taken for the new file's own. With the suffix added to
        // the new name, SQLite still finds it beside the renamed copy.
        for (const char* suffix : {"-journal", "-wal"})
            if (fs::exists(path_ + suffix, ignored))
                fs::rename(path_ + suffix, aside + suffix, ignored);
        qe::log("%s: %s set aside as %s; starting empty", owner_, path_.c_str(), aside.c_str());
        return;
    }
}
