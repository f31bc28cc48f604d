#include "data/DatabaseWrapper.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "platform/AtomicFile.h"
#include "platform/FileUtils.h"

namespace fs = std::filesystem;

// Writes the row's number of columns into context, which must point to an int. A query without
// rows leaves that int untouched.
int databaseCountCallback(void* context, int columnCount, char** /*values*/, char** /*names*/) {
    *static_cast<int*>(context) = columnCount;
    // Zero lets the query go on; another value would stop it with SQLITE_ABORT.
    return 0;
}

int databaseDumpCallback(void* /*context*/, int columnCount, char** values, char** /*names*/) {
    qe::log("n_column:%d", columnCount);
    // Covers both a missing column and an SQL NULL, so a row of two columns logs "(null)" for the
    // last three fields.
    auto at = [&](int i) { return i < columnCount && values[i] ? values[i] : "(null)"; };
    qe::log("id=%s,level=%s,lastscore=%s,bestscore=%s,star=%s", at(0), at(1), at(2), at(3), at(4));
    return 0;
}

// Resolves both paths up front, so the constructor taking a Location needs no lookup of its own. A
// null or empty name yields an empty Location, which that constructor answers with SQLITE_MISUSE.
DatabaseWrapper::Location DatabaseWrapper::locate(const char* name) {
    if (name == nullptr || *name == '\0')
        return {};
    auto& files = qe::FileUtils::shared();
    return {name, files.writablePath() + name, files.fullPath(name)};
}

DatabaseWrapper::DatabaseWrapper(const char* name, DBRowCallback countCallback, DBRowCallback rowCallback,
                                 const RequiredTable* required)
    : DatabaseWrapper(locate(name), countCallback, rowCallback, required) {}

DatabaseWrapper::DatabaseWrapper(const Location& where, DBRowCallback countCallback,
                                 DBRowCallback rowCallback, const RequiredTable* required)
    : DatabaseWrapper(where, countCallback, rowCallback, required, OlderCopy::keep) {}

DatabaseWrapper::DatabaseWrapper(const Location& where, DBRowCallback countCallback,
                                 DBRowCallback rowCallback, const RequiredTable* required, OlderCopy older)
    : countCallback_(countCallback), rowCallback_(rowCallback) {
    if (where.name.empty()) {
        std::printf("sqlite db name cannot be null\n");
        result_ = SQLITE_MISUSE;
        return;
    }
    const char* name = where.name.c_str();
    path_ = where.path;
    asset_ = where.asset;
    std::error_code ec;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const bool existed = fs::exists(path_, ec);
    qe::removeStaleTemporaries(path_);
    if (!existed) {
        std::printf("db file not exist in documents directory\n");
        if (copyFromAsset(name)) {
            std::printf("DB EXIST AT:%s\n", path_.c_str());
        } else {
            std::printf("COPY FAILED\n");
            // Opening without CREATE leaves no empty database behind, so the next launch
            // copies again instead of finding a file and trusting it.
            flags = SQLITE_OPEN_READWRITE;
        }
    } else if (older == OlderCopy::renew && !renewOlderCopy(name, required)) {
        return;
    }
    openFile(flags);
    if (db_ == nullptr) {
        readShippedInPlace(required, existed ? "the file there cannot be opened" : "no copy could be made");
        return;
    }
    if (required == nullptr)
        return;
    const std::string why = check(*required);
    if (why.empty())
        return;
    if (existed) {
        replaceWithAsset(name, *required, why);
    } else {
        qe::log("db: the shipped %s fails its check (%s)", name, why.c_str());
    }
}

