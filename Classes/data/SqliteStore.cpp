/*
 * Opens, verifies and if necessary replaces one SQLite file, then runs callers' work on its single
 * connection. open() loops over tryOpen(), which leaves the judging and upgrading to
 * setUpLayout(), and turns the Outcome into a retry, a setAside(), a read-only connection or
 * giving up. write() and read() rely on the db_ and access_ that open() left behind and repeat
 * busy work within the same patience_. setAside() compares the path with the device_ and inode_
 * that tryOpen() recorded, so it has to follow the attempt that judged the file.
 */
#include "data/SqliteStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

#include "base/Log.h"

namespace {

// SQLite's lock bytes (its pending byte, the reserved byte and the shared range): a process
// inside a transaction holds some of them.
constexpr off_t kLockBytesStart = 0x40000000;
// Together 512 bytes, 0x40000000 to 0x400001ff, so one write lock over the range clashes with a
// reader's shared lock as well as a writer's.
constexpr off_t kLockBytesLength = 2 + 510;

// Extended result codes carry detail above the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
// 0xff gives 11, SQLITE_CORRUPT.
int primary(int code) {
    return code & 0xff;
}

// Kept to these two codes on purpose of the caller's next step: damage leads to a rename, so an
// I/O error or a full disk must not count as damage.
bool isDamage(int code) {
    return primary(code) == SQLITE_NOTADB || primary(code) == SQLITE_CORRUPT;
}

// Renames without replacing what may have appeared at `to` since its name was found free.
bool renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // EEXIST leaves here with errno untouched; setAside() reads it to tell a taken name from a
    // real failure.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without it: a hard link never replaces a file either.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

}  // namespace

SqliteStore::SqliteStore(std::string path, Layout layout, Patience patience)
    : path_(std::move(path)), layout_(std::move(layout)), patience_(patience) {
    // With zero attempts the loops in open(), write() and read() would never run their body, so
    // one try is the minimum.
    if (patience_.attempts < 1)
        patience_.attempts = 1;
    open();
}

SqliteStore::SqliteStore(std::string path, Layout layout)
    : SqliteStore(std::move(path), std::move(layout), Patience{}) {}

SqliteStore::~SqliteStore() {
    close();
}

// Also works when nothing is open, because sqlite3_close() ignores null; the failure paths can
// call it without checking. Statements must be finalized first, or SQLite refuses to close the
// connection.
void SqliteStore::close() {
    sqlite3_close(db_);
    db_ = nullptr;
    access_ = Access::None;
}

void SqliteStore::pause(int attempt) const {
    // SQLite's busy handler has waited already; a short jittered pause keeps two processes that
    // gave up together from meeting again at once.
    thread_local std::minstd_rand jitter(static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(attempt));
    // Sleeps 1 to 20 ms: a draw of 45 gives 45 % 20 = 5, so 6 ms. The generator is seeded once per
    // thread, so later values of `attempt` do not change the sequence.
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + jitter() % 20));
}

