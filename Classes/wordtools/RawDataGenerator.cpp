/*
 * Both directions run one select on the source database and pass each row through copyRow, which
 * filters it and inserts it into the other database; the source rows stay where they are. The row
 * callbacks are static and ignore their context, so copyRow finds the destination through
 * sharedDB(), and a choice made with useDatabases has to be in place before a run starts. The
 * inserts of a run are grouped between begin and commit on the destination connection.
 */
#include "wordtools/RawDataGenerator.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/Log.h"
#include "data/RawDB.h"
#include "data/TmpDB.h"

RawDataGenerator* RawDataGenerator::sharedDB() {
    static RawDataGenerator* instance = new RawDataGenerator();
    return instance;
}

void RawDataGenerator::useDatabases(RawDB* raw, TmpDB* tmp) {
    raw_ = raw;
    tmp_ = tmp;
}

RawDB* RawDataGenerator::raw() const {
    return raw_ != nullptr ? raw_ : RawDB::sharedDB();
}

TmpDB* RawDataGenerator::tmp() const {
    return tmp_ != nullptr ? tmp_ : TmpDB::sharedDB();
}

void RawDataGenerator::generate() {
    qe::log("------------- START GENERATE  ------------");
    tmp()->execute("begin;");
    raw()->getRecords("select word,mean_cn,hard,accent from ts_word_interpret;",
                      &RawDataGenerator::responseGetRawWord, this);
    tmp()->execute("commit;");
    qe::log("-------------  STOP GENERATE  ------------");
}

void RawDataGenerator::addNewWordsToRawDB() {
    // Rows are read from tmplist and written to ts_word_interpret on another connection; the
    // transaction only groups the writes.
    raw()->execute("begin;");
    tmp()->getRecords("select word,mean_cn,hard,accent from tmplist;",
                      &RawDataGenerator::responseAddNewWordsToRawDB, this);
    raw()->execute("commit;");
    qe::log("---- finish all add -----");
}

int RawDataGenerator::responseGetRawWord(void* /*context*/, int columnCount, char** values,
                                         char** /*names*/) {
    // An accent is mandatory in this direction: a row without one is logged and skipped. The
    // callback returns 0 even then, since a nonzero result would end the select.
    copyRow(columnCount, values, true, "tmplist", false);
    return 0;
}

int RawDataGenerator::responseAddNewWordsToRawDB(void* /*context*/, int columnCount, char** values,
                                                 char** /*names*/) {
    copyRow(columnCount, values, false, "ts_word_interpret", true);
    return 0;
}

void RawDataGenerator::copyRow(int columnCount, char** values, bool accentRequired, const char* table,
                               bool toRaw) {
    // Columns beyond columnCount read as null, so a short row takes the same path as one holding
    // SQL nulls.
    auto value = [&](int i) -> const char* { return i < columnCount ? values[i] : nullptr; };
    const char* word = value(0);
    const char* meaning = value(1);
    const char* hard = value(2);
    const char* accent = value(3);
    const char* shownWord = word != nullptr ? word : "(null)";
    if (meaning == nullptr) {
        qe::log("word[%s] cn null", shownWord);
        return;
    }
    if (hard == nullptr)
        return;
    if (accent == nullptr) {
        qe::log("word[%s] accent null", shownWord);
        if (accentRequired)
            return;
        accent = "";
    }
    // The length test also rejects "", which is_english_char accepts. "planet" (6) passes and
    // "apple" (5) does not.
    if (word == nullptr || !is_english_char(word) || std::strlen(word) <= 5)
        return;
    const long long grade = std::strtol(hard, nullptr, 10);
    // The table name is concatenated because SQL cannot bind one; both callbacks pass literals.
    // The row's values are bound instead.
    const std::string insert =
        std::string("insert into ") + table + "(word,mean_cn,hard,accent) values(?,?,?,?);";
    if (std::strchr(meaning, '"') != nullptr) {
        // Meanings with double quotes are kept out of the copy; the line shows the row as an
        // insert with its values written in, quoted.
        char* shown = sqlite3_mprintf("insert into %s(word,mean_cn,hard,accent) values(%Q,%Q,%lld,%Q);",
                                      table, word, meaning, grade, accent);
        // The text comes from SQLite's own allocator, so sqlite3_free must release it.
        qe::log("sqlstr:%s", shown);
        sqlite3_free(shown);
        return;
    }
    const DBParams params{std::string(word), std::string(meaning), grade, std::string(accent)};
    RawDataGenerator* self = sharedDB();
    if (toRaw) {
        self->raw()->execute(insert, params);
    } else {
        self->tmp()->execute(insert, params);
    }
}
