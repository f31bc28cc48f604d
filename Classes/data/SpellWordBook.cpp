/*
 * Keeps missed words, game scores and days played in one SQLite file. Public calls pass a piece of
 * work to read() or write(), which open store_ when needed and hand the work to it; the work
 * returns an SQLite code, usually through outcome(), to say how it went. Since the store may run
 * work again, each piece must give the same result when repeated. Review places come from
 * SpellReviewSchedule and are stored here as box, due day and learned flag. The word list is
 * consulted when the book opens and before a word is added or restored.
 */
#include "data/SpellWordBook.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "base/Log.h"
#include "data/SpellClock.h"
#include "data/SpellStatement.h"
#include "data/WordDB.h"
#include "platform/FileUtils.h"

namespace {

// The column order here is relied on elsewhere: the INSERT statements give values without naming
// columns. A changed column must also be changed in the table list below, kEntryColumns, entryOf()
// and those statements.
SqliteStore::Layout bookLayout() {
    return {.what = "word book",
            .version = 1,
            .create =
                "CREATE TABLE IF NOT EXISTS words (word TEXT PRIMARY KEY, mode INTEGER NOT NULL,"
                " first_missed INTEGER NOT NULL, last_missed INTEGER NOT NULL,"
                " times_missed INTEGER NOT NULL, box INTEGER NOT NULL, due_day INTEGER NOT NULL,"
                " learned INTEGER NOT NULL) WITHOUT ROWID;"
                "CREATE TABLE IF NOT EXISTS scores (mode INTEGER NOT NULL, score INTEGER NOT NULL,"
                " played_at INTEGER NOT NULL);"
                "CREATE INDEX IF NOT EXISTS scores_by_mode ON scores (mode);"
                "CREATE TABLE IF NOT EXISTS play_days (day INTEGER PRIMARY KEY);",
            .upgrades = {},
            .tables = {{"words",
                        {"word", "mode", "first_missed", "last_missed", "times_missed", "box", "due_day",
                         "learned"}},
                       {"scores", {"mode", "score", "played_at"}},
                       {"play_days", {"day"}}}};
}

constexpr const char* kEntryColumns =
    "SELECT word, mode, first_missed, last_missed, times_missed, box, due_day, learned FROM words ";

// Reads by position, so the indexes follow the order of kEntryColumns. The row must be current,
// that is, row() has just returned true.
SpellWordBook::Entry entryOf(const SpellStatement& row) {
    SpellWordBook::Entry entry;
    entry.word = row.text(0);
    entry.mode = static_cast<int>(row.integer(1));
    entry.firstMissed = row.integer(2);
    entry.lastMissed = row.integer(3);
    entry.timesMissed = static_cast<int>(row.integer(4));
    entry.place = {static_cast<int>(row.integer(5)), row.integer(6), row.integer(7) != 0};
    return entry;
}

// What a store's read or write is handed back once a statement has run: its own code when it
// failed (so a busy one is run again), else SQLITE_OK.
int outcome(const SpellStatement& statement) {
    const int code = statement.code();
    // SQLITE_ROW counts as success because find() and counts() stop at their first row without
    // stepping to the end.
    return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
}

std::unique_ptr<SpellWordBook>& sharedSlot() {
    static std::unique_ptr<SpellWordBook> instance;
    return instance;
}

}  // namespace

SpellWordBook& SpellWordBook::shared() {
    auto& slot = sharedSlot();
    const std::string path = qe::FileUtils::shared().writablePath() + kFileName;
    // The path is compared on each call, so a changed writable directory replaces the book.
    // References from earlier calls are then dead, as they are after resetShared().
    if (!slot || slot->path_ != path)
        slot = std::make_unique<SpellWordBook>(
            path, [](const std::string& word) { return WordDB::sharedDB()->isWordExist(word.c_str()); });
    return *slot;
}

void SpellWordBook::resetShared() {
    sharedSlot().reset();
}

void SpellWordBook::keepMissed(const char* word, int mode) {
    if (word && *word)
        shared().addMissed(word, mode, spellNow());
}

SpellWordBook::SpellWordBook(std::string path, InList inList, SqliteStore::Patience patience)
    : path_(std::move(path)), patience_(patience), inList_(std::move(inList)) {
    dropWordsNotInList();
}

