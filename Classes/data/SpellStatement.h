// One prepared SQLite statement with binding by position and typed column reads, finalized
// when it goes: the word book's statements, short enough to read as the SQL they run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class SpellStatement {
public:
    // Prepares `sql` on `db`; a failure is logged and leaves the statement empty (so does a
    // null `db`, silently). An empty statement yields no row and is never done.
    SpellStatement(sqlite3* db, const char* sql);
    ~SpellStatement();
    SpellStatement(const SpellStatement&) = delete;
    SpellStatement& operator=(const SpellStatement&) = delete;

    explicit operator bool() const { return statement_ != nullptr; }
    // Binds parameter `index` (from 1).
    SpellStatement& bind(int index, std::int64_t value);
    SpellStatement& bind(int index, std::string_view text);
    // Steps to the next row: true while one comes.
    bool row();
    // Runs a statement that yields no row; true when it ran to the end.
    bool done();
    // The result of the last step (SQLITE_ROW, SQLITE_DONE, SQLITE_BUSY, ...); SQLITE_ERROR
    // for an empty statement: what a store's read or write is handed back.
    int code() const;
    std::int64_t integer(int column) const;
    std::string text(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
    int last_ = 0;
};
