/*
 * Answers word questions from a SQLite list and turns its rows into SpellWord objects. A word
 * query clears currentWord_, and runWordQuery() has getRecords() pass rows to responseGetWord(),
 * which leaves the record in currentWord_ for the caller to take over. The shared store is made
 * either on a worker or on first use, and takePrepared() moves a worker's result into g_sharedDB
 * before the pointer is used. These globals have no lock, so the shared-store functions belong on
 * one thread.
 */
#include "data/WordDB.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>

#include "base/Log.h"
#include "data/SpellGameLog.h"
#include "data/SpellWord.h"
#include "util/TimeUtility.h"

namespace {
WordDB* g_sharedDB = nullptr;
// The shared store being made on a worker, between prepareShared() and its first user.
std::future<WordDB*> g_preparing;

// Blocks until the worker is done. get() empties the future, so a later call finds it invalid and
// leaves g_sharedDB alone.
void takePrepared() {
    if (g_preparing.valid())
        g_sharedDB = g_preparing.get();
}
}  // namespace

void WordDB::prepareShared() {
    // Between the start and the first use the pointer is still null, so the future has to be
    // checked as well, or a second worker would start on the same files.
    if (g_sharedDB != nullptr || g_preparing.valid())
        return;
    // Paths are resolved here: the worker touches the files and nothing else.
    const Location where = locate(kFileName);
    // launch::async forces a thread; a deferred task would not begin until somebody waits for it.
    // The location is captured by copy because the local is gone once this function returns.
    g_preparing = std::async(std::launch::async, [where] { return new WordDB(where, OlderCopy::renew); });
    // A program that ends while the worker runs (a host that never ends its app) waits for it
    // before the statics the worker logs through are torn down: handlers registered now run
    // before the destructors of statics made earlier, the logger's among them.
    static const bool waitsAtExit = std::atexit([] { WordDB::finishPreparing(); }) == 0;
    (void)waitsAtExit;
}

void WordDB::finishPreparing() {
    takePrepared();
}

WordDB* WordDB::sharedDB() {
    takePrepared();
    // Null here means that no preparation was started, or that closeShared() removed the store.
    if (g_sharedDB == nullptr)
        g_sharedDB = new WordDB(locate(kFileName), OlderCopy::renew);
    return g_sharedDB;
}

void WordDB::closeShared() {
    // A running preparation is collected first; otherwise its store would turn up in g_sharedDB
    // after the close. Deleting null does nothing, so closing twice is harmless.
    takePrepared();
    delete g_sharedDB;
    g_sharedDB = nullptr;
}

namespace {
// What the word queries read; a copy without them is damaged, whatever SQLite says of it.
const WordDB::RequiredTable kWordTable{"wordlist", {"wid", "word", "answer", "len", "cn", "hard", "subject"}};
}  // namespace

WordDB::WordDB(const char* name) : WordDB(locate(name), OlderCopy::keep) {}

WordDB::WordDB(const Location& where, OlderCopy older)
    : DatabaseWrapper(where, &WordDB::wordDBLoadRecordCount, &WordDB::wordDBLoadRecord, &kWordTable, older) {
    currentWord_ = nullptr;
    // The game only reads the list, and a draw reads one index range once: pages kept in the
    // connection's cache would only pile up (SQLite's default keeps 2 MB), where the
    // system's file cache serves the next read as fast (a draw stays well under a
    // millisecond).
    if (handle() != nullptr &&
        sqlite3_exec(handle(), "pragma cache_size = -256;", nullptr, nullptr, nullptr) != SQLITE_OK)
        qe::log("word store: the page cache stays SQLite's default: %s", sqlite3_errmsg(handle()));
    // Registering the built-in's name with no arguments replaces it for this connection, so "order
    // by RANDOM()" calls seededRandom(). It is not marked deterministic, so SQLite calls it per
    // row instead of reusing one value.
    if (handle() != nullptr &&
        sqlite3_create_function(handle(), "random", 0, SQLITE_UTF8, nullptr, &WordDB::seededRandom, nullptr,
                                nullptr) != SQLITE_OK) {
        qe::log("word store: RANDOM() stays the database's own: %s", sqlite3_errmsg(handle()));
    }
}

// lrand48() gives 0 to 2^31 - 1 from a generator shared by the whole process. Sorting a pool of 50
// matching rows uses 50 draws, which shifts what other lrand48() callers get next.
void WordDB::seededRandom(sqlite3_context* context, int /*argc*/, sqlite3_value** /*argv*/) {
    sqlite3_result_int64(context, static_cast<sqlite3_int64>(lrand48()));
}

