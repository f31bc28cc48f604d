// quorble-wordlist: builds and maintains the word list.
//
//   build-raw  ECDICT CSV + SCOWL lists -> raw.db (ts_word_interpret), with a table of counts
//   import     raw.db -> wordlist_1_0_0.db (the list is created with its schema when missing)
//   answers    computes the answer lists of wordlist_1_0_0.db
//   stage      raw.db -> tmplist.db, the words of six letters or more
//   unstage    tmplist.db -> raw.db, the same words back
//   ship       import + answers into a fresh list, compacted and moved into place
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BritishTranscriber.h"
#include "DictionaryBuilder.h"
#include "PhoneticField.h"
#include "base/Log.h"
#include "data/RawDB.h"
#include "data/TmpDB.h"
#include "data/WordDB.h"
#include "platform/FileUtils.h"
#include "wordtools/DataGenerator.h"
#include "wordtools/RawDataGenerator.h"

namespace fs = std::filesystem;

namespace {

// Printed whole for --help, and after a command's own complaint when a required option is missing.
// Defaults quoted here are repeated by hand in the value() calls of the commands, so a change to
// one needs the other.
const char* const kUsage =
    "usage: quorble-wordlist [-v] COMMAND [options]\n"
    "\n"
    "commands:\n"
    "  build-raw --ecdict CSV --scowl DIR [--scowl-size N] --out FILE\n"
    "            [--block-list FILE] [--package-list JSON] [--first-senses FILE]\n"
    "            [--spellings FILE]\n"
    "             writes the dictionary (table ts_word_interpret) from ECDICT's CSV and\n"
    "             SCOWL's word lists up to size N (default 50), and prints how many words\n"
    "             of each length fall in each grade; the reviewed block list and first\n"
    "             senses apply, and every word of the package list of offensive words\n"
    "             that the list could hold needs a line in the block list; the words a\n"
    "             test question takes for each other (the same first sense, or spellings\n"
    "             of one word) go beside it\n"
    "  import  [--dir DIR]   copies the words of DIR/raw.db into DIR/wordlist_1_0_0.db\n"
    "  answers [--dir DIR]   computes the answer lists of DIR/wordlist_1_0_0.db\n"
    "  stage   [--dir DIR]   copies the words of six letters or more of DIR/raw.db into\n"
    "                        DIR/tmplist.db\n"
    "  unstage [--dir DIR]   copies the words of six letters or more of DIR/tmplist.db into\n"
    "                        DIR/raw.db\n"
    "  sample --list FILE [--seed N] [--count N]\n"
    "             prints N meanings (default 100) drawn with seed N (default 15), a quarter\n"
    "             each from the new player's classic words and the three test bands\n"
    "  ship --raw FILE --out FILE [--work DIR] [--phonetics FILE]\n"
    "             import and answers into a fresh list in DIR (default FILE.stage),\n"
    "             with the indexes of the game's queries and the table of transcriptions\n"
    "             (the dictionary's, checked against the speech library's British ones,\n"
    "             or the reviewed ones of the phonetics file), compacted and moved to FILE;\n"
    "             prints how many transcriptions were taken and why the others were refused\n"
    "\n"
    "options:\n"
    "  --dir DIR  the directory of the databases (default: the current directory)\n"
    "  --log FILE where the log lines go (default DIR/wordlist.log)\n"
    "  -v         log every step to standard error instead\n"
    "  --help     this text\n";

// Rows rely on the defaults: a row starts with used = 0, which is what the answer run counts as
// still to do, and with subject = 0, so it is not among the playable words (subject = 1) until
// something sets it. "if not exists" leaves the rows of an existing list alone.
const char* const kWordlistSchema =
    "create table if not exists wordlist(wid integer primary key, word text, answer text default '',"
    " len integer, cn text, used integer default 0, hard integer, subject integer default 0);";
// The game's draws: by subject, length and grade ceiling; by grade band; by text. A test band
// holds thousands of rows that are each read for the random order, so its index covers the
// selected columns and saves a lookup in the table for every one of them. Made once the
// answers are written, so the answer run does not keep them up to date row by row.
const char* const kGameIndexes =
    "drop index if exists wordlist_used;"
    "create index if not exists wordlist_play on wordlist(subject, len, hard);"
    "create index if not exists wordlist_band on wordlist(hard, wid, word, answer, len, cn);"
    "create index if not exists wordlist_word on wordlist(word);";
// The IPA of a word, kept beside the list so that the list's own table stays as the game's
// queries know it. Words the table lacks have no usable transcription in the dictionary.
const char* const kPhoneticSchema =
    "create table phonetic(word text primary key, ipa text not null) without rowid;";
// Pairs of words whose shown meanings a test question cannot tell apart (the same first
// sense, or spellings of one word), both ways: the answer to either question is right.
const char* const kSameMeaningSchema =
    "create table same_meaning(word text not null, other text not null, primary key(word, other)) "
    "without rowid;";
// The same four columns as the staging table below, so rows can travel both ways between the two
// files without loss.
const char* const kDictionarySchema =
    "create table if not exists ts_word_interpret(word text, mean_cn text, hard integer, accent text);";
const char* const kStagingSchema =
    "create table if not exists tmplist(word text, mean_cn text, hard integer, accent text);";

// What the command line held, before any command has looked at it. Option names are stored without
// their dashes and are not checked against a list, so a name no command asks for is simply
// ignored.
struct Options {
    std::string command;
    std::map<std::string, std::string> values;
    bool verbose = false;
};

// Walks the arguments once. For "ship --raw a.db --out b.db" it leaves command = "ship" and values
// {raw: a.db, out: b.db}; options may stand before or after the command. On false the caller
// prints the usage text and exits with 2.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-v") {
            options.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            // Help wins over a command already read, and returning here means that whatever
            // follows it is not examined.
            options.command = "help";
            return true;
        } else if (arg.rfind("--", 0) == 0) {
            // Each option with two dashes takes a value, --help excepted, so one at the very end
            // is an error. The next argument is taken as it stands, even if it begins with a dash:
            // "--log -v" logs to a file named "-v".
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", arg.c_str());
                return false;
            }
            // Drops the two dashes from the key and steps over the value, so that the loop does
            // not take it for the command. An option given twice keeps its last value.
            options.values[arg.substr(2)] = argv[++i];
        } else if (options.command.empty()) {
            options.command = arg;
        } else {
            std::fprintf(stderr, "unexpected argument: %s\n", arg.c_str());
            return false;
        }
    }
    // Options without a command also fail; no message is printed for that case, just the caller's
    // usage text.
    return !options.command.empty();
}

