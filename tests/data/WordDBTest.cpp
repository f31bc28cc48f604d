/*
 * Runs the word list store on real SQLite files: how the shipped asset becomes a copy in the data
 * folder, when that copy is kept, checked or renewed, what is read when no copy can be made, and
 * which words each query may return. Opening a WordDB by name does the copying and checking, so
 * tests arrange the files first and afterwards compare bytes, words, log lines and captured
 * output. Random queries are judged by the set of words that many draws yield. Tests of the shared
 * store close it before and after, since it outlives a single test.
 */
#include "data/WordDB.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "DataTestSupport.h"
#include "data/RawDB.h"
#include "data/SpellWord.h"
#include "data/SqliteDB.h"
#include "data/TmpDB.h"
#include "testing/FileSizeLimit.h"

namespace {

using datatest::DataTest;
using datatest::one;
using datatest::rows;
using datatest::sql;
namespace fs = std::filesystem;

// Reads in binary, so that two files can be compared byte for byte. A file that cannot be opened
// reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A small word list: grades, lengths and `subject` chosen so that each query's conditions
// can be seen from the words it may return.
const char* const kFixtureRows =
    "insert into wordlist(wid,word,answer,len,cn,used,hard,subject) values"
    "(1,'cat','cat;act;',3,'n. 猫',1,0,1),"
    "(2,'act','',3,'v. 行动',1,0,0),"
    "(3,'dog','dog;',3,'n. 狗\r\nvt. 跟踪',1,1,1),"
    "(4,'fox','fox;',3,'n. 狐狸',1,2,1),"
    "(5,'owl','owl;',3,'n. 猫头鹰',1,5,1),"
    "(6,'bird','bird;',4,'n. 鸟',1,1,1),"
    "(7,'zebra','zebra;',5,'n. 斑马',1,1,1),"
    "(8,'giraffe','',7,'n. 长颈鹿',1,2,0),"
    "(9,'yak',NULL,3,'n. 牦牛',1,1,0),"
    "(10,'o''clock','',7,'adv. 点钟',1,9,0);";

class WordDBTest : public DataTest {
protected:
    // Writes the fixture list as the shipped asset.
    void shipFixture() {
        sql(asset(WordDB::kFileName), std::string(datatest::kWordlistTable) + kFixtureRows);
    }
    // GoogleTest allows one capture of standard output at a time, so the work must not call
    // capture() itself. A store that is needed afterwards has to be assigned to a variable outside
    // the work.
    std::string capture(const std::function<void()>& work) {
        testing::internal::CaptureStdout();
        work();
        return testing::internal::GetCapturedStdout();
    }
    // The words returned by many draws of `query`.
    std::set<std::string> draws(const std::function<SpellWord*()>& query) {
        // The largest set expected from this helper has six words. With even draws, the chance
        // that a given one of them is missed 200 times is (5/6)^200, about 1 in 10^16, so a
        // missing word means that the query excludes it.
        std::set<std::string> seen;
        for (int i = 0; i < 200; ++i) {
            // The caller owns each word it gets. A null, for a query without a match, adds
            // nothing, so an empty set means that no draw found a word.
            std::unique_ptr<SpellWord> w(query());
            if (w)
                seen.insert(w->word);
        }
        return seen;
    }
};

TEST_F(WordDBTest, PreparedSharedStoreIsTheCopyItsFirstUserWaitsFor) {
    shipFixture();
    // A shared store that is already open would be handed out as it is, with the files it was
    // opened on.
    WordDB::closeShared();
    WordDB::prepareShared();
    WordDB::prepareShared();  // a second call while the first runs starts nothing
    // Waits for the preparation if it is still running, so the checks below need no waiting of
    // their own.
    WordDB* shared = WordDB::sharedDB();
    ASSERT_NE(shared->handle(), nullptr);
    EXPECT_EQ(shared->path(), data(WordDB::kFileName).string());
    EXPECT_EQ(readFile(data(WordDB::kFileName)), readFile(asset(WordDB::kFileName)));
    EXPECT_TRUE(shared->isWordExist("zebra"));
    // Later calls return the same object, so pointers from sharedDB() stay valid until
    // closeShared().
    EXPECT_EQ(WordDB::sharedDB(), shared);
    // Closing waits for a preparation nobody took; the next one opens the list again.
    WordDB::closeShared();
    WordDB::prepareShared();
    WordDB::closeShared();
    EXPECT_TRUE(WordDB::sharedDB()->isWordExist("cat"));
    // Left open, the store would carry this test's files into the next test.
    WordDB::closeShared();
}

TEST_F(WordDBTest, FirstRunCopiesTheShippedListWhole) {
    shipFixture();
    std::unique_ptr<WordDB> db;
    const std::string out = capture([&] { db = std::make_unique<WordDB>(WordDB::kFileName); });
    EXPECT_NE(out.find("db file not exist in documents directory"), std::string::npos);
    EXPECT_NE(out.find("DB EXIST AT:" + data(WordDB::kFileName).string()), std::string::npos);
    EXPECT_EQ(readFile(data(WordDB::kFileName)), readFile(asset(WordDB::kFileName)));
    // The copy is built under the .part name, which has to be gone once the list is in place.
    EXPECT_FALSE(fs::exists(data(std::string(WordDB::kFileName) + ".part")));
    EXPECT_TRUE(db->isWordExist("cat"));
}

TEST_F(WordDBTest, ListAlreadyInPlaceIsKeptAndTheAssetNotRead) {
    shipFixture();
    // The copy in place holds a word that the asset lacks, and lacks the asset's "cat", so the
    // answers tell which of the two files was read.
    sql(data(WordDB::kFileName), std::string(datatest::kWordlistTable) +
                                     "insert into wordlist(word,len,hard,subject) values('own',3,0,1);");
    const std::string before = readFile(data(WordDB::kFileName));
    std::unique_ptr<WordDB> db;
    const std::string out = capture([&] { db = std::make_unique<WordDB>(WordDB::kFileName); });
    // A copy would have printed its messages; silence shows that none was tried.
    EXPECT_EQ(out, "");
    EXPECT_TRUE(db->isWordExist("own"));
    EXPECT_FALSE(db->isWordExist("cat"));
    // Closes the connection before the file's bytes are compared.
    db.reset();
    EXPECT_EQ(readFile(data(WordDB::kFileName)), before);
}

// The game only reads its copy of the list, so a copy of another build's list (a stamp in
// its user_version that is not the shipped one's) is copied again: otherwise a player who
// played an older build would never see the newer list's words, meanings or block list.
TEST_F(WordDBTest, TheSharedStoreRenewsACopyOfAnotherBuildsList) {
    // Writes a list of one word with the stamp in user_version. The word tells later which of the
    // two files a store is reading.
    const auto listWith = [](const fs::path& file, const char* word, int stamp) {
        sql(file, std::string(datatest::kWordlistTable) +
                      "insert into wordlist(word,len,hard,subject) values('" + word +
                      "',3,0,1); pragma user_version = " + std::to_string(stamp) + ";");
    };
    const struct {
        const char* name;
        int shippedStamp;
        int copyStamp;
        bool fullFolder;
        const char* expectedWord;
        // Whether the file in the data folder ends up equal to the shipped one. This is separate
        // from expectedWord: in the full folder "new" is read from the asset while the old copy
        // stays on disk.
        bool renewed;
    } cases[] = {
        {"an older build's copy", 7, 6, false, "new", true},
        {"a copy of no build", 7, 0, false, "new", true},
        {"the same build's copy", 7, 7, false, "old", false},
        {"an unstamped shipped list", 0, 6, false, "old", false},
        {"an older copy in a full folder", 7, 6, true, "new", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(asset(WordDB::kFileName));
        fs::remove_all(data(WordDB::kFileName));
        listWith(asset(WordDB::kFileName), "new", c.shippedStamp);
        listWith(data(WordDB::kFileName), "old", c.copyStamp);
        // The copy was made before the build that shipped the list.
        fs::last_write_time(data(WordDB::kFileName),
                            fs::last_write_time(asset(WordDB::kFileName)) - std::chrono::hours(24));
        log_->clear();
        {
            // Optional, so that the limit exists only in the rows that ask for it and can be
            // lifted before the end of the scope.
            std::optional<qe::FileSizeLimit> full;
            if (c.fullFolder)
                full.emplace(1024);
            // Forces the next sharedDB() to open the files of this row and not return the store it
            // already has.
            WordDB::closeShared();
            WordDB* shared = nullptr;
            capture([&] { shared = WordDB::sharedDB(); });
            // Lifted before the queries, so only the opening runs in the full folder.
            full.reset();
            EXPECT_TRUE(shared->isWordExist(c.expectedWord));
            // The line is due when the stamps differ and the shipped list has one: 7 against 6
            // logs it, 7 against 7 does not, and neither does 0 against 6. It is logged in the
            // full folder too, where the new copy then fails.
            EXPECT_EQ(log_->contains("copying it again"),
                      c.shippedStamp != c.copyStamp && c.shippedStamp != 0);
            WordDB::closeShared();
        }
        // The two files start with different words, so equal bytes can only come from a new copy.
        const bool same = readFile(data(WordDB::kFileName)) == readFile(asset(WordDB::kFileName));
        EXPECT_EQ(same, c.renewed);
    }
    // A list put in place after the shipped one was built is kept whatever its stamp, and
    // tools that open a list of their own keep it too.
    fs::remove_all(data(WordDB::kFileName));
    // The asset is still the one of the last row, with stamp 7. Stamp 3 alone would call for a new
    // copy; the later file time set next is what keeps this one.
    listWith(data(WordDB::kFileName), "own", 3);
    fs::last_write_time(data(WordDB::kFileName),
                        fs::last_write_time(asset(WordDB::kFileName)) + std::chrono::hours(1));
    WordDB::closeShared();
    EXPECT_TRUE(WordDB::sharedDB()->isWordExist("own"));
    WordDB::closeShared();
    // Now both the stamp and the time speak for a new copy, yet a WordDB opened directly keeps the
    // file. The renewal by stamp belongs to the shared store.
    fs::last_write_time(data(WordDB::kFileName),
                        fs::last_write_time(asset(WordDB::kFileName)) - std::chrono::hours(1));
    EXPECT_TRUE(WordDB(WordDB::kFileName).isWordExist("own"));
}

TEST_F(WordDBTest, FailedCopyLeavesNoDatabaseSoTheNextLaunchCopiesAgain) {
    {
        // No asset has been written yet, so there is nothing to copy and nothing to fall back on.
        // The store still has to answer its queries, with null and false.
        std::unique_ptr<WordDB> db;
        const std::string out = capture([&] { db = std::make_unique<WordDB>(WordDB::kFileName); });
        EXPECT_NE(out.find("COPY FAILED"), std::string::npos);
        EXPECT_NE(out.find("open db file failed, error:"), std::string::npos);
        EXPECT_EQ(db->getRandomWord2(3, 50), nullptr);
        EXPECT_FALSE(db->isWordExist("cat"));
    }
    EXPECT_FALSE(fs::exists(data(WordDB::kFileName))) << "an empty database would be kept for ever";

    // The asset appears only after the first store is closed; the second store plays the next
    // launch.
    shipFixture();
    WordDB db(WordDB::kFileName);
    EXPECT_TRUE(db.isWordExist("cat"));
}

TEST_F(WordDBTest, LeftoverOfAnInterruptedCopyIsNotTakenForTheList) {
    shipFixture();
    std::ofstream(data(std::string(WordDB::kFileName) + ".part")) << "half a database";
    WordDB db(WordDB::kFileName);
    // Equal bytes show that the leftover was neither renamed into place nor written on from its
    // end.
    EXPECT_EQ(readFile(data(WordDB::kFileName)), readFile(asset(WordDB::kFileName)));
    EXPECT_TRUE(db.isWordExist("zebra"));
}

// A copy in the writable directory that went bad is no list to keep for ever: each launch
// would draw nothing and check nothing, without a word in the log.
TEST_F(WordDBTest, DamagedCopyIsReplacedByTheShippedListWithALogLine) {
    shipFixture();
    // Kept in memory as the yardstick for each renewed copy.
    const std::string shipped = readFile(asset(WordDB::kFileName));
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        // Part of the log line that names the damage, so each row also shows which check caught
        // it.
        const char* reason;
    };
    // SQLite takes a file of no bytes for a valid empty database, so the first row is found by its
    // missing table and not by its header.
    const Case cases[] = {
        {"empty", [](const fs::path& f) { std::ofstream(f, std::ios::trunc); }, "no table wordlist"},
        {"garbage", [](const fs::path& f) { std::ofstream(f) << std::string(5000, 'g'); }, "not a database"},
        {"truncated",
         [&](const fs::path& f) {
             // The page count in the header still tells the full size, while half the bytes are
             // gone.
             std::ofstream(f, std::ios::binary) << shipped.substr(0, shipped.size() / 2);
         },
         "shorter than its header says"},
        {"other table", [](const fs::path& f) { sql(f, "create table other(x);"); }, "no table wordlist"},
        {"missing column",
         [](const fs::path& f) {
             sql(f, "create table wordlist(wid integer primary key, word text, len integer);");
         },
         "has no column answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two rows create their table with SQL and need a new file, so the list renewed by the row
        // before has to go first.
        fs::remove(data(WordDB::kFileName));
        c.damage(data(WordDB::kFileName));
        log_->clear();
        {
            WordDB db(WordDB::kFileName);
            EXPECT_TRUE(db.isWordExist("cat"));
            std::unique_ptr<SpellWord> word(db.getRandomWord2(3, 50));
            EXPECT_NE(word, nullptr);
        }
        // Both texts are wanted: what was done about the copy, and below it the reason.
        EXPECT_TRUE(log_->contains("copying it again from the shipped list")) << c.name;
        EXPECT_TRUE(log_->contains(c.reason)) << c.name;
        EXPECT_EQ(readFile(data(WordDB::kFileName)), shipped);
    }
}

TEST_F(WordDBTest, QueryErrorsAreLogged) {
    shipFixture();
    WordDB db(WordDB::kFileName);
    log_->clear();
    // A failed query counts 0, just as one without rows does. Only the log tells the two apart.
    EXPECT_EQ(db.getDataCount("select * from nowhere;"), 0);
    EXPECT_TRUE(log_->contains("db: query failed on"));
    EXPECT_TRUE(log_->contains("no such table: nowhere"));
    log_->clear();
    // The form with bound values has to report the error as well.
    EXPECT_EQ(db.getDataCount("select * from nowhere where x = ?;", {std::string("x")}), 0);
    EXPECT_TRUE(log_->contains("no such table: nowhere"));
    log_->clear();
    // A closed store gives null for a draw and logs a reason of its own, without reaching a query.
    db.closeDB();
    EXPECT_EQ(db.getRandomWord2(3, 50), nullptr);
    EXPECT_TRUE(log_->contains("database is not open"));
}

TEST_F(WordDBTest, CopyOnAFullDiskLeavesNoPartSoTheNextLaunchCopiesAgain) {
    shipFixture();
    {
        // In force for the whole inner scope, so the fallback to the shipped list also has to work
        // without writing a large file.
        qe::FileSizeLimit full(1024);
        std::unique_ptr<WordDB> db;
        const std::string out = capture([&] { db = std::make_unique<WordDB>(WordDB::kFileName); });
        EXPECT_NE(out.find("COPY FAILED"), std::string::npos);
        // The game plays from the shipped list meanwhile.
        EXPECT_TRUE(db->isWordExist("cat"));
        EXPECT_TRUE(log_->contains("reading the shipped"));
    }
    EXPECT_FALSE(fs::exists(data(WordDB::kFileName)));
    // Covers more than the .part file: no database and no record of a check may be left either.
    EXPECT_TRUE(fs::is_empty(dir_ / "data")) << "a part of the copy was left behind";
    WordDB db(WordDB::kFileName);
    EXPECT_TRUE(db.isWordExist("cat"));
}

// Where no copy can be made or kept, the game reads the shipped list in place, read-only, and
// plays: the data folder is full, a directory stands where the copy goes, or the copy there is
// damaged and the full folder takes no fresh one. The shipped file is never changed.
TEST_F(WordDBTest, WithoutAUsableCopyTheShippedListIsReadInPlace) {
    shipFixture();
    const std::string shipped = readFile(asset(WordDB::kFileName));
    const struct {
        const char* name;
        // Gets the path where the copy belongs and puts the obstacle there; the first row leaves
        // the place empty.
        std::function<void(const fs::path&)> prepare;
        bool fullFolder;
    } cases[] = {
        {"full folder", [](const fs::path&) {}, true},
        {"a directory in the copy's place", [](const fs::path& copy) { fs::create_directories(copy / "x"); },
         false},
        {"damaged copy, full folder",
         [](const fs::path& copy) { std::ofstream(copy) << std::string(5000, 'g'); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path copy = data(WordDB::kFileName);
        // One row leaves a directory with contents here, which a plain remove would refuse to
        // delete.
        fs::remove_all(copy);
        c.prepare(copy);
        log_->clear();
        {
            std::optional<qe::FileSizeLimit> full;
            if (c.fullFolder)
                full.emplace(1024);
            std::unique_ptr<WordDB> db;
            capture([&] { db = std::make_unique<WordDB>(WordDB::kFileName); });
            // Lifted before the delete below, so that its failure comes from the read-only opening
            // and not from the size limit.
            full.reset();
            EXPECT_TRUE(log_->contains("reading the shipped")) << "no clear log line";
            // path() names the file really in use, here the asset and not the place of the copy.
            EXPECT_EQ(db->path(), asset(WordDB::kFileName).string());
            EXPECT_TRUE(db->isWordExist("zebra"));
            std::unique_ptr<SpellWord> word(db->getRandomWord2(3, 50));
            EXPECT_NE(word, nullptr);
            EXPECT_NE(db->execute("delete from wordlist;"), SQLITE_OK) << "the shipped list is read-only";
        }
        EXPECT_EQ(readFile(asset(WordDB::kFileName)), shipped);
    }
}

// Every page of a copy is read once per copy: a copy that passed SQLite's full check and is
// unchanged since (same file, size and time) gets only the cheap check of its header and
// schema at later opens, which read a few hundred bytes instead of the whole list.
TEST_F(WordDBTest, ACopyIsCheckedInFullOnceUntilItChanges) {
    shipFixture();
    const fs::path copy = data(WordDB::kFileName);
    // Each call is one launch: it opens the store, uses it and closes it on return. A full check
    // that passes also renews the record, which is why a second call right after it answers false.
    const auto checkedInFull = [&] {
        log_->clear();
        WordDB db(WordDB::kFileName);
        EXPECT_TRUE(db.isWordExist("zebra"));
        return log_->contains("passes its full check");
    };
    EXPECT_TRUE(checkedInFull()) << "a fresh copy is checked";
    EXPECT_TRUE(fs::exists(data(std::string(WordDB::kFileName) + ".checked")));
    EXPECT_FALSE(checkedInFull()) << "an unchanged copy is not checked in full again";
    fs::last_write_time(copy, fs::last_write_time(copy) + std::chrono::seconds(1));
    EXPECT_TRUE(checkedInFull()) << "a copy with a new time is";
    EXPECT_FALSE(checkedInFull());
    // Another file in the copy's place, same bytes and time: checked again.
    const auto time = fs::last_write_time(copy);
    // Copying and renaming puts a different file under the same name. With the time restored
    // below, size and time match the record, and only the file's identity differs.
    fs::copy_file(copy, data("other.db"));
    fs::rename(data("other.db"), copy);
    fs::last_write_time(copy, time);
    EXPECT_TRUE(checkedInFull()) << "a copy replaced behind the record's back is";
    // A record that is no record (cut short by hand, another format) only costs a check.
    std::ofstream(data(std::string(WordDB::kFileName) + ".checked"), std::ios::trunc) << "checked 1 2";
    EXPECT_TRUE(checkedInFull());
    // The check before this one also replaced the broken record with a good one.
    EXPECT_FALSE(checkedInFull());
}

// Damage that only reading every page finds (a table's page overwritten, the header and the
// schema intact) is found as soon as the copy's size or time differs from the passing check's.
TEST_F(WordDBTest, ACopyDamagedAfterItsCheckIsCheckedAgainAndRenewed) {
    shipFixture();
    const std::string shipped = readFile(asset(WordDB::kFileName));
    // The damage lies in the second page of 4096 bytes, so the list has to have at least two.
    ASSERT_GE(shipped.size(), 2 * 4096u);
    const fs::path copy = data(WordDB::kFileName);
    const auto breakTablePage = [](const fs::path& file) {
        // Opened for both reading and writing, which keeps the contents. For output alone the
        // stream would empty the file first.
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(4096 + 8);  // the word table's page, past its page header
        // Covers the bytes 4104 to 5103, all within the second page, so the header and the schema
        // in the first page stay intact.
        f << std::string(1000, '\xff');
    };
    const struct {
        const char* name;
        std::function<void(const fs::path&)> damage;
    } cases[] = {
        {"rewritten in place, time changed", breakTablePage},
        {"size changed, time put back",
         [&](const fs::path& file) {
             const auto time = fs::last_write_time(file);
             breakTablePage(file);
             // A file longer than its header says does not count as cut short, so the changed size
             // has to bring on the full check that finds the broken page.
             std::ofstream(file, std::ios::binary | std::ios::app) << std::string(4096, '\0');
             fs::last_write_time(file, time);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the next store copy afresh and record a passing check, which the damage then
        // outdates.
        fs::remove(copy);
        { WordDB passing(WordDB::kFileName); }
        c.damage(copy);
        // Tied to the text of the row's name, so renaming that row would switch this step off. The
        // step of two seconds makes the time differ even where the file system keeps it coarsely
        // and both writes fall together.
        if (std::string(c.name).find("time changed") != std::string::npos)
            fs::last_write_time(copy, fs::last_write_time(copy) + std::chrono::seconds(2));
        log_->clear();
        {
            WordDB db(WordDB::kFileName);
            EXPECT_TRUE(db.isWordExist("zebra"));
            std::unique_ptr<SpellWord> word(db.getRandomWord2(3, 50));
            EXPECT_NE(word, nullptr);
        }
        EXPECT_TRUE(log_->contains("copying it again from the shipped list"));
        EXPECT_EQ(readFile(copy), shipped);
    }
}

// What the cheap check reads (the header and the schema) is checked at every open, also of a
// copy whose record says it passed as it is.
TEST_F(WordDBTest, ADamagedHeaderOrSchemaIsCaughtWithoutTheFullCheck) {
    shipFixture();
    const std::string shipped = readFile(asset(WordDB::kFileName));
    const fs::path copy = data(WordDB::kFileName);
    // Returns a function that writes the bytes at the offset and leaves the rest alone. It
    // captures both by value, because it is called long after overwrite() has returned.
    const auto overwrite = [](std::size_t at, std::string bytes) {
        return [at, bytes](const fs::path& file) {
            std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
            f.seekp(static_cast<std::streamoff>(at));
            f << bytes;
        };
    };
    // The replacement bytes with zeros in them are built with an explicit length, as a string made
    // from the bare literal would end at the first zero. SQLite stores header numbers with the
    // high byte first, so 03 00 reads as 3 * 256 = 768, which is no power of two and so no valid
    // page size.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> damage;
        const char* reason;
    } cases[] = {
        {"magic", overwrite(0, "SQLite format 2"), "no SQLite header"},
        {"page size", overwrite(16, std::string("\x03\x00", 2)), "page size 768"},
        {"page count", overwrite(28, std::string("\x00\x00\x01\x00", 4)), "shorter than its header says"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(copy);
        { WordDB passing(WordDB::kFileName); }
        // The record still matches: only the cheap check can find the damage.
        const auto time = fs::last_write_time(copy);
        c.damage(copy);
        // The overwriting keeps the file and its size; with the time put back as well, nothing the
        // record holds has changed.
        fs::last_write_time(copy, time);
        log_->clear();
        {
            WordDB db(WordDB::kFileName);
            EXPECT_TRUE(db.isWordExist("zebra"));
        }
        EXPECT_TRUE(log_->contains(c.reason)) << c.name;
        EXPECT_TRUE(log_->contains("copying it again from the shipped list"));
        EXPECT_EQ(readFile(copy), shipped);
    }
}

TEST_F(WordDBTest, MissingNameOpensNothing) {
    std::unique_ptr<WordDB> db;
    // The constructor reports a null name on standard output and still yields an object, whose
    // queries answer null or false.
    const std::string out = capture([&] { db = std::make_unique<WordDB>(nullptr); });
    EXPECT_NE(out.find("sqlite db name cannot be null"), std::string::npos);
    EXPECT_EQ(db->handle(), nullptr);
    EXPECT_EQ(db->getTestWord(0, 10), nullptr);
    EXPECT_FALSE(db->isWordExist("cat"));
}

// The ceiling itself is excluded: "fox" has grade 2, so it is out at ceiling 2 and in at 3, while
// "owl" with grade 5 stays out of both. "act" and "yak" are low enough but have subject 0, which
// this draw leaves out.
TEST_F(WordDBTest, ClassicDrawsStayBelowThePlayLogCeiling) {
    shipFixture();
    WordDB db(WordDB::kFileName);
    // Fresh install: ceiling 2, so grades 0 and 1 among the playable three-letter words.
    EXPECT_EQ(draws([&] { return db.getRandomWord(3); }), (std::set<std::string>{"cat", "dog"}));
    EXPECT_TRUE(log_->contains("wordlen:3 time:0"));
    EXPECT_TRUE(log_->contains("hard < 2  order by RANDOM() limit 1;"));
    // Five right words raise the ceiling to 3.
    qe::Settings::shared().setInt("SPELL_KEY_GAME3_TIMES", 5);
    // The store is still the one opened before the setting changed, so the play log is read at the
    // draw and not at opening.
    EXPECT_EQ(draws([&] { return db.getRandomWord(3); }), (std::set<std::string>{"cat", "dog", "fox"}));
}

TEST_F(WordDBTest, DrawExceptPlayedWordsLeavesThemOutUntilNoneIsLeft) {
    shipFixture();
    WordDB db(WordDB::kFileName);
    qe::Settings::shared().setInt("SPELL_KEY_GAME3_TIMES", 5);  // ceiling 3: cat, dog, fox
    struct Case {
        // The played words, each ended by a semicolon. "ca;og;" only holds pieces of "cat" and
        // "dog", so both can still be drawn.
        std::string played;
        std::set<std::string> words;
    };
    const Case cases[] = {
        {"", {"cat", "dog", "fox"}}, {"cat;", {"dog", "fox"}},
        {"dog;cat;", {"fox"}},       {"ca;og;", {"cat", "dog", "fox"}},          // whole words only
        {"cat;dog;fox;", {}},        {"x') or 1=1 --;", {"cat", "dog", "fox"}},  // a text, never SQL
    };
    for (const Case& c : cases) {
        EXPECT_EQ(draws([&] { return db.getRandomWordExcept(3, c.played); }), c.words) << c.played;
    }
}

TEST_F(WordDBTest, RandomOrderFollowsTheSeededGenerator) {
    shipFixture();
    WordDB db(WordDB::kFileName);
    auto sequence = [&] {
        // Seeds again at the start of each sequence, so both calls begin from the same state. Four
        // words qualify, which makes 4^12, about 17 million, possible sequences; two equal ones
        // are hardly chance.
        srand48(11);
        std::string drawn;
        for (int i = 0; i < 12; ++i) {
            std::unique_ptr<SpellWord> w(db.getRandomWord2(3, 50));
            drawn += std::string(w ? w->word : "-") + ";";
        }
        return drawn;
    };
    EXPECT_EQ(sequence(), sequence());
}

TEST_F(WordDBTest, DrawsHonourLengthCeilingAndSubject) {
    shipFixture();
    WordDB db(WordDB::kFileName);
    struct Case {
        int length;
        int ceiling;
        std::set<std::string> words;
    };
    // The empty rows have different reasons: "zebra" has grade 1, which is not below 1, while both
    // words of seven letters have subject 0, which no ceiling lets in.
    const Case cases[] = {
        {3, 2, {"cat", "dog"}}, {3, 1, {"cat"}}, {3, 50, {"cat", "dog", "fox", "owl"}},
        {4, 2, {"bird"}},       {5, 1, {}},      {7, 50, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(draws([&] { return db.getRandomWord2(c.length, c.ceiling); }), c.words)
            << c.length << " letters below " << c.ceiling;
    }
}

TEST_F(WordDBTest, TestWordsLieStrictlyInsideTheBand) {
    shipFixture();
    WordDB db(WordDB::kFileName);
    // Any length and any subject, grade strictly between the bounds.
    EXPECT_EQ(draws([&] { return db.getTestWord(0, 3); }),
              (std::set<std::string>{"dog", "fox", "bird", "zebra", "giraffe", "yak"}));
    // No word of the fixture has grade 4, the only whole grade between these bounds.
    EXPECT_EQ(draws([&] { return db.getTestWord(3, 5); }), (std::set<std::string>{}));
    // "owl" has grade 5 exactly and stays out, which leaves the word with grade 9.
    EXPECT_EQ(draws([&] { return db.getTestWord(5, 10); }), (std::set<std::string>{"o'clock"}));
    EXPECT_TRUE(
        log_->contains("sqlchar:select wid,word,answer,len,cn from wordlist where hard < 10 and hard > 5"));
}

TEST_F(WordDBTest, QueryThatMatchesNothingLeavesNoCurrentWord) {
    shipFixture();
    WordDB db(WordDB::kFileName);
    std::unique_ptr<SpellWord> first(db.getRandomWord2(4, 50));
    ASSERT_NE(first, nullptr);
    // The same object that was handed to the caller, not a second one, so it must not be used
    // through currentWord() once the caller has freed it.
    EXPECT_EQ(db.currentWord(), first.get());
    // The fixture has no word of six letters. The failed draw clears the current word and does not
    // keep the one before.
    EXPECT_EQ(db.getRandomWord2(6, 50), nullptr);
    EXPECT_EQ(db.currentWord(), nullptr);
}

TEST_F(WordDBTest, RowBecomesACompleteRecord) {
    shipFixture();
    WordDB db(WordDB::kFileName);
    std::unique_ptr<SpellWord> w(db.getRandomWord2(3, 2));
    // Ceiling 2 leaves "cat" and "dog", so the draw is repeated until the wanted one comes. A null
    // ends the loop and fails the assertion below.
    while (w && std::string(w->word) != "dog")
        w.reset(db.getRandomWord2(3, 2));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->wid, 3);
    EXPECT_EQ(w->len, 3);
    EXPECT_STREQ(w->answerList, "dog;");
    // The semicolon after the last answer does not produce an empty entry.
    EXPECT_EQ(w->answers, (std::vector<std::string>{"dog"}));
    // The carriage return and the line feed each become a space, hence two spaces between the
    // meanings.
    EXPECT_STREQ(w->cndesc, "n. 狗  vt. 跟踪");
    EXPECT_TRUE(log_->contains("--ans:dog;--"));

    log_->clear();
    std::unique_ptr<SpellWord> yak;
    // Grade 1 is shared by "dog", "bird", "zebra" and "yak", so a few draws normally find it. The
    // bound of 200 keeps a faulty query from looping for ever.
    for (int i = 0; i < 200 && !(yak && std::string(yak->word) == "yak"); ++i)
        yak.reset(db.getTestWord(0, 2));
    ASSERT_NE(yak, nullptr);
    // An answer column that is NULL gives a record with an empty list, and no failed draw.
    EXPECT_TRUE(yak->answers.empty());
    EXPECT_TRUE(log_->contains("--ans null --"));
    EXPECT_TRUE(log_->contains("not set answer list -"));
}

TEST_F(WordDBTest, RandomWordForTestPageIsTimedAndBelowGradeSix) {
    shipFixture();
    // Rows beyond every id the draw can make: the first below grade 6 after any drawn id.
    sql(asset(WordDB::kFileName),
        "insert into wordlist(wid,word,answer,len,cn,used,hard,subject) values"
        "(40000,'rare','',4,'adj. 罕见的',1,8,0),(40001,'late','late;',4,'adj. 迟的',1,3,1);");
    WordDB db(WordDB::kFileName);
    // Fixes the drawn ids from run to run. An id of 8 or less would yield a word of the fixture,
    // since "yak" has id 9 and grade 1.
    srand48(7);
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        std::unique_ptr<SpellWord> w(db.getRandomWordForTestPage());
        if (w)
            seen.insert(w->word);
    }
    // "rare" has the lower id of the two added rows but grade 8, so the draw passes over it to
    // "late".
    EXPECT_EQ(seen, (std::set<std::string>{"late"}));
    EXPECT_TRUE(log_->contains("###EVENT3 : "));
    EXPECT_TRUE(
        log_->contains("sqlchar:select wid,word,answer,len,cn from wordlist where hard < 6 and wid > "));
}

TEST_F(WordDBTest, WordExistsByExactTextOnly) {
    shipFixture();
    WordDB db(WordDB::kFileName);
    // Upper and lower case count, and a part of a word is no match. Text that looks like SQL is
    // looked up as a word, and a null is simply not found.
    const std::pair<const char*, bool> cases[] = {
        {"cat", true},
        {"act", true},  // subject 0
        {"yak", true},  // no answer list
        {"o'clock", true},
        {"Cat", false},
        {"ca", false},
        {"", false},
        {"' OR 1=1 --", false},
        {"cat' OR '1'='1", false},
        {"x'); drop table wordlist; --", false},
        {nullptr, false},
    };
    for (const auto& [word, exists] : cases)
        EXPECT_EQ(db.isWordExist(word), exists) << (word ? word : "null");
    // The ten rows of the fixture are all there, so none of the texts above ran as a statement.
    EXPECT_EQ(one(data(WordDB::kFileName), "select count(*) from wordlist;"), "10");
}

TEST_F(WordDBTest, DataCountCountsColumnsNotRows) {
    shipFixture();
    WordDB db(WordDB::kFileName);
    // One column, although the value in it is 10.
    EXPECT_EQ(db.getDataCount("select count(*) from wordlist;"), 1);
    EXPECT_EQ(db.getDataCount("select wid,word,len from wordlist;"), 3);
    // Without a row the answer is 0, however many columns the query names.
    EXPECT_EQ(db.getDataCount("select * from wordlist where 0;"), 0);
    EXPECT_EQ(db.getDataCount("select * from nowhere;"), 0);
}

TEST_F(WordDBTest, ExecutePrintsAndKeepsFailures) {
    shipFixture();
    WordDB db(WordDB::kFileName);
    std::string out = capture([&] { db.execute("update nowhere set x = 1;"); });
    EXPECT_NE(db.resultCode(), SQLITE_OK);
    // Exact text, including the leading space and the line end.
    EXPECT_EQ(out, " EXECUTE:update nowhere set x = 1; FAILED error:no such table: nowhere\n");
    EXPECT_EQ(db.errorText(), "no such table: nowhere");

    out = capture([&] { db.execute("update wordlist set hard = 3 where word = ?;", {std::string("cat")}); });
    EXPECT_EQ(out, "");
    // A statement that succeeds replaces the code kept from the failure before it.
    EXPECT_EQ(db.resultCode(), SQLITE_OK);
    // Read from the file by a separate helper and not through db, so the change has to have
    // reached the disk.
    EXPECT_EQ(one(data(WordDB::kFileName), "select hard from wordlist where word = 'cat';"), "3");
}

TEST_F(WordDBTest, DefaultRowCallbackDumpsFiveColumnsInEveryWrapper) {
    shipFixture();
    for (const char* name : {RawDB::kFileName, TmpDB::kFileName, SqliteDB::kFileName}) {
        // Puts a list under each wrapper's own file name, so each constructor finds its database
        // in place.
        fs::copy_file(asset(WordDB::kFileName), data(name));
    }
    WordDB words(WordDB::kFileName);
    RawDB raw(RawDB::kFileName);
    TmpDB tmp(TmpDB::kFileName);
    SqliteDB other(SqliteDB::kFileName);
    // The type is spelled out because the pointers are of different classes, from which the
    // compiler could not deduce a common element type.
    for (DatabaseWrapper* db : std::initializer_list<DatabaseWrapper*>{&words, &raw, &tmp, &other}) {
        log_->clear();
        // Passing null for the callback selects the default one, which logs each row.
        EXPECT_EQ(db->getRecords("select wid,word,len,hard,subject from wordlist where wid = 1;", nullptr),
                  SQLITE_OK);
        // The labels are fixed and filled by position: the second column is logged as level even
        // though it holds the word, and the third, the length, as lastscore.
        EXPECT_EQ(log_->lines(),
                  (std::vector<std::string>{"n_column:5", "id=1,level=cat,lastscore=3,bestscore=0,star=1"}))
            << db->path();
        EXPECT_EQ(db->getDataCount("select wid,word from wordlist;"), 2) << db->path();
    }
}

}  // namespace