// currentWord_ is not deleted, because the caller of the last query owns it.
WordDB::~WordDB() = default;

int WordDB::wordDBLoadRecordCount(void* context, int columnCount, char** values, char** names) {
    return databaseCountCallback(context, columnCount, values, names);
}

int WordDB::wordDBLoadRecord(void* context, int columnCount, char** values, char** names) {
    return databaseDumpCallback(context, columnCount, values, names);
}

// Callers must set currentWord_ to null first: when no row matches, the callback never runs, and
// the previous word, which already belongs to someone else, would be returned again. querying_
// marks the span in which responseGetWord() may delete an earlier row's record.
SpellWord* WordDB::runWordQuery(const std::string& sql, const DBParams& params) {
    querying_ = true;
    getRecords(sql, params, &WordDB::responseGetWord, this);
    querying_ = false;
    return currentWord_;
}

SpellWord* WordDB::getRandomWord(int length) {
    currentWord_ = nullptr;
    // The ceiling is exclusive: 3 admits `hard` values up to 2.
    const int ceiling = SpellGameLog::sharedLog()->getGameMaxHardLevel(length);
    // Just two integers are formatted into the text, so 256 bytes leave ample room.
    char sql[256];
    std::snprintf(
        sql, sizeof sql,
        "select wid,word,answer,len,cn from wordlist where subject = 1 and len = %d and hard < %d  order by "
        "RANDOM() limit 1;",
        length, ceiling);
    qe::log("sql%ld:%s", static_cast<long>(std::strlen(sql)), sql);
    return runWordQuery(sql);
}

SpellWord* WordDB::getRandomWordExcept(int length, const std::string& played) {
    currentWord_ = nullptr;
    const int ceiling = SpellGameLog::sharedLog()->getGameMaxHardLevel(length);
    // The played words reach the statement as one bound text, never pasted into it.
    return runWordQuery(
        "select wid,word,answer,len,cn from wordlist where subject = 1 and len = ? and hard < ? and "
        "instr(';' || ?, ';' || word || ';') = 0 order by RANDOM() limit 1;",
        {static_cast<long long>(length), static_cast<long long>(ceiling), played});
}

// Takes the ceiling from the caller, so unlike getRandomWord() it does not consult the play log.
SpellWord* WordDB::getRandomWord2(int length, int maxHard) {
    currentWord_ = nullptr;
    char sql[256];
    std::snprintf(
        sql, sizeof sql,
        "select wid,word,answer,len,cn from wordlist where subject = 1 and len = %d and hard < %d order by "
        "RANDOM() limit 1;",
        length, maxHard);
    return runWordQuery(sql);
}

SpellWord* WordDB::getTestWord(int lower, int upper) {
    currentWord_ = nullptr;
    char sql[256];
    // The format takes `upper` before `lower`. Bounds 2 and 5 admit grades 3 and 4, from any
    // subject.
    std::snprintf(sql, sizeof sql,
                  "select wid,word,answer,len,cn from wordlist where hard < %d and hard > %d order by "
                  "RANDOM() limit 1;",
                  upper, lower);
    qe::log("sqlchar:%s", sql);
    return runWordQuery(sql);
}

SpellWord* WordDB::getRandomWordForTestPage() {
    TimeUtility::sharedUtility()->startTiming(3);
    currentWord_ = nullptr;
    // Draws 0 to 29999, so even wid 1 can be reached. There is no wrap-around: if no row above the
    // draw has a grade below 6, the result is null.
    const long drawn = lrand48() % 30000;
    char sql[256];
    std::snprintf(sql, sizeof sql,
                  "select wid,word,answer,len,cn from wordlist where hard < %d and wid > %ld limit 1;", 6,
                  drawn);
    qe::log("sqlchar:%s", sql);
    // Held in a local so that the timer is stopped on a null result too.
    SpellWord* word = runWordQuery(sql);
    TimeUtility::sharedUtility()->stopTime(3);
    return word;
}

int WordDB::countTestWords(int lower, int upper) {
    // Zero is a valid answer for an empty range, so -1 stands for failure. A word text on two rows
    // counts once.
    int count = -1;
    const int rc = getRecords(
        "select count(distinct word) from wordlist where hard < ? and hard > ?;", {upper, lower},
        [](void* context, int columnCount, char** values, char**) {
            if (columnCount > 0 && values[0])
                *static_cast<int*>(context) = std::atoi(values[0]);
            return 0;
        },
        &count);
    return rc == SQLITE_OK ? count : -1;
}