// The fallback stands in for an absent option only; one given with an empty value yields the empty
// string. Commands whose required options default to "" treat both cases alike by testing empty().
std::string value(const Options& options, const std::string& key, const std::string& fallback = "") {
    auto found = options.values.find(key);
    return found != options.values.end() ? found->second : fallback;
}

// Makes `path` hold `schema` (creating the file when missing) without going through the
// wrappers, whose first-run copy would otherwise look for a shipped file of that name.
bool ensureSchema(const std::string& path, const char* schema) {
    // Both pointers start null because cleanup runs on each path. A failed open skips the exec and
    // leaves `error` null, so the message then comes from the handle.
    sqlite3* db = nullptr;
    char* error = nullptr;
    const bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, schema, nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "cannot prepare %s: %s\n", path.c_str(), error ? error : sqlite3_errmsg(db));
    // Comes after the message is printed, since the text belongs to SQLite until freed. Freeing
    // null does nothing, and a handle from a failed open still has to be closed.
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

// Called before a database is opened, because opening a missing file with SQLite's default flags
// would create an empty one and hide the mistake. A directory of that name is refused as well.
bool requireFile(const std::string& path) {
    if (fs::is_regular_file(path))
        return true;
    std::fprintf(stderr, "%s does not exist\n", path.c_str());
    return false;
}

// A bar on standard error when it is a terminal; nothing otherwise.
class ProgressBar {
public:
    // `label` is kept as a pointer, so it must outlive the bar; a string literal does. Requiring a
    // total above zero also keeps tick() from dividing by zero.
    ProgressBar(const char* label, long total)
        : label_(label), total_(total), shown_(isatty(2) && total > 0) {}
    // Draws the full bar over the last partial one and ends the line, which tick() leaves open, so
    // that later output starts on a line of its own.
    ~ProgressBar() {
        if (shown_)
            std::fprintf(stderr, "\r%s [%s] %ld/%ld\n", label_, std::string(40, '#').c_str(), total_, total_);
    }
    // Counts each call but redraws only on multiples of 256 and at the total, which keeps terminal
    // output from slowing the work.
    void tick() {
        ++done_;
        if (!shown_ || (done_ % 256 != 0 && done_ != total_))
            return;
        // With a total of 1000, the redraw at 256 gives 40 * 256 / 1000 = 10 marks and 30 dots.
        // Capping at the total keeps `filled` at 40 or less; beyond that the dot count would go
        // negative and turn into a huge string length.
        const int filled = static_cast<int>(40 * std::min(done_, total_) / total_);
        std::fprintf(stderr, "\r%s [%s%s] %ld/%ld", label_, std::string(filled, '#').c_str(),
                     std::string(40 - filled, '.').c_str(), done_, total_);
        std::fflush(stderr);
    }

private:
    const char* label_;
    long total_;
    long done_ = 0;
    bool shown_;
};

