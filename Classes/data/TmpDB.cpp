/*
 * Binds the database wrapper to "tmplist.db": the constructor registers this class's two static
 * row callbacks with the base class, and both forward their arguments unchanged to the shared
 * count and dump functions.
 */
#include "data/TmpDB.h"

TmpDB* TmpDB::sharedDB() {
    static TmpDB* instance = new TmpDB(kFileName);
    return instance;
}

TmpDB::TmpDB(const char* name)
    : DatabaseWrapper(name, &TmpDB::tmpRawDBLoadRecordCount, &TmpDB::tmpRawDBLoadRecord) {}

int TmpDB::tmpRawDBLoadRecordCount(void* context, int columnCount, char** values, char** names) {
    return databaseCountCallback(context, columnCount, values, names);
}

int TmpDB::tmpRawDBLoadRecord(void* context, int columnCount, char** values, char** names) {
    return databaseDumpCallback(context, columnCount, values, names);
}