SqliteStore::Statement SqliteStore::prepare(sqlite3* db, const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    // A null connection is caught before SQLite sees it. On failure the error code stays on the
    // connection, where setUpLayout() and openReadOnly() pick it up with sqlite3_errcode().
    if (!db || sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        qe::log("%s: cannot prepare a statement on %s: %s", layout_.what.c_str(), path_.c_str(),
                db ? sqlite3_errmsg(db) : "not open");
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

void SqliteStore::open() {
    // Cleared first, so that it ends up true only when the loop below runs out of attempts; the
    // endings that return early are final, and write() will not open again after them.
    openAgain_ = false;
    std::string why;
    int setAsides = 0;
    for (int attempt = 0; attempt < patience_.attempts; ++attempt) {
        switch (tryOpen(why)) {
            case Outcome::Ready:
                access_ = Access::Writable;
                return;
            case Outcome::Busy:
                pause(attempt);
                continue;
            case Outcome::Damaged:
                // Once is enough: a fresh file that is damaged too says the fault is not the file's.
                if (setAsides++ == 0 && setAside(why))
                    continue;
                qe::log("%s: %s cannot be used (%s); it is left as it is, nothing is kept in this run",
                        layout_.what.c_str(), path_.c_str(), why.c_str());
                return;
            case Outcome::CannotWrite:
                // The read-only try replaces `why` when it learns something more precise;
                // otherwise the reason from tryOpen() is what gets logged.
                if (openReadOnly(why) == Outcome::Ready) {
                    access_ = Access::ReadOnly;
                    qe::log("%s: cannot write %s; it is read-only for this run, nothing new is kept",
                            layout_.what.c_str(), path_.c_str());
                } else {
                    qe::log("%s: cannot read %s (%s); it is left as it is, nothing is kept in this run",
                            layout_.what.c_str(), path_.c_str(), why.c_str());
                }
                return;
            case Outcome::Failed:
                qe::log("%s: cannot open %s (%s); nothing is kept in this run", layout_.what.c_str(),
                        path_.c_str(), why.c_str());
                return;
        }
    }
    // Reached when the attempts are used up without a final outcome. access_ is still None here,
    // and that pair of values is what makes write() call open() again.
    openAgain_ = true;
    qe::log(
        "%s: %s stays busy (another process holds it); it is left as it is and opened again at the "
        "next write",
        layout_.what.c_str(), path_.c_str());
}

SqliteStore::Outcome SqliteStore::tryOpen(std::string& why) {
    close();
    struct stat link {};
    struct stat target {};
    // lstat() looks at the name itself, so a link to nothing is told apart from an absent path:
    // the first is damage, the second goes on to be created.
    if (::lstat(path_.c_str(), &link) == 0) {
        if (::stat(path_.c_str(), &target) != 0) {
            why = std::string("a link to nothing: ") + std::strerror(errno);
            return Outcome::Damaged;
        }
        // stat() followed the links, so a link to a regular file is accepted, while a directory or
        // a device is not.
        if (!S_ISREG(target.st_mode)) {
            why = "not a file";
            return Outcome::Damaged;
        }
        device_ = target.st_dev;
        inode_ = target.st_ino;
    } else {
        // Zero marks an identity not known yet; it is filled in once SQLite has opened or created
        // the file.
        device_ = inode_ = 0;
    }

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, so the message and
        // system error are read from it before close() releases it.
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        if (const int error = db_ ? sqlite3_system_errno(db_) : 0)
            why += std::string(": ") + std::strerror(error);
        close();
        // Errors other than busy become CannotWrite, not Damaged: open() then tries reading, and
        // the file keeps its name.
        return isBusy(rc) ? Outcome::Busy : Outcome::CannotWrite;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        // SQLite fell back to reading: the file or its folder refuses writes.
        why = "the file cannot be written";
        close();
        return Outcome::CannotWrite;
    }
    // Must precede setUpLayout(), whose BEGIN IMMEDIATE is the first statement to wait for a lock.
    // With the defaults, 40 attempts of 250 ms come to about 10 s, pauses not counted.
    sqlite3_busy_timeout(db_, patience_.waitMs);
    if (device_ == 0) {
        // Made just now (or by another process meanwhile): judge the file the path names.
        if (::stat(path_.c_str(), &target) == 0) {
            device_ = target.st_dev;
            inode_ = target.st_ino;
        }
    }
    // setUpLayout() copies its error text into `why` before returning, so closing the connection
    // afterwards loses nothing.
    const Outcome outcome = setUpLayout(why);
    if (outcome != Outcome::Ready)
        close();
    return outcome;
}

SqliteStore::Outcome SqliteStore::setUpLayout(std::string& why) {
    // Turns a failed step into an Outcome and ends the transaction. The message is taken before
    // ROLLBACK, which would overwrite it; if BEGIN itself failed, the ROLLBACK merely returns an
    // error that is ignored.
    auto outcomeOf = [&](int code) {
        why = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (isBusy(code))
            return Outcome::Busy;
        return isDamage(code) ? Outcome::Damaged : Outcome::CannotWrite;
    };
    // SQLite reads the file header here at the latest, so a file that is no database usually shows
    // up as SQLITE_NOTADB at this step.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return outcomeOf(rc);

    // Everything below reads and writes inside the transaction, and every statement is
    // finished before the next one starts.
    std::string integrity;
    int version = 0;
    {
        Statement check = prepare(db_, "PRAGMA quick_check");
        if (!check)
            return outcomeOf(sqlite3_errcode(db_));
        // The first row decides: it is "ok" for a sound file, otherwise the first problem found,
        // which is enough for the log.
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW)
            return outcomeOf(rc);
        // The text belongs to the statement and dies with it at the end of this block, hence the
        // copy.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        integrity = text ? text : "";
    }
    if (integrity != "ok") {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        why = "integrity check: " + integrity;
        return Outcome::Damaged;
    }
    {
        Statement read = prepare(db_, "PRAGMA user_version");
        if (!read)
            return outcomeOf(sqlite3_errcode(db_));
        rc = sqlite3_step(read.get());
        if (rc != SQLITE_ROW)
            return outcomeOf(rc);
        version = sqlite3_column_int(read.get(), 0);
    }

    auto run = [&](const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    };
    // user_version is a signed number, so a foreign file may hold a negative one. A file of layout
    // 3 under a build with layout 2 is also refused, before anything is changed.
    if (version > layout_.version || version < 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        why = "has layout " + std::to_string(version) + ", this game reads layout " +
              std::to_string(layout_.version);
        return Outcome::Damaged;
    }
    // SQLite reports 0 for a file whose user_version was never set. `create` makes the current
    // layout directly, so no upgrade step runs after it.
    if (version == 0) {
        if ((rc = run(layout_.create)) != SQLITE_OK)
            return outcomeOf(rc);
    } else {
        // A file of layout 1 under layout 3 runs upgrades[0], then upgrades[1]. If there is just
        // one step, from = 2 gives 1 >= 1 and the file is refused; the ROLLBACK also undoes the
        // step already run.
        for (int from = version; from < layout_.version; ++from) {
            if (from - 1 >= static_cast<int>(layout_.upgrades.size())) {
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                why = "has layout " + std::to_string(version) + ", which this game cannot upgrade";
                return Outcome::Damaged;
            }
            if ((rc = run(layout_.upgrades[from - 1])) != SQLITE_OK)
                return outcomeOf(rc);
        }
    }
    // Checked before COMMIT, so tables made or upgraded into the wrong shape are rolled back.
    if (const std::string missing = checkTables(); !missing.empty()) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        why = missing;
        return Outcome::Damaged;
    }
    // user_version is part of the transaction, so the new number and the new tables become visible
    // together or not at all.
    if (version != layout_.version &&
        (rc = run("PRAGMA user_version = " + std::to_string(layout_.version))) != SQLITE_OK)
        return outcomeOf(rc);
    if ((rc = run("COMMIT")) != SQLITE_OK)
        return outcomeOf(rc);
    return Outcome::Ready;
}