// Meant for queries that give a single number. The callback captures nothing and reaches `count`
// through the context pointer; without a row, or with a null value, the result stays 0.
long countRows(DatabaseWrapper& db, const char* sql) {
    long count = 0;
    db.getRecords(
        sql,
        [](void* context, int columns, char** values, char**) {
            if (columns > 0 && values[0])
                *static_cast<long*>(context) = std::atol(values[0]);
            return 0;
        },
        &count);
    return count;
}

// Constructing a wrapper reports no failure to the commands here; a null handle is how they learn
// of it, so they ask this before the first query.
bool openedOk(const DatabaseWrapper& db) {
    if (db.handle() != nullptr)
        return true;
    std::fprintf(stderr, "cannot open %s\n", db.path().c_str());
    return false;
}

// ---------------------------------------------------------------------------------------------

int buildRaw(const Options& options) {
    const std::string csv = value(options, "ecdict");
    const std::string scowl = value(options, "scowl");
    const std::string out = value(options, "out");
    // A value that is no number becomes 0 through atoi rather than an error; the size used is
    // printed in the final report.
    const int size = std::atoi(value(options, "scowl-size", "50").c_str());
    // Exit code 2 stands for wrong usage, 1 for work that failed; the other commands follow the
    // same split.
    if (csv.empty() || scowl.empty() || out.empty()) {
        std::fprintf(stderr, "build-raw needs --ecdict, --scowl and --out\n%s", kUsage);
        return 2;
    }
    std::vector<wordlist::DictEntry> entries;
    if (!wordlist::readEcdict(csv, entries, stderr))
        return 1;
    wordlist::ScowlLists scowlLists = wordlist::loadScowlLists(scowl, size);
    if (scowlLists.all.empty()) {
        std::fprintf(stderr, "no SCOWL word lists found in %s\n", scowl.c_str());
        return 1;
    }
    wordlist::Review review;
    // Only these three lists are moved out. scowlLists.all must stay intact, as the selection and
    // the final count below still read it.
    review.britishOnly = std::move(scowlLists.britishOnly);
    review.americanOnly = std::move(scowlLists.americanOnly);
    review.basicWords = std::move(scowlLists.basic);
    const std::string blockList = value(options, "block-list");
    const std::string packageList = value(options, "package-list");
    const std::string firstSenses = value(options, "first-senses");
    const std::string spellings = value(options, "spellings");
    // Each review file is optional, but one that is named has to be readable: the chain stops at
    // the first that fails, its reader having been given stderr for the reason.
    if ((!blockList.empty() && !wordlist::readBlockList(blockList, review.blocks, stderr)) ||
        (!packageList.empty() && !wordlist::readPackageWords(packageList, review.packageWords, stderr)) ||
        (!firstSenses.empty() && !wordlist::readFirstSenses(firstSenses, review.firstSenses, stderr)) ||
        (!spellings.empty() && !wordlist::readSpellings(spellings, review.spellings, stderr)))
        return 1;
    wordlist::SelectionReport report;
    const std::vector<wordlist::RawRow> rows = wordlist::selectRows(entries, scowlLists.all, review, &report);
    // This gate stands before the write, so no dictionary is produced while a word of the package
    // list that the selection reports still lacks a decision in the block list.
    if (!report.unreviewed.empty()) {
        std::string words;
        for (const std::string& w : report.unreviewed)
            words += " " + w;
        std::fprintf(stderr,
                     "%zu words of the package list have no line in the block list; read them and add one "
                     "(drop, keep or senses):%s\n",
                     report.unreviewed.size(), words.c_str());
        return 1;
    }
    // Worked out from the selected rows, not from all entries, so the pairs are built on what the
    // selection let through. The reviewed spellings join in through spellingVariants().
    const auto sameMeaning = wordlist::sameMeaningPairs(rows, wordlist::spellingVariants(review));
    if (!wordlist::writeRawDb(out, rows, stderr, sameMeaning))
        return 1;
    std::printf("%zu dictionary entries, %zu common words (SCOWL up to %d), %zu words written to %s\n",
                entries.size(), scowlLists.all.size(), size, rows.size(), out.c_str());
    std::printf(
        "%d rows blocked, %d forms described through their base word; out of the test bands: %d "
        "variant spellings, %d words sharing a first sense\n",
        report.blocked, report.describedForms, report.variantsOut, report.sharedSensesOut);
    // Each reason carries three counters, in the order easy, medium, hard.
    for (const auto& [reason, bands] : report.leftBands)
        std::printf("left the test bands (easy, medium, hard) as %s: %d, %d, %d\n", reason.c_str(), bands[0],
                    bands[1], bands[2]);
    std::printf(
        "%zu pairs of words a question takes for each other; %d words left out whose only meaning is "
        "an unrelated abbreviation's; %d odd forms moved out of the new player's pools\n",
        sameMeaning.size(), report.abbreviationsOut, report.oddFormsOut);
    std::string unreviewedCapitalised;
    // Each word brings its own leading space, so the format has none after the colon and an empty
    // list leaves nothing behind it.
    for (const std::string& w : report.capitalisedUnreviewed)
        unreviewedCapitalised += " " + w;
    std::printf("%d words taken from capitalised entries; %zu capitalised entries left out, unreviewed:%s\n",
                report.fromCapitalised, report.capitalisedUnreviewed.size(), unreviewedCapitalised.c_str());
    wordlist::printGradeTable(wordlist::countByLengthAndGrade(rows), stdout);
    return 0;
}

