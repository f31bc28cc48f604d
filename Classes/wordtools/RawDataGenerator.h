// The dictionary import: moves the long words (six letters or more) of the dictionary
// (raw.db, table ts_word_interpret) into the staging table (tmplist.db, table tmplist) and back.
#pragma once

#include "wordtools/WordToolState.h"

class RawDB;
class TmpDB;

class RawDataGenerator : public WordToolState {
public:
    // The one instance, working on the shared RawDB and TmpDB until told otherwise.
    static RawDataGenerator* sharedDB();
    // Points the tool at other databases (tests, the command-line tool); null means shared.
    void useDatabases(RawDB* raw, TmpDB* tmp);

    // Copies the long letter-only words of ts_word_interpret into tmplist.
    void generate();
    // Row callback of generate() (columns word, mean_cn, hard, accent).
    static int responseGetRawWord(void* context, int columnCount, char** values, char** names);
    // Copies the long letter-only words of tmplist into ts_word_interpret.
    void addNewWordsToRawDB();
    // Row callback of addNewWordsToRawDB(); a missing accent is taken as "".
    static int responseAddNewWordsToRawDB(void* context, int columnCount, char** values, char** names);

private:
    RawDataGenerator() = default;
    RawDB* raw() const;
    TmpDB* tmp() const;
    // Copies one row into `table` of `target` when it qualifies; see the two callbacks.
    static void copyRow(int columnCount, char** values, bool accentRequired, const char* table, bool toRaw);

    RawDB* raw_ = nullptr;
    TmpDB* tmp_ = nullptr;
};
