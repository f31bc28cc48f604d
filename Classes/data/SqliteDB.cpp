/*
 * Binds the database wrapper to its own file, "bramble_0_0_2.db": the constructor registers two
 * static row callbacks with the base class, and both forward to the shared count and dump
 * functions.
 */
#include "data/SqliteDB.h"

SqliteDB* SqliteDB::sharedDB() {
    static SqliteDB* instance = new SqliteDB(kFileName);
    return instance;
}

SqliteDB::SqliteDB(const char* name)
    : DatabaseWrapper(name, &SqliteDB::loadRecordCount, &SqliteDB::loadRecord) {}

int SqliteDB::loadRecordCount(void* context, int columnCount, char** values, char** names) {
    return databaseCountCallback(context, columnCount, values, names);
}

int SqliteDB::loadRecord(void* context, int columnCount, char** values, char** names) {
    return databaseDumpCallback(context, columnCount, values, names);
}