namespace {
// What the first 100 bytes of a file say of it as an SQLite database.
struct FileHeader {
    bool sqlite = false;            // the header's magic text is there
    std::uint32_t pageSize = 0;     // bytes 16 and 17 (1 stands for 65536)
    std::uint32_t pageCount = 0;    // bytes 28 to 31, 0 when the header does not vouch for it
    std::uint32_t userVersion = 0;  // bytes 60 to 63, where a build writes its stamp
};

// Empty for a file that cannot be read or is shorter than a header.
std::optional<FileHeader> readHeader(const std::string& path) {
    std::string bytes;
    std::array<unsigned char, 100> header{};
    if (!qe::FileUtils::readFile(path, bytes, header.size()) || bytes.size() < header.size())
        return std::nullopt;
    std::memcpy(header.data(), bytes.data(), header.size());
    const auto word = [&](std::size_t at) {
        return std::uint32_t{header[at]} << 24 | std::uint32_t{header[at + 1]} << 16 |
               std::uint32_t{header[at + 2]} << 8 | std::uint32_t{header[at + 3]};
    };
    static constexpr char kMagic[] = "SQLite format 3";
    FileHeader out;
    out.sqlite = std::memcmp(header.data(), kMagic, sizeof kMagic) == 0;
    const std::uint32_t size = std::uint32_t{header[16]} << 8 | header[17];
    out.pageSize = size == 1 ? 65536 : size;
    // The page count is only kept up to date by writers that also set the version-valid-for
    // number to the change counter.
    if (word(24) == word(92))
        out.pageCount = word(28);
    out.userVersion = word(60);
    return out;
}

// The stamp a build writes into a shipped file's user_version; empty for a file that cannot be
// read or is no SQLite file.
std::optional<std::uint32_t> fileStamp(const std::string& path) {
    const auto header = readHeader(path);
    if (!header || !header->sqlite)
        return std::nullopt;
    return header->userVersion;
}

// Empty when the header of `path` is that of a whole SQLite file, else what is wrong. Reads
// 100 bytes: what every launch can afford, where the full check reads every page.
std::string headerProblem(const std::string& path) {
    std::error_code ec;
    const auto bytes = fs::file_size(path, ec);
    // An empty file is an empty database to SQLite; the schema check refuses it.
    if (ec || bytes == 0)
        return {};
    const auto header = readHeader(path);
    if (!header || !header->sqlite)
        return "file is not a database (no SQLite header)";
    const std::uint32_t size = header->pageSize;
    if (size < 512 || size > 65536 || (size & (size - 1)) != 0)
        return "file is not a database (page size " + std::to_string(size) + ")";
    if (static_cast<std::uintmax_t>(header->pageCount) * size > bytes) {
        return "the file is shorter than its header says (" + std::to_string(header->pageCount) +
               " pages of " + std::to_string(size) + " bytes in " + std::to_string(bytes) + " bytes)";
    }
    return {};
}

// The record of the last full check a copy passed: "<copy>.checked" beside it, naming the
// file checked by device, inode, size and modification time. A copy replaced (a new inode),
// rewritten (a new time) or cut (a new size) no longer matches and is checked in full again;
// each process writes the record whole, so two of them on one folder never see half of one.
std::string recordPath(const std::string& copy) {
    return copy + ".checked";
}

std::string identityText(const DatabaseWrapper::FileIdentity& id) {
    return "checked " + std::to_string(id.device) + " " + std::to_string(id.inode) + " " +
           std::to_string(id.size) + " " + std::to_string(id.modifiedNs) + "\n";
}

bool recordMatches(const std::string& copy, const DatabaseWrapper::FileIdentity& id) {
    std::string text;
    return qe::FileUtils::readFile(recordPath(copy), text, 128) && text == identityText(id);
}
}  // namespace

std::optional<DatabaseWrapper::FileIdentity> DatabaseWrapper::identify(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    FileIdentity id;
    id.device = static_cast<std::uint64_t>(info.st_dev);
    id.inode = static_cast<std::uint64_t>(info.st_ino);
    id.size = static_cast<std::uint64_t>(info.st_size);
    id.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return id;
}

