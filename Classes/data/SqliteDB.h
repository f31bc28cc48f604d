// A general-purpose database of its own: "bramble_0_0_2.db" in the writable directory.
#pragma once

#include "data/DatabaseWrapper.h"

class SqliteDB : public DatabaseWrapper {
public:
    static constexpr const char* kFileName = "bramble_0_0_2.db";

    // The one instance on "bramble_0_0_2.db", opened on the first call and never destroyed.
    static SqliteDB* sharedDB();
    // A wrapper on `name` in the writable directory (tests and tools; the game uses sharedDB()).
    explicit SqliteDB(const char* name);
    // Returns this; the open happened on construction.
    SqliteDB* init() { return this; }

    // Stores the column count of the row into the int that `context` points to.
    static int loadRecordCount(void* context, int columnCount, char** values, char** names);
    // Logs the column count and the first five values of the row.
    static int loadRecord(void* context, int columnCount, char** values, char** names);
};
