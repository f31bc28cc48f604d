#include "data/SpellWordBook.h"

#include <sqlite3.h>

#include "base/Log.h"
#include "data/WordDB.h"
#include "platform/FileUtils.h"

namespace {

constexpr int kLayout = 1;
constexpr const char* kOwner = "word book";

bool createLayout(sqlite3* db, int from) {
    if (from != 0)
        return false;
    return sqlite3_exec(db,
                        "CREATE TABLE IF NOT EXISTS words (word TEXT PRIMARY KEY, mode INTEGER NOT NULL,"
                        " first_missed INTEGER NOT NULL, last_missed INTEGER NOT NULL,"
                        " times_missed INTEGER NOT NULL, box INTEGER NOT NULL, due_day INTEGER NOT NULL,"
                        " learned INTEGER NOT NULL) WITHOUT ROWID;"
                        "CREATE TABLE IF NOT EXISTS scores (mode INTEGER NOT NULL, score INTEGER NOT NULL,"
                        " played_at INTEGER NOT NULL);"
                        "CREATE INDEX IF NOT EXISTS scores_by_mode ON scores (mode);"
                        "CREATE TABLE IF NOT EXISTS play_days (day INTEGER PRIMARY KEY);",
                        nullptr, nullptr, nullptr) == SQLITE_OK;
}

constexpr const char* kEntryColumns =
    "SELECT word, mode, first_missed, last_missed, times_missed, box, due_day, learned FROM words ";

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

std::unique_ptr<SpellWordBook>& sharedSlot() {
    static std::unique_ptr<SpellWordBook> instance;
    return instance;
}

}  // namespace

SpellWordBook& SpellWordBook::shared() {
    auto& slot = sharedSlot();
    const std::string path = qe::FileUtils::shared().writablePath() + kFileName;
    if (!slot || slot->file_.path() != path)
        slot = std::make_unique<SpellWordBook>(
            path, [](const std::string& word) { return WordDB::sharedDB()->isWordExist(word.c_str()); });
    return *slot;
}

void SpellWordBook::resetShared() {
    sharedSlot().reset();
}

SpellWordBook::SpellWordBook(std::string path, InList inList)
    : file_(std::move(path), kOwner, kLayout, createLayout), inList_(std::move(inList)) {
    dropWordsNotInList();
}