// Draws `count` meanings, a quarter from each pool a player meets first: the new player's
// classic words and the three test bands. The same seed draws the same words from the same list.
int sample(const Options& options) {
    const std::string list = value(options, "list");
    const unsigned seed =
        static_cast<unsigned>(std::strtoul(value(options, "seed", "15").c_str(), nullptr, 10));
    const int count = std::atoi(value(options, "count", "100").c_str());
    if (list.empty() || count <= 0) {
        std::fprintf(stderr, "sample needs --list and a positive --count\n%s", kUsage);
        return 2;
    }
    if (!requireFile(list))
        return 1;
    // A pool is a label for the output and a condition pasted into the query; both are constants
    // of this function, never user input.
    struct Pool {
        const char* name;
        const char* where;
    };
    // The bounds are exclusive. For whole grades, easy means 1 and 2, medium means 4, and hard
    // means 6 to 9; grades 3 and 5 fall in no test band. Classic takes grades below 2 among
    // playable words of three to five letters.
    static const Pool kPools[] = {{"classic", "subject = 1 and hard < 2 and len between 3 and 5"},
                                  {"easy", "hard > 0 and hard < 3"},
                                  {"medium", "hard > 3 and hard < 5"},
                                  {"hard", "hard > 5 and hard < 10"}};
    sqlite3* db = nullptr;
    // Read-only, so sampling cannot alter the list. SQLite usually hands out a handle even when
    // opening fails, which is why it is closed on that path too.
    if (sqlite3_open_v2(list.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", list.c_str());
        sqlite3_close(db);
        return 1;
    }
    // One generator serves all four pools in turn, so changing the order of the pools, or the
    // number drawn from an earlier one, changes the words of the later ones.
    std::mt19937 random(seed);
    int row = 0;
    for (size_t p = 0; p < std::size(kPools); ++p) {
        std::vector<std::pair<std::string, std::string>> words;
        sqlite3_stmt* select = nullptr;
        // The draw picks by position, so the rows need a fixed order; without "order by wid" the
        // same seed could give other words.
        const std::string sql =
            std::string("select word, cn from wordlist where ") + kPools[p].where + " order by wid;";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr) == SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                words.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                                   reinterpret_cast<const char*>(sqlite3_column_text(select, 1)));
            }
        }
        sqlite3_finalize(select);
        // The remainder goes to the first pools. A count of 10 gives 10 / 4 = 2 each with 2 left
        // over, so the pools draw 3, 3, 2 and 2.
        const int wanted = count / 4 + (static_cast<int>(p) < count % 4 ? 1 : 0);
        // A pool with fewer words than wanted gives all it has; the shortfall is not made up from
        // another pool.
        for (int k = 0; k < wanted && !words.empty(); ++k) {
            const size_t pick = std::uniform_int_distribution<size_t>(0, words.size() - 1)(random);
            std::string meaning = words[pick].second;
            // Meanings can span several lines; joining them with a slash keeps the output at one
            // tab-separated line per word.
            std::replace(meaning.begin(), meaning.end(), '\n', '/');
            std::printf("%d\t%s\t%s\t%s\n", ++row, kPools[p].name, words[pick].first.c_str(),
                        meaning.c_str());
            // Removing the drawn word makes this a draw without repeats, and shrinks the range of
            // the next pick to match.
            words.erase(words.begin() + static_cast<long>(pick));
        }
    }
    sqlite3_close(db);
    return 0;
}

