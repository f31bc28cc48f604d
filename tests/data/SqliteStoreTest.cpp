// The open-and-upgrade of a player's SQLite file and its transactions: what the leaderboard
// tests do not reach (upgrades, a store's own rules for work that fails or meets a busy file).
#include "data/SqliteStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/LogCapture.h"
#include "testing/ScratchDir.h"

namespace {

// Version 1 has one column. From version 2 on, both the create statement and the upgrade step know
// the column seen, so a new file and an upgraded one end up with the same table.
SqliteStore::Layout notes(int version) {
    SqliteStore::Layout layout{.what = "notes",
                               .version = version,
                               .create = "CREATE TABLE IF NOT EXISTS notes (word TEXT NOT NULL);",
                               .upgrades = {},
                               .tables = {{"notes", {"word"}}}};
    if (version >= 2) {
        layout.create =
            "CREATE TABLE IF NOT EXISTS notes (word TEXT NOT NULL, seen INTEGER NOT NULL DEFAULT 0);";
        // The single step, from version 1 to 2. SQLite adds a NOT NULL column to an existing table
        // only with a default that is not null.
        layout.upgrades = {"ALTER TABLE notes ADD COLUMN seen INTEGER NOT NULL DEFAULT 0;"};
        layout.tables = {{"notes", {"word", "seen"}}};
    }
    return layout;
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Joins the columns of each row with a bar, as in "tea|0". A statement that cannot be prepared
// gives an empty list, the same as no rows.
std::vector<std::string> rows(SqliteStore& store, const char* sql) {
    std::vector<std::string> out;
    store.read([&](sqlite3* db) {
        // Cleared inside the work, so that work run a second time cannot list its rows twice.
        out.clear();
        auto statement = store.prepare(db, sql);
        while (statement && sqlite3_step(statement.get()) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(statement.get()); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), c));
                // SQLite returns a null pointer for an SQL NULL, which std::string must not be
                // built from.
                row += (c ? "|" : "") + std::string(text ? text : "null");
            }
            out.push_back(row);
        }
        return SQLITE_OK;
    });
    return out;
}

TEST(SqliteStoreTest, AnOlderLayoutIsUpgradedInPlaceAndKeepsItsRows) {
    qe::ScratchDir dir("store");
    const std::string path = (dir / "notes.db").string();
    {
        // The inner scope closes the version 1 store before the newer layout opens the file.
        SqliteStore first(path, notes(1));
        ASSERT_EQ(first.access(), SqliteStore::Access::Writable);
        ASSERT_EQ(first.write([](sqlite3* db) { return exec(db, "INSERT INTO notes VALUES ('tea')"); }),
                  SQLITE_OK);
    }
    SqliteStore upgraded(path, notes(2));
    ASSERT_EQ(upgraded.access(), SqliteStore::Access::Writable);
    // The old row takes the column's default, 0.
    EXPECT_EQ(rows(upgraded, "SELECT word, seen FROM notes"), (std::vector<std::string>{"tea|0"}));
    EXPECT_EQ(rows(upgraded, "PRAGMA user_version"), (std::vector<std::string>{"2"}));
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged-1"));
}

TEST(SqliteStoreTest, ALayoutWithoutAStepFromTheFilesIsSetAside) {
    qe::ScratchDir dir("store");
    const std::string path = (dir / "notes.db").string();
    // The temporary store is destroyed at the end of this statement and leaves a version 1 file on
    // disk.
    SqliteStore(path, notes(1)).write([](sqlite3* db) { return exec(db, "PRAGMA user_version = 1"); });
    qe::LogCapture log;
    SqliteStore::Layout third = notes(2);
    // The layout still carries one step, which takes the file from 1 to 2 and no further.
    third.version = 3;  // no step from 2 to 3
    SqliteStore store(path, third);
    EXPECT_TRUE(log.contains("cannot upgrade"));
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged-1"));
    EXPECT_EQ(store.access(), SqliteStore::Access::Writable);
    // The replacement file is created at version 3 directly and needs no steps.
    EXPECT_EQ(rows(store, "PRAGMA user_version"), (std::vector<std::string>{"3"}));
}

// Work that fails rolls its transaction back; work that meets a busy file runs again whole.
TEST(SqliteStoreTest, WriteRollsBackWhatFailsAndRunsWhatWasBusyAgain) {
    qe::ScratchDir dir("store");
    SqliteStore store((dir / "notes.db").string(), notes(1), {.attempts = 3, .waitMs = 10});
    const struct {
        const char* name;
        int firstAnswer;
        int expectedCode;
        int expectedRuns;
        std::vector<std::string> kept;
    } cases[] = {
        {"fails", SQLITE_CONSTRAINT, SQLITE_CONSTRAINT, 1, {}},
        {"busy once", SQLITE_BUSY, SQLITE_OK, 2, {"oak"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec(store.handle(), "DELETE FROM notes");
        int runs = 0;
        // The work itself returns the code, so no second connection is needed to play a busy file.
        // The insert comes first, to leave something to roll back.
        const int rc = store.write([&](sqlite3* db) {
            exec(db, "INSERT INTO notes VALUES ('oak')");
            return ++runs == 1 ? c.firstAnswer : SQLITE_OK;
        });
        EXPECT_EQ(rc, c.expectedCode);
        EXPECT_EQ(runs, c.expectedRuns);
        // In the busy case two inserts ran but one row is left: the first went with its
        // transaction.
        EXPECT_EQ(rows(store, "SELECT word FROM notes"), c.kept);
    }
    // Busy every time: bounded, and the caller hears it.
    int runs = 0;
    EXPECT_EQ(store.write([&](sqlite3*) {
        ++runs;
        return SQLITE_BUSY;
    }),
              SQLITE_BUSY);
    // Equal to attempts in the store's options: the first run counts as one of the three.
    EXPECT_EQ(runs, 3);
}

}  // namespace
