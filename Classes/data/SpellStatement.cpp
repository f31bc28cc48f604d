/*
 * Wraps one prepared statement from bind through step to column read, keeping the last step's
 * result in last_ so that code() can tell a normal end from a busy or failed step.
 */
#include "data/SpellStatement.h"

#include <sqlite3.h>

#include "base/Log.h"

SpellStatement::SpellStatement(sqlite3* db, const char* sql) {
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
    if (statement_)
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

bool SpellStatement::row() {
    // False covers both the end of the rows and a failure; code() tells them apart.
    last_ = statement_ ? sqlite3_step(statement_) : SQLITE_ERROR;
    return last_ == SQLITE_ROW;
}

bool SpellStatement::done() {
    last_ = statement_ ? sqlite3_step(statement_) : SQLITE_ERROR;
    return last_ == SQLITE_DONE;
}

int SpellStatement::code() const {
    // Before the first step last_ is 0, which equals SQLITE_OK, so the code means something only
    // after row() or done().
    return statement_ ? last_ : SQLITE_ERROR;
}

std::int64_t SpellStatement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string SpellStatement::text(int column) const {
    // Copied at once, since the next step invalidates SQLite's buffer; NULL becomes an empty
    // string.
    const auto* value = sqlite3_column_text(statement_, column);
    return value ? reinterpret_cast<const char*>(value) : "";
}