bool DatabaseWrapper::renewOlderCopy(const std::string& name, const RequiredTable* required) {
    std::error_code ec;
    if (asset_.empty() || !fs::is_regular_file(asset_, ec) || fs::equivalent(asset_, path_, ec))
        return true;
    const auto shipped = fileStamp(asset_);
    const auto copy = fileStamp(path_);
    // An unstamped shipped file never replaces anything, and neither does one older than the
    // copy (a list put in place by hand or by a test after the build); a copy that is no
    // SQLite file is left to the check, which replaces a damaged one.
    if (!shipped || *shipped == 0 || !copy || *copy == *shipped)
        return true;
    const auto shippedTime = fs::last_write_time(asset_, ec);
    const auto copyTime = ec ? shippedTime : fs::last_write_time(path_, ec);
    if (ec || shippedTime <= copyTime)
        return true;
    qe::log("db: %s is a copy of another list than the shipped %s; copying it again", path_.c_str(),
            name.c_str());
    // The game never writes the list, so the copy has no journal of its own to keep.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        fs::remove(path_ + suffix, ec);
    if (copyFromAsset(name))
        return true;
    readShippedInPlace(required, "the copy there is of an older list and cannot be replaced");
    // Without a readable shipped file the older copy is still better than no list.
    return db_ == nullptr;
}

