// The dictionary the word-list tools import from (table ts_word_interpret): "raw.db" in the writable
// directory.
#pragma once

#include "data/DatabaseWrapper.h"

class RawDB : public DatabaseWrapper {
public:
    static constexpr const char* kFileName = "raw.db";

    // The one instance on "raw.db", opened on the first call and never destroyed.
    static RawDB* sharedDB();
    // A wrapper on `name` in the writable directory (tests and tools; the game uses sharedDB()).
    explicit RawDB(const char* name);
    // Returns this; the open happened on construction.
    RawDB* init() { return this; }

    // Stores the column count of the row into the int that `context` points to.
    static int rawDBLoadRecordCount(void* context, int columnCount, char** values, char** names);
    // Logs the column count and the first five values of the row.
    static int rawDBLoadRecord(void* context, int columnCount, char** values, char** names);
};