void SpellWordBook::read(const std::function<int(sqlite3*)>& work) const {
    if (!store_) {
        // Anything at the path (a file, a folder, a link to nothing) is the store's to open,
        // and to set aside when it is no book.
        std::error_code error;
        // symlink_status does not follow links, so a link to nothing still counts as present. Only
        // a definite not_found returns early; a failed look-up goes on to the store.
        if (std::filesystem::symlink_status(path_, error).type() == std::filesystem::file_type::not_found)
            return;
        store_ = std::make_unique<SqliteStore>(path_, bookLayout(), patience_);
    }
    store_->read(work);
}

bool SpellWordBook::write(const char* what, const std::function<int(sqlite3*)>& work) {
    // Unlike read(), this does not look for a file first, because the first change is what creates
    // it.
    if (!store_)
        store_ = std::make_unique<SqliteStore>(path_, bookLayout(), patience_);
    const int rc = store_->write(work);
    if (rc == SQLITE_OK)
        return true;
    qe::log("word book: %s is not kept: %s", what, sqlite3_errstr(rc));
    return false;
}

void SpellWordBook::dropWordsNotInList() {
    std::vector<std::string> gone;
    for (const Entry& entry : entries())
        if (!inList_(entry.word))
            gone.push_back(entry.word);
    // Stopping here keeps a book without a file from getting one just by being opened, since
    // write() would open the store.
    if (gone.empty())
        return;
    // All the deletions share one transaction, and the words are logged only once it has
    // succeeded.
    const bool dropped = write("dropping words the list no longer holds", [&](sqlite3* db) {
        for (const std::string& word : gone) {
            SpellStatement drop(db, "DELETE FROM words WHERE word = ?1");
            if (!drop.bind(1, word).done())
                return outcome(drop);
        }
        return SQLITE_OK;
    });
    if (dropped)
        for (const std::string& word : gone)
            qe::log("word book: \"%s\" is no longer in the word list; removed from the book", word.c_str());
}

bool SpellWordBook::addMissed(const std::string& word, int mode, std::int64_t now) {
    if (!inList_(word)) {
        qe::log("word book: \"%s\" is not in the word list; not kept", word.c_str());
        return false;
    }
    // Worked out before the transaction, so a repeated run stores the same box and due day.
    const SpellReviewSchedule::Place place = SpellReviewSchedule::missed(spellLocalDay(now));
    return write("a missed word", [&](sqlite3* db) {
        // On a conflict, mode and first_missed are not in the SET list and keep their first
        // values. A word missed at 1000 and again at 5000 ends with first_missed 1000, last_missed
        // 5000 and times_missed 2.
        SpellStatement upsert(db,
                              "INSERT INTO words VALUES (?1, ?2, ?3, ?3, 1, ?4, ?5, 0) "
                              "ON CONFLICT (word) DO UPDATE SET last_missed = ?3, "
                              "times_missed = times_missed + 1, box = ?4, due_day = ?5, learned = 0");
        upsert.bind(1, word).bind(2, mode).bind(3, now).bind(4, place.box).bind(5, place.dueDay).done();
        return outcome(upsert);
    });
}

bool SpellWordBook::remove(const std::string& word) {
    bool found = false;
    const bool written = write("a removal", [&](sqlite3* db) {
        SpellStatement drop(db, "DELETE FROM words WHERE word = ?1");
        // A DELETE that matches nothing also ends in SQLITE_DONE, so the change count tells
        // whether the word was there. It is read only after success, as it would otherwise belong
        // to an earlier statement.
        found = drop.bind(1, word).done() && sqlite3_changes(db) > 0;
        return outcome(drop);
    });
    return written && found;
}

bool SpellWordBook::restore(const Entry& entry) {
    // The list may have changed since the entry was taken out, and put() does not check it.
    if (!inList_(entry.word)) {
        qe::log("word book: \"%s\" is not in the word list; not kept", entry.word.c_str());
        return false;
    }
    return put(entry);
}