// Returns the first mismatch as text, or an empty string when the tables fit. Extra columns are
// accepted; names are compared exactly, including case.
std::string SqliteStore::checkTables() const {
    for (const Table& table : layout_.tables) {
        std::vector<std::string> found;
        const std::string info = "PRAGMA table_info(\"" + table.name + "\")";
        if (Statement columns = prepare(db_, info.c_str())) {
            while (sqlite3_step(columns.get()) == SQLITE_ROW) {
                const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1));
                found.emplace_back(name ? name : "");
            }
        }
        // table_info yields no rows, and no error, for a table that does not exist.
        if (found.empty())
            return "no table " + table.name;
        for (const std::string& column : table.columns) {
            if (std::find(found.begin(), found.end(), column) == found.end())
                return "table " + table.name + " has no column " + column;
        }
    }
    return {};
}

SqliteStore::Outcome SqliteStore::openReadOnly(std::string& why) {
    close();
    // Without the create flag an absent file is an error here rather than a new empty one.
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        if (const int error = db_ ? sqlite3_system_errno(db_) : 0)
            why = std::strerror(error);
        close();
        return Outcome::Failed;
    }
    sqlite3_busy_timeout(db_, patience_.waitMs);
    int version = -1;
    // read() needs db_ alone, so it can be used before access_ is set, and it brings the retries
    // for a busy file.
    rc = read([&](sqlite3* db) {
        Statement statement = prepare(db, "PRAGMA user_version");
        if (!statement)
            return sqlite3_errcode(db);
        const int step = sqlite3_step(statement.get());
        if (step == SQLITE_ROW)
            version = sqlite3_column_int(statement.get(), 0);
        return step == SQLITE_ROW ? SQLITE_OK : step;
    });
    // Nothing can be upgraded on this connection, so the layout must match exactly: a file of
    // layout 1 is refused by a build with layout 2.
    if (rc != SQLITE_OK || version != layout_.version || !checkTables().empty()) {
        why = rc != SQLITE_OK ? sqlite3_errmsg(db_) : "no board of this game's layout to read";
        close();
        return Outcome::Failed;
    }
    return Outcome::Ready;
}