void DatabaseWrapper::readShippedInPlace(const RequiredTable* required, const char* why) {
    std::error_code ec;
    if (asset_.empty() || !fs::is_regular_file(asset_, ec))
        return;
    closeDB();
    // The shipped file never changes while the game runs, and its folder may be read-only:
    // no lock and no journal to look for.
    std::string uri = "file:";
    for (const char c : asset_) {
        if (c == '?' || c == '#' || c == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    uri += "?mode=ro&immutable=1";
    result_ = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (result_ != SQLITE_OK) {
        qe::log("db: cannot read the shipped %s either: %s", asset_.c_str(), sqlite3_errstr(result_));
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    qe::log("db: no usable copy in %s (%s); reading the shipped %s in place, read-only", path_.c_str(), why,
            asset_.c_str());
    path_ = asset_;
    if (required != nullptr) {
        if (const std::string wrong = check(*required); !wrong.empty())
            qe::log("db: the shipped %s fails its check (%s)", asset_.c_str(), wrong.c_str());
    }
}

void DatabaseWrapper::openFile(int flags) {
    // Taken before the open: what check() may vouch for is the file opened, and a copy
    // replaced between this and the end of the check shows as another identity.
    opened_ = identify(path_);
    result_ = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (result_ != SQLITE_OK) {
        std::printf("open db file failed, error:%d reason:%s\n", result_, sqlite3_errstr(result_));
        qe::log("db: cannot open %s: %s", path_.c_str(), sqlite3_errstr(result_));
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

std::string DatabaseWrapper::check(const RequiredTable& required) {
    std::string wrong = checkCheaply(required);
    if (wrong.empty())
        wrong = checkInFull();
    // The checks read pages that the queries may never read again.
    sqlite3_db_release_memory(db_);
    return wrong;
}

std::string DatabaseWrapper::checkCheaply(const RequiredTable& required) {
    if (std::string wrong = headerProblem(path_); !wrong.empty())
        return wrong;
    std::vector<std::string> columns;
    const std::string info = std::string("pragma table_info(") + required.table + ");";
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, info.c_str(), -1, &statement, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        columns.emplace_back(text ? text : "");
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    // A schema that cannot be read says why; one that reads without the table says that.
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        return sqlite3_errmsg(db_);
    if (columns.empty())
        return std::string("no table ") + required.table;
    for (const std::string& column : required.columns) {
        if (std::find(columns.begin(), columns.end(), column) == columns.end())
            return std::string("table ") + required.table + " has no column " + column;
    }
    return {};
}

std::string DatabaseWrapper::checkInFull() {
    // Only a copy in the writable directory keeps a record; the shipped file read in place is
    // checked at every launch, which happens only where no copy can be kept.
    const bool recorded = path_ != asset_ && opened_.has_value();
    if (recorded && identify(path_) == opened_ && recordMatches(path_, *opened_))
        return {};
    std::string integrity;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, "pragma quick_check;", -1, &statement, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        integrity = text ? text : "";
    } else {
        integrity = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(statement);
    if (integrity != "ok")
        return integrity;
    qe::log("db: %s passes its full check", path_.c_str());
    // A file replaced while it was checked keeps no record: the one checked is gone.
    if (recorded && identify(path_) == opened_) {
        qe::removeStaleTemporaries(recordPath(path_));
        qe::writeFileAtomically(recordPath(path_), identityText(*opened_));
    }
    return {};
}

void DatabaseWrapper::replaceWithAsset(const std::string& name, const RequiredTable& required,
                                       const std::string& why) {
    std::error_code ec;
    if (!qe::FileUtils::shared().exists(asset_) || fs::equivalent(asset_, path_, ec)) {
        qe::log("db: %s fails its check (%s) and there is no shipped copy to replace it", path_.c_str(),
                why.c_str());
        return;
    }
    qe::log("db: %s fails its check (%s); copying it again from the shipped list", path_.c_str(),
            why.c_str());
    closeDB();
    // The copy's journal belongs to the damaged file; left in place it would be replayed
    // into the fresh one.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        fs::remove(path_ + suffix, ec);
    if (!copyFromAsset(name)) {
        qe::log("db: copying %s again failed; the damaged file stays", name.c_str());
        readShippedInPlace(&required, "the copy there is damaged and cannot be replaced");
        return;
    }
    openFile(SQLITE_OPEN_READWRITE);
    if (db_ != nullptr) {
        if (const std::string still = check(required); !still.empty())
            qe::log("db: the shipped %s fails its check too (%s)", name.c_str(), still.c_str());
    }
}

DatabaseWrapper::~DatabaseWrapper() {
    closeDB();
}

bool DatabaseWrapper::copyFromAsset(const std::string& name) {
    // Absolute paths only: this may run on a worker (WordDB::prepareShared), where the file
    // service's roots must not be read.
    auto& files = qe::FileUtils::shared();
    if (!files.exists(asset_))
        return false;
    std::string bytes;
    if (!files.readWhole(asset_, bytes))
        return false;
    // Whole or not at all: an interrupted copy never leaves a truncated list that later
    // launches would keep.
    if (!qe::writeFileAtomically(path_, bytes)) {
        qe::log("db: copying %s to %s failed", name.c_str(), path_.c_str());
        return false;
    }
    return true;
}

void DatabaseWrapper::closeDB() {
    // Statements go first: sqlite3_close() refuses to close a connection that still has
    // unfinalized ones. Clearing the map keeps a reopened database from finding handles of the old
    // connection.
    for (auto& [sql, statement] : statements_)
        sqlite3_finalize(statement);
    statements_.clear();
    if (db_ != nullptr) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

// Caches by exact SQL text, so values belong in the parameters; text with values written in would
// add an entry per value. A cached statement serves one run at a time, so a row callback must not
// run the same parameterised text again.
sqlite3_stmt* DatabaseWrapper::prepared(const std::string& sql) {
    if (auto found = statements_.find(sql); found != statements_.end())
        return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
        // A failure is not cached, so the same text is compiled afresh at the next call.
        return nullptr;
    }
    statements_.emplace(sql, statement);
    return statement;
}

int DatabaseWrapper::run(const std::string& sql, const DBParams& params, DBRowCallback callback,
                         void* context) {
    // Every failure leaves a log line: a list that silently answers nothing is what a
    // damaged file used to look like.
    auto failed = [&](int rc, std::string why) {
        errorText_ = std::move(why);
        qe::log("db: query failed on %s: %s (%s)", path_.empty() ? "no file" : path_.c_str(),
                errorText_.c_str(), sql.c_str());
        return rc;
    };
    if (db_ == nullptr)
        return failed(SQLITE_MISUSE, "database is not open");
    // Without parameters the text goes to sqlite3_exec(), which may run several statements
    // separated by semicolons and caches nothing. The parameterised path below compiles only the
    // first statement.
    if (params.empty()) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), callback, context, &error);
        // Copied before the message is freed; when SQLite gave none, the general text for the code
        // is used.
        const std::string why = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        // SQLITE_ABORT is what a callback causes by returning non-zero, so a deliberate stop sets
        // errorText_ but is not logged as a failure.
        if (rc != SQLITE_OK && rc != SQLITE_ABORT)
            return failed(rc, why);
        if (rc != SQLITE_OK)
            errorText_ = why;
        return rc;
    }
    sqlite3_stmt* statement = prepared(sql);
    if (statement == nullptr)
        return failed(sqlite3_errcode(db_), sqlite3_errmsg(db_));
    // An unbound parameter would silently count as NULL, so two placeholders with one value are
    // refused before anything runs.
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(statement))
        return failed(SQLITE_RANGE, "wrong number of bound parameters");
    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, so params[0] goes to index 1.
        const int index = static_cast<int>(i) + 1;
        if (const auto* text = std::get_if<std::string>(&params[i])) {
            sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(statement, index, std::get<long long>(params[i]));
        }
    }
    int rc;
    std::vector<char*> values;
    std::vector<char*> names;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // Rows are still stepped through without a callback, so the statement runs to its end.
        if (callback == nullptr)
            continue;
        const int columns = sqlite3_column_count(statement);
        values.resize(columns);
        names.resize(columns);
        for (int c = 0; c < columns; ++c) {
            // These pointers hold only until the next step or reset, so a callback must copy what
            // it keeps. An SQL NULL arrives as a null pointer.
            values[c] =
                reinterpret_cast<char*>(const_cast<unsigned char*>(sqlite3_column_text(statement, c)));
            names[c] = const_cast<char*>(sqlite3_column_name(statement, c));
        }
        if (callback(context, columns, values.data(), names.data()) != 0) {
            rc = SQLITE_ABORT;
            break;
        }
    }
    // Makes both paths report success with the same code, as sqlite3_exec() returns SQLITE_OK.
    if (rc == SQLITE_DONE)
        rc = SQLITE_OK;
    // Read before the reset and clear calls, which may change the connection's message.
    const std::string why = rc == SQLITE_OK ? "" : rc == SQLITE_ABORT ? "query aborted" : sqlite3_errmsg(db_);
    // Readies the cached statement for its next run and ends its hold on the database. Resetting
    // keeps the bound values, so they are cleared separately.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_OK && rc != SQLITE_ABORT)
        return failed(rc, why);
    if (rc != SQLITE_OK)
        errorText_ = why;
    return rc;
}