bool SpellWordBook::put(const Entry& entry) {
    return write("a word", [&](sqlite3* db) {
        // Replaces the whole row with the entry's values; unlike addMissed(), it counts no miss.
        SpellStatement insert(db, "INSERT OR REPLACE INTO words VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        insert.bind(1, entry.word)
            .bind(2, entry.mode)
            .bind(3, entry.firstMissed)
            .bind(4, entry.lastMissed)
            .bind(5, entry.timesMissed)
            .bind(6, entry.place.box)
            .bind(7, entry.place.dueDay)
            .bind(8, entry.place.learned ? 1 : 0)
            .done();
        return outcome(insert);
    });
}

std::vector<SpellWordBook::Entry> SpellWordBook::select(const std::string& tail,
                                                        std::int64_t parameter) const {
    std::vector<Entry> found;
    // The tail becomes part of the SQL, so it must be fixed text as in entries() and due(); values
    // go through ?1. Without a ?1 the parameter is ignored.
    const std::string sql = kEntryColumns + tail;
    read([&](sqlite3* db) {
        // Drops rows gathered by an earlier run that was cut short, which would otherwise appear
        // twice.
        found.clear();
        SpellStatement rows(db, sql.c_str());
        if (sql.find("?1") != std::string::npos)
            rows.bind(1, parameter);
        while (rows.row())
            found.push_back(entryOf(rows));
        return outcome(rows);
    });
    return found;
}

std::vector<SpellWordBook::Entry> SpellWordBook::entries() const {
    return select("ORDER BY last_missed DESC, first_missed DESC, word", 0);
}

std::optional<SpellWordBook::Entry> SpellWordBook::find(const std::string& word) const {
    std::optional<Entry> found;
    read([&](sqlite3* db) {
        SpellStatement row(db, (std::string(kEntryColumns) + "WHERE word = ?1").c_str());
        if (row.bind(1, word).row())
            found = entryOf(row);
        return outcome(row);
    });
    return found;
}

SpellWordBook::Counts SpellWordBook::counts(std::int64_t today) const {
    Counts counts;
    read([&](sqlite3* db) {
        // A comparison yields 1 or 0, so its sum counts the matching rows; over an empty table sum
        // gives NULL, which coalesce turns into 0. On day 11, unlearned words due on days 10 and
        // 12 and one learned word give 3 words, 1 due, 1 learned.
        SpellStatement row(db,
                           "SELECT count(*), coalesce(sum(learned = 0 AND due_day <= ?1), 0), "
                           "coalesce(sum(learned), 0) FROM words");
        if (row.bind(1, today).row())
            counts = {static_cast<int>(row.integer(0)), static_cast<int>(row.integer(1)),
                      static_cast<int>(row.integer(2))};
        return outcome(row);
    });
    return counts;
}

std::vector<SpellWordBook::Entry> SpellWordBook::due(std::int64_t today) const {
    // The same condition as the due count in counts(); the two must change together or the number
    // and the list will differ.
    return select("WHERE learned = 0 AND due_day <= ?1 ORDER BY due_day, first_missed, word", today);
}

bool SpellWordBook::recordReview(const std::string& word, bool right, std::int64_t today) {
    std::optional<Entry> entry = find(word);
    if (!entry) {
        qe::log("word book: \"%s\" is not in the book; its review is not kept", word.c_str());
        return false;
    }
    // Only the review place changes; the miss times and count are written back as read.
    entry->place = SpellReviewSchedule::answered(entry->place, right, today);
    return put(*entry);
}

bool SpellWordBook::recordGame(int mode, int score, std::int64_t now) {
    return write("a game's score", [&](sqlite3* db) {
        SpellStatement insert(db, "INSERT INTO scores VALUES (?1, ?2, ?3)");
        if (!insert.bind(1, mode).bind(2, score).bind(3, now).done())
            return outcome(insert);
        // Runs after the insert, so the new score is among those kept: with 30 stored, the 31st
        // pushes out the one with the lowest rowid. Other modes are untouched.
        SpellStatement trim(db,
                            "DELETE FROM scores WHERE mode = ?1 AND rowid NOT IN ("
                            "SELECT rowid FROM scores WHERE mode = ?1 ORDER BY rowid DESC LIMIT ?2)");
        if (!trim.bind(1, mode).bind(2, kScoresKept).done())
            return outcome(trim);
        // The day is the primary key, so a second game on the same day adds nothing.
        SpellStatement day(db, "INSERT OR IGNORE INTO play_days VALUES (?1)");
        day.bind(1, spellLocalDay(now)).done();
        return outcome(day);
    });
}

std::vector<int> SpellWordBook::lastScores(int mode) const {
    std::vector<int> scores;
    read([&](sqlite3* db) {
        scores.clear();
        // Rowids grow with each insert, so this is the order of saving, whatever played_at says.
        SpellStatement rows(db, "SELECT score FROM scores WHERE mode = ?1 ORDER BY rowid");
        rows.bind(1, mode);
        while (rows.row())
            scores.push_back(static_cast<int>(rows.integer(0)));
        return outcome(rows);
    });
    return scores;
}

std::vector<std::int64_t> SpellWordBook::playDays() const {
    std::vector<std::int64_t> days;
    read([&](sqlite3* db) {
        days.clear();
        SpellStatement rows(db, "SELECT day FROM play_days ORDER BY day");
        while (rows.row())
            days.push_back(rows.integer(0));
        return outcome(rows);
    });
    return days;
}
