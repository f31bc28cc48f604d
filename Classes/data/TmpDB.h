// The dictionary import's staging table (table tmplist): "tmplist.db" in the writable directory.
#pragma once

#include "data/DatabaseWrapper.h"

class TmpDB : public DatabaseWrapper {
public:
    static constexpr const char* kFileName = "tmplist.db";

    // The one instance on "tmplist.db", opened on the first call and never destroyed.
    static TmpDB* sharedDB();
    // A wrapper on `name` in the writable directory (tests and tools; the game uses sharedDB()).
    explicit TmpDB(const char* name);
    // Returns this; the open happened on construction.
    TmpDB* init() { return this; }

    // Stores the column count of the row into the int that `context` points to.
    static int tmpRawDBLoadRecordCount(void* context, int columnCount, char** values, char** names);
    // Logs the column count and the first five values of the row.
    static int tmpRawDBLoadRecord(void* context, int columnCount, char** values, char** names);
};
