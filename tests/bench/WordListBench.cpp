// The word list at its shipped size: the answer-list run against a baseline that groups the
// same words by their sorted letters in memory and writes the same answers (printed as the
// counter "ratio"), the three word queries of the game (see the median of each), and opening
// the store with and without its full check.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "data/SpellWord.h"
#include "data/WordDB.h"
#include "platform/FileUtils.h"
#include "platform/Settings.h"
#include "testing/ScratchDir.h"
#include "wordtools/DataGenerator.h"

namespace {

namespace fs = std::filesystem;

// Drops each message, so log output adds no writing time to the measured runs.
class NullLogSink : public qe::LogSink {
public:
    void write(const std::string&) override {}
};

// A scratch directory holding a copy of the shipped list, as writable directory.
struct Scratch {
    Scratch() {
        qe::FileUtils::shared().setWritableDir(dir.str());
        qe::FileUtils::shared().setAssetRoot(QUORBLE_TEST_ASSET_DIR);
        qe::Settings::shared().open((dir / "settings.xml").string());
        qe::setLogSink(std::make_shared<NullLogSink>());
        shipped = fs::path(QUORBLE_TEST_ASSET_DIR) / WordDB::kFileName;
        ok = fs::is_regular_file(shipped);
        if (!ok)
            return;
        // The list as the import leaves it: no answers, only long words marked used, and
        // none of the indexes the answer run makes for itself.
        pristine = dir / "pristine.db";
        fs::copy_file(shipped, pristine);
        sqlite3* db = nullptr;
        sqlite3_open(pristine.c_str(), &db);
        ok = sqlite3_exec(db,
                          "drop index if exists wordlist_play; drop index if exists wordlist_band;"
                          "drop index if exists wordlist_word;"
                          "update wordlist set answer = '', subject = 0, used = (len > 5);",
                          nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
    }
    ~Scratch() { qe::setLogSink(nullptr); }
    // A fresh pre-answer copy as `name` in the writable directory.
    void reset(const char* name) const {
        fs::copy_file(pristine, dir / name, fs::copy_options::overwrite_existing);
        std::error_code ec;
        fs::remove(dir / (std::string(name) + "-journal"), ec);
    }
    qe::ScratchDir dir{"bench"};
    fs::path shipped, pristine;
    bool ok = false;
};

// Built on the first call and shared by the benchmarks below, so the copying happens once, and
// before a timing loop begins.
Scratch& scratch() {
    static Scratch s;
    return s;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Groups the unprocessed words by their sorted letters and writes the same answers as the
// answer-list run: the first row of a group (in row order) is its representative and gets
// the group's distinct words in row order, so it leads its own list; every row is marked
// used. One transaction, prepared statements.
void baselineAnswers(WordDB& db) {
    struct Row {
        int wid;
        std::string word;
    };
    std::vector<Row> all;
    db.getRecords(
        "select wid,word from wordlist order by wid;",
        [](void* context, int, char** values, char**) {
            static_cast<std::vector<Row>*>(context)->push_back(
                {std::atoi(values[0]), values[1] ? values[1] : ""});
            return 0;
        },
        &all);
    std::map<std::string, std::vector<const Row*>> groups;
    std::vector<const Row*> representatives;
    for (const Row& row : all) {
        if (row.word.size() < 3 || row.word.size() > 5)
            continue;
        std::string key = row.word;
        std::sort(key.begin(), key.end());
        auto& group = groups[key];
        if (group.empty())
            representatives.push_back(&row);
        group.push_back(&row);
    }
    db.execute("begin;");
    db.execute("update wordlist set used = 1 where used = 0;");
    for (const Row* rep : representatives) {
        std::string key = rep->word;
        std::sort(key.begin(), key.end());
        std::vector<std::string> words;
        for (const Row* member : groups[key]) {
            if (std::find(words.begin(), words.end(), member->word) == words.end())
                words.push_back(member->word);
        }
        std::string answer;
        for (const auto& w : words)
            answer += w + ";";
        db.execute("update wordlist set answer = ?, subject = 1 where wid = ?;",
                   {answer, static_cast<long long>(rep->wid)});
    }
    db.execute("commit;");
}

// Turns each row into one text such as "7|note;tone;|1|1|", in wid order, so two files can be
// compared as plain vectors. A NULL column reads "NULL" and so differs from an empty one.
std::vector<std::string> outcome(const fs::path& file) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(
        db, "select wid,answer,subject,used from wordlist order by wid;",
        [](void* context, int n, char** values, char**) {
            std::string row;
            for (int i = 0; i < n; ++i)
                row += std::string(values[i] ? values[i] : "NULL") + "|";
            static_cast<std::vector<std::string>*>(context)->push_back(row);
            return 0;
        },
        &rows, nullptr);
    sqlite3_close(db);
    return rows;
}

void BM_AnswerRunAgainstBaseline(benchmark::State& state) {
    Scratch& s = scratch();
    if (!s.ok) {
        state.SkipWithError("the shipped word list was not built");
        return;
    }
    double ours = 0, baseline = 0;
    bool checked = false;
    for (auto _ : state) {
        s.reset("ours.db");
        s.reset("baseline.db");
        auto start = std::chrono::steady_clock::now();
        {
            WordDB db("ours.db");
            DataGenerator::sharedDB()->useDatabases(&db, nullptr);
            DataGenerator::sharedDB()->generate_answer();
            DataGenerator::sharedDB()->useDatabases(nullptr, nullptr);
        }
        const double oursRun = secondsSince(start);
        start = std::chrono::steady_clock::now();
        {
            WordDB db("baseline.db");
            baselineAnswers(db);
        }
        const double baselineRun = secondsSince(start);
        state.SetIterationTime(oursRun);
        ours += oursRun;
        baseline += baselineRun;
        if (!checked) {
            checked = true;
            const std::vector<std::string> a = outcome(s.dir / "ours.db"), b = outcome(s.dir / "baseline.db");
            if (a != b) {
                // The first row that differs (wid|answer|subject|used), so the cause shows.
                static std::string why;
                const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
                why = "the run and the baseline wrote different answers: run " +
                      (x != a.end() ? *x : std::string("(no row)")) + " baseline " +
                      (y != b.end() ? *y : std::string("(no row)"));
                state.SkipWithError(why.c_str());
                return;
            }
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1000 * ours / n;
    state.counters["baseline_ms"] = 1000 * baseline / n;
    state.counters["ratio"] = ours / baseline;
    state.counters["words"] = static_cast<double>(outcome(s.dir / "ours.db").size());
}
BENCHMARK(BM_AnswerRunAgainstBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The lambda runs once, so the query benchmarks and their repetitions share one open store, and
// opening it falls outside their loops. The store is not deleted. Callers check that the scratch
// list is ok first.
WordDB& shippedStore() {
    Scratch& s = scratch();
    static WordDB* db = [&] {
        std::error_code ec;
        fs::remove(s.dir / WordDB::kFileName, ec);
        return new WordDB(WordDB::kFileName);  // the first-run copy of the shipped list
    }();
    return *db;
}

void BM_GetRandomWord(benchmark::State& state) {
    if (!scratch().ok)
        return state.SkipWithError("the shipped word list was not built");
    WordDB& db = shippedStore();
    for (auto _ : state) {
        // The caller owns the returned word, so freeing it is part of the measured time.
        std::unique_ptr<SpellWord> w(db.getRandomWord(static_cast<int>(state.range(0))));
        benchmark::DoNotOptimize(w.get());
    }
}
// With aggregates only, the five repetitions are reported as mean, median and deviation instead of
// five separate lines.
BENCHMARK(BM_GetRandomWord)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_GetTestWord(benchmark::State& state) {
    if (!scratch().ok)
        return state.SkipWithError("the shipped word list was not built");
    WordDB& db = shippedStore();
    for (auto _ : state) {
        // The two numbers of each Args pair are passed on in their order, so {3, 5} calls
        // getTestWord(3, 5).
        std::unique_ptr<SpellWord> w(
            db.getTestWord(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
        benchmark::DoNotOptimize(w.get());
    }
}
BENCHMARK(BM_GetTestWord)
    ->Args({0, 3})
    ->Args({3, 5})
    ->Args({5, 10})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// Opening the store on a copy already in the writable directory: one that passed its full
// check before and is unchanged (0: the header and schema are read, at every launch) or one
// without a record of a check (1: every page is read, once per copy).
void BM_OpenWordList(benchmark::State& state) {
    if (!scratch().ok)
        return state.SkipWithError("the shipped word list was not built");
    shippedStore();  // the copy, checked once
    const bool full = state.range(0) != 0;
    const fs::path record = scratch().dir / (std::string(WordDB::kFileName) + ".checked");
    for (auto _ : state) {
        if (full) {
            state.PauseTiming();
            std::error_code ec;
            fs::remove(record, ec);
            state.ResumeTiming();
        }
        WordDB db(WordDB::kFileName);
        benchmark::DoNotOptimize(db.handle());
    }
    state.SetLabel(full ? "full check" : "checked before");
}
BENCHMARK(BM_OpenWordList)
    ->Arg(0)
    ->Arg(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_IsWordExist(benchmark::State& state) {
    if (!scratch().ok)
        return state.SkipWithError("the shipped word list was not built");
    WordDB& db = shippedStore();
    // Argument 1 looks up an ordinary English word and argument 0 a string that is none, so the
    // two kinds of lookup are timed apart.
    const char* word = state.range(0) != 0 ? "stare" : "qzxvw";
    for (auto _ : state)
        benchmark::DoNotOptimize(db.isWordExist(word));
}
BENCHMARK(BM_IsWordExist)
    ->Arg(1)
    ->Arg(0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
