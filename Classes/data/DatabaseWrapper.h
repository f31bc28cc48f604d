// The one implementation behind the game's four database wrappers (WordDB, RawDB, TmpDB,
// SqliteDB): one SQLite file in the writable directory, copied there from the shipped asset
// of the same name on first use, statements run with per-row callbacks.
//
// Construction and execute() print to standard output; everything else goes to the log.
// Text that comes from outside (words, meanings) must reach SQL through the overloads that
// take parameters, never pasted into the statement.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

// A row callback of SQLite's exec form: the context, the number of columns, the column values
// as text (a value may be null) and the column names. Returns 0 to go on.
using DBRowCallback = int (*)(void* context, int columnCount, char** values, char** names);
// One bound value of a statement's `?` parameters, in order.
using DBParam = std::variant<std::string, long long>;
using DBParams = std::vector<DBParam>;

class DatabaseWrapper {
public:
    // Which file a path names and how it was last written: equal for the same file unchanged.
    struct FileIdentity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::uint64_t size = 0;
        std::int64_t modifiedNs = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    // The identity of the regular file at `path`; empty when there is none.
    static std::optional<FileIdentity> identify(const std::string& path);

    // A table a wrapper's queries need, with the columns they read.
    struct RequiredTable {
        const char* table;
        std::vector<std::string> columns;
    };

    DatabaseWrapper(const DatabaseWrapper&) = delete;
    DatabaseWrapper& operator=(const DatabaseWrapper&) = delete;
    virtual ~DatabaseWrapper();

    // Runs one or more statements without a row callback; keeps the result code and, on
    // failure, the error text, and prints the failure. Returns the result code.
    int execute(std::string sql);
    // The same for one statement with bound `?` parameters (prepared once per text, kept).
    int execute(const std::string& sql, const DBParams& params);
    // Runs the statement with the default row callback; returns the result code.
    int getRecords(std::string sql, void* context);
    // Runs the statement with `callback` for every row; returns the result code.
    int getRecords(std::string sql, DBRowCallback callback, void* context);
    // The same for one statement with bound parameters.
    int getRecords(const std::string& sql, const DBParams& params, DBRowCallback callback, void* context);
    // The column count of the statement's last row (0 when it yields none): not a row count.
    int getDataCount(std::string sql);
    int getDataCount(const std::string& sql, const DBParams& params);
    // Closes the database; later statements fail with SQLITE_MISUSE.
    void closeDB();

    // The result code of the last execute().
    int resultCode() const { return result_; }
    // The error text of the last failed statement, empty until one fails.
    const std::string& errorText() const { return errorText_; }
    // The open handle, or null after a failed open or closeDB().
    sqlite3* handle() const { return db_; }
    // The file the wrapper works on (writable directory + name).
    const std::string& path() const { return path_; }

protected:
    // Where a wrapper's file lives: its name, its copy in the writable directory and the
    // shipped asset's full path. Resolved by locate() on the thread that owns the file
    // service, so a wrapper can then be made on any thread.
    struct Location {
        std::string name;
        std::string path;
        std::string asset;
    };
    // Empty for an empty or null name.
    static Location locate(const char* name);

    // Opens `name` in the writable directory, copying the shipped asset of that name there
    // first when no file is present. With `required`, the opened file is checked (SQLite's
    // integrity check, then the table and its columns): a file already there that fails is
    // replaced by a fresh copy of the asset, with a log line; a file that passes is kept.
    // When no copy can be made or kept (a read-only or full folder, a directory in its place),
    // the shipped asset is read in place, read-only, with a log line; path() then names it.
    DatabaseWrapper(const char* name, DBRowCallback countCallback, DBRowCallback rowCallback,
                    const RequiredTable* required = nullptr);
    // The same at a location resolved before; touches only the files it names.
    DatabaseWrapper(const Location& where, DBRowCallback countCallback, DBRowCallback rowCallback,
                    const RequiredTable* required = nullptr);

    // What to do with a copy already in the writable directory that stems from another
    // shipped file (the stamp in the file's user_version differs and the shipped file is the
    // newer): keep it (files the program writes to itself) or replace it by a fresh copy (a
    // list the program only reads, so a newer build's content reaches a player who played an
    // older one).
    enum class OlderCopy { keep, renew };
    DatabaseWrapper(const Location& where, DBRowCallback countCallback, DBRowCallback rowCallback,
                    const RequiredTable* required, OlderCopy older);

private:
    bool copyFromAsset(const std::string& name);
    void openFile(int flags);
    // Empty when the open file passes the check, else what is wrong: checkCheaply() at every
    // open, then checkInFull() unless the copy passed it unchanged before. Releases the
    // memory the checks took.
    std::string check(const RequiredTable& required);
    // The header (100 bytes read) and the required table and columns in the schema.
    std::string checkCheaply(const RequiredTable& required);
    // SQLite's check of every page, skipped for a copy whose record says it passed as it is;
    // a pass writes that record.
    std::string checkInFull();
    void readShippedInPlace(const RequiredTable* required, const char* why);
    // Replaces an existing copy whose stamp is not the shipped file's; false when the copy
    // is out of date and cannot be replaced (the shipped file is then read in place).
    bool renewOlderCopy(const std::string& name, const RequiredTable* required);
    void replaceWithAsset(const std::string& name, const RequiredTable& required, const std::string& why);
    int run(const std::string& sql, const DBParams& params, DBRowCallback callback, void* context);
    sqlite3_stmt* prepared(const std::string& sql);

    sqlite3* db_ = nullptr;
    // The file at path() just before it was last opened.
    std::optional<FileIdentity> opened_;
    int result_ = SQLITE_OK;
    std::string errorText_;
    std::string path_;
    std::string asset_;
    DBRowCallback countCallback_;
    DBRowCallback rowCallback_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

// Shared count and diagnostic row callbacks, named per wrapper in the subclasses.
int databaseCountCallback(void* context, int columnCount, char** values, char** names);
int databaseDumpCallback(void* context, int columnCount, char** values, char** names);