int DatabaseWrapper::execute(std::string sql) {
    return execute(sql, {});
}

int DatabaseWrapper::execute(const std::string& sql, const DBParams& params) {
    result_ = run(sql, params, nullptr, nullptr);
    if (result_ != SQLITE_OK)
        std::printf(" EXECUTE:%s FAILED error:%s\n", sql.c_str(), errorText_.c_str());
    return result_;
}

int DatabaseWrapper::getRecords(std::string sql, void* context) {
    // Uses the row callback given at construction; the other overloads take one per call.
    return run(sql, {}, rowCallback_, context);
}

int DatabaseWrapper::getRecords(std::string sql, DBRowCallback callback, void* context) {
    return run(sql, {}, callback, context);
}

int DatabaseWrapper::getRecords(const std::string& sql, const DBParams& params, DBRowCallback callback,
                                void* context) {
    return run(sql, params, callback, context);
}

int DatabaseWrapper::getDataCount(std::string sql) {
    return getDataCount(sql, {});
}

int DatabaseWrapper::getDataCount(const std::string& sql, const DBParams& params) {
    // Stays 0 when the query fails or yields no row; otherwise it holds what countCallback_ wrote
    // through the pointer.
    int count = 0;
    run(sql, params, countCallback_, &count);
    return count;
}