SpellWord* WordDB::getWord(const std::string& word) {
    currentWord_ = nullptr;
    // The word is bound as a value, so an apostrophe as in "o'clock" needs no escaping.
    return runWordQuery("select wid,word,answer,len,cn from wordlist where word = ? limit 1;", {word});
}

SpellWord* WordDB::getDictationWord(int lower, int upper, const std::string& played) {
    currentWord_ = nullptr;
    // A statement naming an absent table cannot be prepared, so such a list is answered with null
    // before the query.
    if (!hasPhoneticTable())
        return nullptr;
    return runWordQuery(
        "select wid,word,answer,len,cn from wordlist where hard < ? and hard > ? and "
        "word in (select word from phonetic) and instr(';' || ?, ';' || word || ';') = 0 "
        "order by RANDOM() limit 1;",
        {static_cast<long long>(upper), static_cast<long long>(lower), played});
}

std::vector<std::string> WordDB::wordsSoundingLike(const std::string& word) {
    std::vector<std::string> words;
    if (!hasPhoneticTable())
        return words;
    // Joins the table with itself on `ipa`: `asked` finds the word's transcriptions, `other` the
    // words sharing one. The wordlist condition drops words that are transcribed but not in the
    // list, and distinct drops repeats from several shared transcriptions.
    getRecords(
        "select distinct other.word from phonetic asked join phonetic other on other.ipa = asked.ipa "
        "where asked.word = ? and other.word in (select word from wordlist) order by other.word;",
        {word},
        [](void* context, int columnCount, char** values, char**) {
            if (columnCount > 0 && values[0])
                static_cast<std::vector<std::string>*>(context)->push_back(values[0]);
            return 0;
        },
        &words);
    return words;
}

bool WordDB::isWordExist(const char* word) {
    if (word == nullptr)
        return false;
    return getDataCount("select * from wordlist where word = ?;", {std::string(word)}) > 0;
}

bool WordDB::hasTable(int& known, const char* table, const char* without) {
    // Looks up once per store and keeps 1 or 0 in the caller's member, so the missing table is
    // logged a single time. A table added later goes unnoticed by this store.
    if (known < 0) {
        known = getDataCount("select 1 from sqlite_master where type = 'table' and name = ?;",
                             {std::string(table)}) > 0;
        if (!known)
            qe::log("word store: %s has no table %s; %s", path().c_str(), table, without);
    }
    return known > 0;
}

// The check comes first so that && skips the query when the table is absent. The pair is looked up
// in one direction: the reverse question needs a row of its own.
bool WordDB::meansTheSame(const std::string& asked, const std::string& typed) {
    return hasTable(hasSameMeanings_, "same_meaning", "a test takes only the asked word") &&
           getDataCount("select 1 from same_meaning where word = ? and other = ?;", {asked, typed}) > 0;
}

bool WordDB::hasPhoneticTable() {
    return hasTable(hasPhonetics_, "phonetic", "the speech library transcribes every word");
}

std::string WordDB::phoneticOf(const std::string& word) {
    std::string ipa;
    if (!hasPhoneticTable())
        return ipa;
    // If the word has several rows, each overwrites the last, so the final one is returned.
    getRecords(
        "select ipa from phonetic where word = ?;", {word},
        [](void* context, int columnCount, char** values, char**) {
            if (columnCount > 0 && values[0])
                *static_cast<std::string*>(context) = values[0];
            return 0;
        },
        &ipa);
    return ipa;
}

int WordDB::responseGetWord(void* context, int columnCount, char** values, char** /*names*/) {
    // Columns past the end of the row read as null, so a shorter row leaves fields at their
    // SpellWord defaults instead of reading beyond the array.
    auto value = [&](int i) -> const char* { return i < columnCount ? values[i] : nullptr; };
    auto present = [&](int i) { return value(i) != nullptr && *value(i) != '\0'; };
    if (value(2) != nullptr) {
        qe::log("--ans:%s--", value(2));
    } else {
        qe::log("--ans null --");
    }
    auto* record = new SpellWord();
    if (present(0))
        record->wid = std::atoi(value(0));
    if (present(1))
        record->setWord(value(1));
    if (present(2)) {
        record->setAnswerList(value(2));
    } else {
        qe::log("not set answer list -");
    }
    if (present(3))
        record->len = std::atoi(value(3));
    if (present(4))
        record->setCndesc(value(4));

    // The callback is static, so the store arrives through `context`; runWordQuery() passes
    // itself.
    WordDB* store = context != nullptr ? static_cast<WordDB*>(context) : sharedDB();
    // A statement that yields several rows keeps the last; the earlier ones were never handed out.
    if (store->querying_)
        delete store->currentWord_;
    store->currentWord_ = record;
    return 0;
}
