#include "data/DatabaseWrapper.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace fs = std::filesystem;

int databaseCountCallback(void* context, int columnCount, char** /*values*/, char** /*names*/) {
    *static_cast<int*>(context) = columnCount;
    return 0;
}

int databaseDumpCallback(void* /*context*/, int columnCount, char** values, char** /*names*/) {
    qe::log("n_column:%d", columnCount);
    auto at = [&](int i) { return i < columnCount && values[i] ? values[i] : "(null)"; };
    qe::log("id=%s,level=%s,lastscore=%s,bestscore=%s,star=%s", at(0), at(1), at(2), at(3), at(4));
    return 0;
}

DatabaseWrapper::DatabaseWrapper(const char* name, DBRowCallback countCallback, DBRowCallback rowCallback)
    : countCallback_(countCallback), rowCallback_(rowCallback) {
    if (name == nullptr || *name == '\0') {
        std::printf("sqlite db name cannot be null\n");
        result_ = SQLITE_MISUSE;
        return;
    }
    path_ = qe::FileUtils::shared().writablePath() + name;
    std::error_code ec;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (!fs::exists(path_, ec)) {
        std::printf("db file not exist in documents directory\n");
        if (copyFromAsset(name)) {
            std::printf("DB EXIST AT:%s\n", path_.c_str());
        } else {
            std::printf("COPY FAILED\n");
            // Opening without CREATE leaves no empty database behind, so the next launch
            // copies again instead of finding a file and trusting it.
            flags = SQLITE_OPEN_READWRITE;
        }
    }
    result_ = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (result_ != SQLITE_OK) {
        std::printf("open db file failed, error:%d reason:%s\n", result_, sqlite3_errstr(result_));
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

DatabaseWrapper::~DatabaseWrapper() {
    closeDB();
}

bool DatabaseWrapper::copyFromAsset(const std::string& name) {
    auto& files = qe::FileUtils::shared();
    if (!files.exists(name))
        return false;
    std::string bytes;
    if (!files.readWhole(name, bytes))
        return false;
    // The copy goes to a temporary file that is renamed into place only when complete: an
    // interrupted copy never leaves a truncated list that later launches would keep.
    const std::string tmp = path_ + ".part";
    std::FILE* out = std::fopen(tmp.c_str(), "wb");
    if (out == nullptr) {
        qe::log("db: cannot create %s", tmp.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    ok = std::fflush(out) == 0 && ok;
    ok = ::fsync(fileno(out)) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    std::error_code ec;
    if (ok)
        fs::rename(tmp, path_, ec);
    if (!ok || ec) {
        qe::log("db: copying %s to %s failed", name.c_str(), path_.c_str());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

void DatabaseWrapper::closeDB() {
    for (auto& [sql, statement] : statements_)
        sqlite3_finalize(statement);
    statements_.clear();
    if (db_ != nullptr) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

sqlite3_stmt* DatabaseWrapper::prepared(const std::string& sql) {
    if (auto found = statements_.find(sql); found != statements_.end())
        return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
        return nullptr;
    }
    statements_.emplace(sql, statement);
    return statement;
}

int DatabaseWrapper::run(const std::string& sql, const DBParams& params, DBRowCallback callback,
                         void* context) {
    if (db_ == nullptr) {
        errorText_ = "database is not open";
        return SQLITE_MISUSE;
    }
    if (params.empty()) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), callback, context, &error);
        if (rc != SQLITE_OK)
            errorText_ = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        return rc;
    }
    sqlite3_stmt* statement = prepared(sql);
    if (statement == nullptr) {
        errorText_ = sqlite3_errmsg(db_);
        return sqlite3_errcode(db_);
    }
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(statement)) {
        errorText_ = "wrong number of bound parameters";
        return SQLITE_RANGE;
    }
    for (size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        if (const auto* text = std::get_if<std::string>(&params[i])) {
            sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(statement, index, std::get<long long>(params[i]));
        }
    }
    int rc;
    std::vector<char*> values;
    std::vector<char*> names;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (callback == nullptr)
            continue;
        const int columns = sqlite3_column_count(statement);
        values.resize(columns);
        names.resize(columns);
        for (int c = 0; c < columns; ++c) {
            values[c] =
                reinterpret_cast<char*>(const_cast<unsigned char*>(sqlite3_column_text(statement, c)));
            names[c] = const_cast<char*>(sqlite3_column_name(statement, c));
        }
        if (callback(context, columns, values.data(), names.data()) != 0) {
            rc = SQLITE_ABORT;
            break;
        }
    }
    if (rc == SQLITE_DONE)
        rc = SQLITE_OK;
    if (rc != SQLITE_OK)
        errorText_ = rc == SQLITE_ABORT ? "query aborted" : sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

int DatabaseWrapper::execute(std::string sql) {
    return execute(sql, {});
}

int DatabaseWrapper::execute(const std::string& sql, const DBParams& params) {
    result_ = run(sql, params, nullptr, nullptr);
    if (result_ != SQLITE_OK)
        std::printf(" EXECUTE:%s FAILED error:%s\n", sql.c_str(), errorText_.c_str());
    return result_;
}

int DatabaseWrapper::getRecords(std::string sql, void* context) {
    return run(sql, {}, rowCallback_, context);
}

int DatabaseWrapper::getRecords(std::string sql, DBRowCallback callback, void* context) {
    return run(sql, {}, callback, context);
}

int DatabaseWrapper::getRecords(const std::string& sql, const DBParams& params, DBRowCallback callback,
                                void* context) {
    return run(sql, params, callback, context);
}

int DatabaseWrapper::getDataCount(std::string sql) {
    return getDataCount(sql, {});
}

int DatabaseWrapper::getDataCount(const std::string& sql, const DBParams& params) {
    int count = 0;
    run(sql, params, countCallback_, &count);
    return count;
}
