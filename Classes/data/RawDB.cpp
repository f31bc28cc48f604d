/*
 * Binds the database wrapper to "raw.db": the constructor gives the base class this class's two
 * static row callbacks, which hand each row on unchanged to the shared count and dump functions.
 */
#include "data/RawDB.h"

RawDB* RawDB::sharedDB() {
    static RawDB* instance = new RawDB(kFileName);
    return instance;
}

RawDB::RawDB(const char* name)
    : DatabaseWrapper(name, &RawDB::rawDBLoadRecordCount, &RawDB::rawDBLoadRecord) {}

int RawDB::rawDBLoadRecordCount(void* context, int columnCount, char** values, char** names) {
    return databaseCountCallback(context, columnCount, values, names);
}

int RawDB::rawDBLoadRecord(void* context, int columnCount, char** values, char** names) {
    return databaseDumpCallback(context, columnCount, values, names);
}