void SpellWordBook::dropWordsNotInList() {
    if (!usable())
        return;
    std::vector<std::string> gone;
    for (const Entry& entry : entries())
        if (!inList_(entry.word))
            gone.push_back(entry.word);
    if (gone.empty())
        return;
    const bool dropped = file_.write("dropping words the list no longer holds", [&](sqlite3* db) {
        for (const std::string& word : gone) {
            SpellStatement drop(db, "DELETE FROM words WHERE word = ?1");
            if (!drop.bind(1, word).done())
                return false;
        }
        return true;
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
    const SpellReviewSchedule::Place place = SpellReviewSchedule::missed(spellLocalDay(now));
    return file_.write("a missed word", [&](sqlite3* db) {
        SpellStatement upsert(db,
                              "INSERT INTO words VALUES (?1, ?2, ?3, ?3, 1, ?4, ?5, 0) "
                              "ON CONFLICT (word) DO UPDATE SET last_missed = ?3, "
                              "times_missed = times_missed + 1, box = ?4, due_day = ?5, learned = 0");
        return upsert.bind(1, word)
            .bind(2, mode)
            .bind(3, now)
            .bind(4, place.box)
            .bind(5, place.dueDay)
            .done();
    });
}

bool SpellWordBook::remove(const std::string& word) {
    bool found = false;
    const bool written = file_.write("a removal", [&](sqlite3* db) {
        SpellStatement drop(db, "DELETE FROM words WHERE word = ?1");
        if (!drop.bind(1, word).done())
            return false;
        found = sqlite3_changes(db) > 0;
        return true;
    });
    return written && found;
}

bool SpellWordBook::restore(const Entry& entry) {
    if (!inList_(entry.word)) {
        qe::log("word book: \"%s\" is not in the word list; not put back", entry.word.c_str());
        return false;
    }
    return put(entry);
}

bool SpellWordBook::put(const Entry& entry) {
    return file_.write("a word", [&](sqlite3* db) {
        SpellStatement insert(db, "INSERT OR REPLACE INTO words VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        return insert.bind(1, entry.word)
            .bind(2, entry.mode)
            .bind(3, entry.firstMissed)
            .bind(4, entry.lastMissed)
            .bind(5, entry.timesMissed)
            .bind(6, entry.place.box)
            .bind(7, entry.place.dueDay)
            .bind(8, entry.place.learned ? 1 : 0)
            .done();
    });
}

std::vector<SpellWordBook::Entry> SpellWordBook::entries() const {
    std::vector<Entry> all;
    SpellStatement select(
        file_.handle(),
        (std::string(kEntryColumns) + "ORDER BY last_missed DESC, first_missed DESC, word").c_str());
    while (select.row())
        all.push_back(entryOf(select));
    return all;
}

std::optional<SpellWordBook::Entry> SpellWordBook::find(const std::string& word) const {
    SpellStatement select(file_.handle(), (std::string(kEntryColumns) + "WHERE word = ?1").c_str());
    if (select.bind(1, word).row())
        return entryOf(select);
    return std::nullopt;
}

SpellWordBook::Counts SpellWordBook::counts(std::int64_t today) const {
    Counts counts;
    SpellStatement select(file_.handle(),
                          "SELECT count(*), coalesce(sum(learned = 0 AND due_day <= ?1), 0), "
                          "coalesce(sum(learned), 0) FROM words");
    if (select.bind(1, today).row())
        counts = {static_cast<int>(select.integer(0)), static_cast<int>(select.integer(1)),
                  static_cast<int>(select.integer(2))};
    return counts;
}

std::vector<SpellWordBook::Entry> SpellWordBook::due(std::int64_t today) const {
    std::vector<Entry> due;
    SpellStatement select(file_.handle(),
                          (std::string(kEntryColumns) +
                           "WHERE learned = 0 AND due_day <= ?1 ORDER BY due_day, first_missed, word")
                              .c_str());
    select.bind(1, today);
    while (select.row())
        due.push_back(entryOf(select));
    return due;
}

bool SpellWordBook::recordReview(const std::string& word, bool right, std::int64_t today) {
    std::optional<Entry> entry = find(word);
    if (!entry) {
        qe::log("word book: \"%s\" is not in the book; its review is not kept", word.c_str());
        return false;
    }
    entry->place = SpellReviewSchedule::answered(entry->place, right, today);
    return put(*entry);
}

bool SpellWordBook::recordGame(int mode, int score, std::int64_t now) {
    return file_.write("a game's score", [&](sqlite3* db) {
        SpellStatement insert(db, "INSERT INTO scores VALUES (?1, ?2, ?3)");
        SpellStatement trim(db,
                            "DELETE FROM scores WHERE mode = ?1 AND rowid NOT IN ("
                            "SELECT rowid FROM scores WHERE mode = ?1 ORDER BY rowid DESC LIMIT ?2)");
        SpellStatement day(db, "INSERT OR IGNORE INTO play_days VALUES (?1)");
        return insert.bind(1, mode).bind(2, score).bind(3, now).done() &&
               trim.bind(1, mode).bind(2, kScoresKept).done() && day.bind(1, spellLocalDay(now)).done();
    });
}

std::vector<int> SpellWordBook::lastScores(int mode) const {
    std::vector<int> scores;
    SpellStatement select(file_.handle(), "SELECT score FROM scores WHERE mode = ?1 ORDER BY rowid");
    select.bind(1, mode);
    while (select.row())
        scores.push_back(static_cast<int>(select.integer(0)));
    return scores;
}

std::vector<std::int64_t> SpellWordBook::playDays() const {
    std::vector<std::int64_t> days;
    SpellStatement select(file_.handle(), "SELECT day FROM play_days ORDER BY day");
    while (select.row())
        days.push_back(select.integer(0));
    return days;
}