// `dir` must end in a slash and be the writable directory already set in FileUtils: the checks
// build paths from it, while the wrappers are given bare file names. Both callers arrange this
// first.
int importWords(const std::string& dir) {
    if (!requireFile(dir + RawDB::kFileName))
        return 1;
    // Has to precede the WordDB below, so that the wrapper finds a file with its table in place.
    if (!ensureSchema(dir + WordDB::kFileName, kWordlistSchema))
        return 1;
    RawDB raw(RawDB::kFileName);
    WordDB words(WordDB::kFileName);
    if (!openedOk(raw) || !openedOk(words))
        return 1;
    DataGenerator::sharedDB()->useDatabases(&words, &raw);
    DataGenerator::sharedDB()->generate();
    // The generator is shared and holds pointers to the two local wrappers, so it must let go of
    // them before they are destroyed at the end of this function.
    DataGenerator::sharedDB()->useDatabases(nullptr, nullptr);
    std::printf("wordlist: %ld words\n", countRows(words, "select count(*) from wordlist;"));
    return 0;
}

// Works on the list alone and passes null for the dictionary. The words must have been imported
// before; `dir` follows the same rule as in importWords().
int computeAnswers(const std::string& dir) {
    if (!requireFile(dir + WordDB::kFileName))
        return 1;
    WordDB words(WordDB::kFileName);
    if (!openedOk(words))
        return 1;
    // The total is the number of rows not yet marked as used, so a list that is partly done gets a
    // shorter bar.
    ProgressBar bar("answers", countRows(words, "select count(*) from wordlist where used = 0;"));
    DataGenerator* generator = DataGenerator::sharedDB();
    generator->useDatabases(&words, nullptr);
    generator->setProgress([&bar] { bar.tick(); });
    const bool complete = generator->generate_answer();
    // The callback refers to the local bar and the generator outlives it, so both callback and
    // databases are cleared before the result is examined. That way the early return below leaves
    // nothing dangling either.
    generator->setProgress(nullptr);
    generator->useDatabases(nullptr, nullptr);
    if (!complete) {
        std::fprintf(stderr, "the answer run stopped early; see the log\n");
        return 1;
    }
    std::printf("wordlist: %ld playable words\n",
                countRows(words, "select count(*) from wordlist where subject = 1;"));
    return 0;
}

// Copies in either direction, as `toStaging` says. Only the source has to exist; the target is
// created with its table when missing.
int moveStaged(const std::string& dir, bool toStaging) {
    const std::string rawPath = dir + RawDB::kFileName;
    const std::string tmpPath = dir + TmpDB::kFileName;
    if (!requireFile(toStaging ? rawPath : tmpPath))
        return 1;
    if (!ensureSchema(rawPath, kDictionarySchema) || !ensureSchema(tmpPath, kStagingSchema))
        return 1;
    RawDB raw(RawDB::kFileName);
    TmpDB tmp(TmpDB::kFileName);
    if (!openedOk(raw) || !openedOk(tmp))
        return 1;
    RawDataGenerator* generator = RawDataGenerator::sharedDB();
    generator->useDatabases(&raw, &tmp);
    // Both directions use the same pair of databases in the same order, and only the method called
    // decides which one is written.
    if (toStaging) {
        generator->generate();
    } else {
        generator->addNewWordsToRawDB();
    }
    generator->useDatabases(nullptr, nullptr);
    std::printf("%s: %ld rows, %s: %ld rows\n", RawDB::kFileName,
                countRows(raw, "select count(*) from ts_word_interpret;"), TmpDB::kFileName,
                countRows(tmp, "select count(*) from tmplist;"));
    return 0;
}

