// Test support for the data and word-tool tests: a fresh directory per test that serves as
// both the writable directory and the asset root, a log captured in memory, stored settings
// in the directory, and helpers to make SQLite files and read them back.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/Settings.h"
#include "testing/LogCapture.h"
#include "testing/ScratchDir.h"

namespace datatest {

namespace fs = std::filesystem;

// The columns of the word list as the game and the tools read and write them.
inline constexpr const char* kWordlistTable =
    "create table wordlist(wid integer primary key, word text, answer text default '', len integer, cn text,"
    " used integer default 0, hard integer, subject integer default 0);";
// The word list's table of transcriptions, as the tools ship it.
inline constexpr const char* kPhoneticTable =
    "create table phonetic(word text primary key, ipa text not null) without rowid;";
// The word list's table of words a test question takes for each other, as the tools ship it.
inline constexpr const char* kSameMeaningTable =
    "create table same_meaning(word text not null, other text not null, primary key(word, other)) without "
    "rowid;";
inline constexpr const char* kRawTable =
    "create table ts_word_interpret(word text, mean_cn text, hard integer, accent text);";
inline constexpr const char* kTmpTable =
    "create table tmplist(word text, mean_cn text, hard integer, accent text);";

// Runs SQL on a file directly (fixtures and checks), failing the test on error.
inline void sql(const fs::path& file, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message << "\n" << statements;
}

// All rows of a query as text ("NULL" for null), columns joined with '|'.
inline std::vector<std::string> rows(const fs::path& file, const std::string& query) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << file;
        return out;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << ": " << query;
        sqlite3_close(db);
        return out;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            if (c > 0)
                row += '|';
            const auto* text = sqlite3_column_text(statement, c);
            row += text ? reinterpret_cast<const char*>(text) : "NULL";
        }
        out.push_back(row);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

inline std::string one(const fs::path& file, const std::string& query) {
    const auto all = rows(file, query);
    return all.empty() ? std::string("<none>") : all.front();
}

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& files = qe::FileUtils::shared();
        savedAssets_ = files.assetRoot();
        savedWritable_ = files.writablePath();
        fs::create_directories(dir_ / "assets");
        fs::create_directories(dir_ / "data");
        files.setAssetRoot((dir_ / "assets").string());
        files.setWritableDir((dir_ / "data").string());
        qe::Settings::shared().open((dir_ / "data" / "settings.xml").string());
    }
    void TearDown() override {
        auto& files = qe::FileUtils::shared();
        files.setAssetRoot(savedAssets_);
        files.setWritableDir(savedWritable_);
        qe::Settings::shared().reopen();
    }
    fs::path asset(const std::string& name) const { return dir_ / "assets" / name; }
    fs::path data(const std::string& name) const { return dir_ / "data" / name; }

    qe::ScratchDir scratch_{"data"};
    const fs::path dir_ = scratch_.path();
    qe::LogCapture logCapture_;
    qe::MemoryLogSink* log_ = &logCapture_.sink();

private:
    std::string savedAssets_;
    std::string savedWritable_;
};

}  // namespace datatest