// True tells open() to judge the path again, whether the file was renamed here, had vanished or
// had been replaced by another.
bool SqliteStore::setAside(const std::string& why) {
    struct stat now {};
    if (::lstat(path_.c_str(), &now) != 0)
        return errno == ENOENT;  // gone already: another process set it aside
    // Stays -1 for a directory or a link to nothing, which are renamed without a lock.
    int fd = -1;
    struct stat target {};
    if (::stat(path_.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
        if (target.st_dev != device_ || target.st_ino != inode_)
            return true;  // replaced since it was judged: judge the new one
        // SQLite's own lock bytes, taken for the rename: a process inside a transaction holds
        // some of them, so the file is never moved from under it.
        fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
        // Zeroed throughout because F_OFD_SETLK requires l_pid to be 0. Such a lock belongs to the
        // open descriptor; where the kernel answers EINVAL, the ordinary process lock is tried
        // instead.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = kLockBytesStart;
        lock.l_len = kLockBytesLength;
        if (fd < 0 ||
            (::fcntl(fd, F_OFD_SETLK, &lock) != 0 && (errno != EINVAL || ::fcntl(fd, F_SETLK, &lock) != 0))) {
            qe::log("%s: %s is damaged (%s) but another process is using it; it is left as it is",
                    layout_.what.c_str(), path_.c_str(), why.c_str());
            if (fd >= 0)
                ::close(fd);
            return false;
        }
    }
    std::string aside;
    bool moved = false;
    // Takes the first free number: with ".damaged-1" present, EEXIST moves on to ".damaged-2". Any
    // other error would repeat for the next name, so it ends the search.
    for (int n = 1; n <= 1000 && !moved; ++n) {
        aside = path_ + ".damaged-" + std::to_string(n);
        moved = renameNoReplace(path_, aside);
        if (!moved && errno != EEXIST)
            break;
    }
    // Saved now because closing the descriptor below may change errno before it is logged.
    const int renameError = errno;
    if (moved) {
        // The journal belongs to the damaged file: it goes with it, never into a fresh one.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            // The suffix goes after the new name, as in "book.db.damaged-1-journal", so SQLite
            // still matches the journal to its database.
            if (::access((path_ + suffix).c_str(), F_OK) == 0)
                renameNoReplace(path_ + suffix, aside + suffix);
        }
    }
    // Closing releases the lock, so it waits until the journal files have moved too.
    if (fd >= 0)
        ::close(fd);
    if (!moved) {
        qe::log("%s: cannot set %s aside: %s", layout_.what.c_str(), path_.c_str(),
                std::strerror(renameError));
        return false;
    }
    qe::log("%s: %s is damaged (%s); set aside as %s, starting empty", layout_.what.c_str(), path_.c_str(),
            why.c_str(), aside.c_str());
    return true;
}

int SqliteStore::write(const std::function<int(sqlite3*)>& work) {
    if (access_ == Access::None && openAgain_)
        open();
    // After a failed open the caller gets SQLITE_CANTOPEN; SQLITE_READONLY means that reading
    // still works.
    if (access_ != Access::Writable)
        return access_ == Access::None ? SQLITE_CANTOPEN : SQLITE_READONLY;
    int rc = SQLITE_BUSY;
    for (int attempt = 0; attempt < patience_.attempts; ++attempt) {
        if (attempt > 0)
            pause(attempt);
        rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (isBusy(rc))
            continue;
        // No transaction was begun, so there is none to roll back.
        if (rc != SQLITE_OK)
            return rc;
        // `work` can run several times, since a busy statement or COMMIT starts the round again;
        // what it changes outside the database must bear repeating.
        rc = work(db_);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return rc;
        // A failed commit leaves the transaction open; a failed statement may have ended it.
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!isBusy(rc))
            return rc;
    }
    return rc;
}

// Opens no transaction of its own, so separate statements in `work` may see different states of
// the file. A repeat starts `work` from the beginning, so results gathered before a busy code must
// be reset by it. Unlike write(), it passes SQLITE_DONE on unchanged.
int SqliteStore::read(const std::function<int(sqlite3*)>& work) {
    if (!db_)
        return SQLITE_CANTOPEN;
    int rc = SQLITE_BUSY;
    for (int attempt = 0; attempt < patience_.attempts; ++attempt) {
        if (attempt > 0)
            pause(attempt);
        rc = work(db_);
        if (!isBusy(rc))
            return rc;
    }
    return rc;
}