// Fills the table of transcriptions of DIR/wordlist_1_0_0.db from the accents of DIR/raw.db,
// and from the speech library's British transcriptions for the words whose accent is refused.
int writePhonetics(const std::string& dir, const wordlist::ReviewedPhonetics& reviewed) {
    // Checked before the list is opened, so a missing speech library ends the step without having
    // touched the file.
    const wordlist::BritishTranscriber transcriber;
    if (!transcriber.ready()) {
        std::fprintf(stderr, "%s: the transcriptions cannot be checked\n", transcriber.error().c_str());
        return 1;
    }
    sqlite3* db = nullptr;
    const std::string list = dir + WordDB::kFileName;
    const std::string raw = dir + RawDB::kFileName;
    // From here `ok` carries the outcome: each step runs only if all before it succeeded, and the
    // statements and the handle are released once at the end whatever happened. Finalizing a
    // statement that was never prepared does nothing.
    bool ok = sqlite3_open(list.c_str(), &db) == SQLITE_OK;
    sqlite3_stmt* attach = nullptr;
    // The path is bound as a parameter, so a quote in a directory name needs no escaping.
    ok = ok && sqlite3_prepare_v2(db, "attach database ? as raw;", -1, &attach, nullptr) == SQLITE_OK &&
         sqlite3_bind_text(attach, 1, raw.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
         sqlite3_step(attach) == SQLITE_DONE;
    sqlite3_finalize(attach);
    // The table is created without "if not exists", so a second run on the same list fails here;
    // ship() always brings a new one. The single transaction spares a commit for each of the many
    // inserts below.
    ok = ok && sqlite3_exec(db, kPhoneticSchema, nullptr, nullptr, nullptr) == SQLITE_OK &&
         sqlite3_exec(db, "begin;", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The words a test question takes for the asked one, for the words of the list (a raw.db
    // of an older builder has none).
    bool rawHasSameMeaning = false;
    // The callback runs only if the query yields a row, so the flag stays false when raw.db lacks
    // the table, and the copy below is then skipped without counting as a failure.
    ok = ok && sqlite3_exec(db, kSameMeaningSchema, nullptr, nullptr, nullptr) == SQLITE_OK &&
         sqlite3_exec(
             db, "select 1 from raw.sqlite_master where type = 'table' and name = 'same_meaning';",
             [](void* found, int, char**, char**) {
                 *static_cast<bool*>(found) = true;
                 return 0;
             },
             &rawHasSameMeaning, nullptr) == SQLITE_OK;
    // Only `word` is held against the list; `other` is copied as it is and may be a word the list
    // does not have.
    ok = ok && (!rawHasSameMeaning ||
                sqlite3_exec(db,
                             "insert into same_meaning(word, other) select word, other from raw.same_meaning "
                             "where word in (select word from wordlist);",
                             nullptr, nullptr, nullptr) == SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* insert = nullptr;
    // "distinct" matters because the word is the primary key of the target table, where a second
    // insert would fail. The inner query gives null for a word the dictionary lacks, so the word
    // is still visited and can get the library's transcription.
    ok =
        ok &&
        sqlite3_prepare_v2(db,
                           "select w.word, (select accent from raw.ts_word_interpret r where r.word = w.word "
                           "limit 1) from (select distinct word from wordlist) w order by w.word;",
                           -1, &select, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "insert into phonetic(word, ipa) values(?, ?);", -1, &insert, nullptr) ==
            SQLITE_OK;
    int words = 0;
    int fromDictionary = 0;
    int fromReview = 0;
    int fromLibrary = 0;
    std::map<wordlist::PhoneticRefusal, int> refused;
    while (ok && sqlite3_step(select) == SQLITE_ROW) {
        ++words;
        const std::string word = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        // Points into SQLite's memory and is valid only until the next step of `select`; the word
        // above is copied instead. It is null when the dictionary has no accent.
        const auto* accent = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        std::string ipa;
        // A reviewed transcription settles the word at once: it is stored as written, with no
        // normalizing and no comparison with the library.
        if (auto found = reviewed.find(word); found != reviewed.end()) {
            ipa = found->second;
            ++fromReview;
        } else {
            const std::string synthesized = transcriber.transcribe(word);
            // The dictionary's accent passes through three stages: normalizing, then the modern
            // notation if it was accepted so far, then the comparison with the library's version.
            // A refusal at any of them ends up in `result`.
            wordlist::PhoneticResult normalized = wordlist::normalizePhonetic(accent ? accent : "");
            if (normalized.refusal == wordlist::PhoneticRefusal::None)
                normalized.ipa = wordlist::modernNotation(normalized.ipa, word);
            const wordlist::PhoneticResult result =
                wordlist::checkedAgainstSynthesized(std::move(normalized), synthesized);
            if (result.refusal == wordlist::PhoneticRefusal::None) {
                ipa = wordlist::stressAtSyllableStart(result.ipa);
                ++fromDictionary;
            } else {
                // Counted by reason even when the library then supplies a transcription, so the
                // refusals printed at the end overlap with the words from the speech library.
                ++refused[result.refusal];
                if (result.refusal != wordlist::PhoneticRefusal::Empty)
                    qe::log("phonetic of %s refused (%s): \"%s\", synthesized %s", word.c_str(),
                            wordlist::refusalName(result.refusal), accent, synthesized.c_str());
                // The library's British transcription in the list's notation, so the pages show
                // one notation; what it cannot give is left to the synthesizer at run time.
                ipa = wordlist::fromSynthesized(synthesized, word);
                // Skips the insert, so the word has no row at all; an empty string is not stored
                // in its place.
                if (ipa.empty()) {
                    qe::log("phonetic of %s left to the synthesizer: %s", word.c_str(), synthesized.c_str());
                    continue;
                }
                ++fromLibrary;
            }
        }
        // A statement that has been stepped must be reset before new values can be bound; on the
        // first round this has no effect.
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, word.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, ipa.c_str(), -1, SQLITE_TRANSIENT);
        // A failed insert clears `ok`, which ends the loop and also skips the commit below.
        ok = sqlite3_step(insert) == SQLITE_DONE;
    }
    // Both statements go before the detach, which SQLite refuses while one of them still reads the
    // attached file. For the same reason the commit comes first: a database cannot be detached
    // inside a transaction.
    sqlite3_finalize(select);
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "commit; detach database raw;", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "cannot write the transcriptions into %s: %s\n", list.c_str(),
                     sqlite3_errmsg(db));
    sqlite3_close(db);
    if (!ok)
        return 1;
    std::string refusals;
    for (const auto& [why, count] : refused)
        refusals += ", " + std::to_string(count) + " " + wordlist::refusalName(why);
    // The words transcribed are the sum of the three sources; what is missing from the total was
    // left to the synthesizer. The "+ 2" skips the comma and space that open the collected
    // refusals.
    std::printf(
        "phonetic: %d of %d words transcribed, %d from the dictionary, %d reviewed, %d from the "
        "speech library; the dictionary's refused: %s\n",
        fromDictionary + fromReview + fromLibrary, words, fromDictionary, fromReview, fromLibrary,
        refusals.empty() ? "none" : refusals.c_str() + 2);
    return 0;
}

// Writes a stamp of the list's bytes into its user_version, so a game that finds a copy of
// another build's list in its data folder knows to copy the shipped one again. Never 0: an
// unstamped file is one no build shipped.
bool stampList(const fs::path& list) {
    // The hash covers the file as it is before the stamp. Writing user_version changes the header,
    // so hashing the shipped file again does not give back its stamp.
    std::ifstream in(list, std::ios::binary);
    std::uint32_t hash = 2166136261u;  // FNV-1a
    char c;
    // The cast keeps a byte of 0x80 or more from being sign-extended, which would flip the upper
    // bits of the hash as well.
    while (in.get(c))
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    if (hash == 0)
        hash = 1;
    WordDB words(WordDB::kFileName);
    // user_version is a signed 32-bit number, so a hash of 4294967295 is written as -1. The
    // conversion maps only 0 to 0, so the check above is enough to keep the stamp nonzero.
    words.execute("pragma user_version = " + std::to_string(static_cast<std::int32_t>(hash)) + ";");
    return words.resultCode() == SQLITE_OK;
}

// Runs the whole chain in a work directory and touches the target only at the end, so a failure in
// an earlier step leaves the previous list in place. The work directory then remains as it was at
// that point.
int ship(const Options& options) {
    const std::string rawFile = value(options, "raw");
    const std::string out = value(options, "out");
    if (rawFile.empty() || out.empty()) {
        std::fprintf(stderr, "ship needs --raw and --out\n%s", kUsage);
        return 2;
    }
    if (!requireFile(rawFile))
        return 1;
    wordlist::ReviewedPhonetics reviewed;
    const std::string phonetics = value(options, "phonetics");
    if (!phonetics.empty() && !wordlist::readReviewedPhonetics(phonetics, reviewed, stderr))
        return 1;
    // This directory belongs to the run: everything in it is deleted now and again after success,
    // so --work must not name one that holds anything else.
    const fs::path stage = value(options, "work", out + ".stage");
    std::error_code ec;
    fs::remove_all(stage, ec);
    fs::create_directories(stage, ec);
    // Each call overwrites `ec`, so the test below sees only the copy. Trouble before it still
    // shows: without the directory the copy fails, and a raw.db left behind makes it fail too, as
    // it does not overwrite.
    fs::copy_file(rawFile, stage / RawDB::kFileName, ec);
    if (ec) {
        std::fprintf(stderr, "cannot stage %s: %s\n", rawFile.c_str(), ec.message().c_str());
        return 1;
    }
    const std::string dir = stage.string() + "/";
    // Replaces the directory set by main(), so that the wrappers opened by bare name from here on
    // work in the stage.
    qe::FileUtils::shared().setWritableDir(dir);
    // The order is fixed: answers need the imported words, and the transcriptions read both the
    // finished list and the staged raw.db.
    if (int rc = importWords(dir); rc != 0)
        return rc;
    if (int rc = computeAnswers(dir); rc != 0)
        return rc;
    if (int rc = writePhonetics(dir, reviewed); rc != 0)
        return rc;
    {
        // Indexes first, then the vacuum, which rewrites the file with them in it. The block ends
        // the wrapper's life before the stamp reads the file.
        WordDB words(WordDB::kFileName);
        words.execute(kGameIndexes);
        words.execute("vacuum;");
        if (words.resultCode() != SQLITE_OK)
            return 1;
    }
    // Must be the last change to the list, since the stamp is taken from its bytes.
    if (!stampList(stage / WordDB::kFileName))
        return 1;
    // Copied beside the target first, so the target is only ever replaced whole.
    const std::string part = out + ".part";
    // The work directory may lie on another file system, where a rename would fail. The part file
    // sits in the target's own directory, so the rename that follows stays within one.
    fs::copy_file(stage / WordDB::kFileName, part, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(part, out, ec);
    if (ec) {
        std::fprintf(stderr, "cannot move the list to %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    // The list is in place by now, so a failure to clean up is ignored.
    fs::remove_all(stage, ec);
    return 0;
}

}  // namespace

// Returns 0 on success, 1 when the work failed and 2 for wrong usage. It sets up the directory and
// the log before dispatching, because the commands count on both.
int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    if (options.command == "help") {
        std::printf("%s", kUsage);
        return 0;
    }
    // Checked before any set-up, so a mistyped command opens no log file. A new command has to be
    // added both here and in the chain of branches below.
    static const char* const kCommands[] = {"build-raw", "import", "answers", "stage",
                                            "unstage",   "ship",   "sample"};
    if (std::find(std::begin(kCommands), std::end(kCommands), options.command) == std::end(kCommands)) {
        std::fprintf(stderr, "unknown command: %s\n%s", options.command.c_str(), kUsage);
        return 2;
    }
    std::string dir = value(options, "dir", ".");
    if (dir.back() != '/')
        dir += '/';
    // These three name their files through options of their own and take no database directory, so
    // `dir` is not checked for them. It still decides where the default log goes.
    if (options.command != "build-raw" && options.command != "ship" && options.command != "sample" &&
        !fs::is_directory(dir)) {
        std::fprintf(stderr, "%s is not a directory\n", dir.c_str());
        return 1;
    }
    auto& files = qe::FileUtils::shared();
    files.setWritableDir(dir);
    // The databases are all made here; nothing may be copied in from an asset tree.
    files.setAssetRoot(dir);
    if (options.verbose) {
        qe::setLogSink(std::make_shared<qe::StderrLogSink>());
    } else {
        qe::setLogSink(
            std::make_shared<qe::FileLogSink>(value(options, "log", files.writablePath() + "wordlist.log")));
    }

    // The steady clock does not jump when the system time is changed, so the duration holds.
    const auto start = std::chrono::steady_clock::now();
    int rc;
    if (options.command == "build-raw") {
        rc = buildRaw(options);
    } else if (options.command == "import") {
        rc = importWords(files.writablePath());
    } else if (options.command == "answers") {
        rc = computeAnswers(files.writablePath());
    } else if (options.command == "stage") {
        rc = moveStaged(files.writablePath(), true);
    } else if (options.command == "unstage") {
        rc = moveStaged(files.writablePath(), false);
    } else if (options.command == "ship") {
        rc = ship(options);
    } else if (options.command == "sample") {
        rc = sample(options);
    } else {
        std::fprintf(stderr, "unknown command: %s\n%s", options.command.c_str(), kUsage);
        return 2;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (rc == 0)
        std::printf("%s done in %.2f s\n", options.command.c_str(), seconds);
    qe::setLogSink(nullptr);
    return rc;
}
