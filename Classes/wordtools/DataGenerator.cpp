#include "wordtools/DataGenerator.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/Log.h"
#include "data/RawDB.h"
#include "data/SpellWord.h"
#include "data/WordDB.h"

namespace {

int toInt(const char* text) {
    return text != nullptr ? static_cast<int>(std::strtol(text, nullptr, 10)) : 0;
}

}  // namespace

DataGenerator* DataGenerator::sharedDB() {
    static DataGenerator* instance = new DataGenerator();
    return instance;
}

void DataGenerator::useDatabases(WordDB* words, RawDB* raw) {
    words_ = words;
    raw_ = raw;
}

WordDB* DataGenerator::words() const {
    return words_ != nullptr ? words_ : WordDB::sharedDB();
}

RawDB* DataGenerator::raw() const {
    return raw_ != nullptr ? raw_ : RawDB::sharedDB();
}

void DataGenerator::generate() {
    qe::log("------------- START GENERATE  ------------");
    words()->execute("begin;");
    raw()->getRecords("select word,mean_cn,hard from ts_word_interpret;", &DataGenerator::responseGetRawWord,
                      this);
    words()->execute("commit;");
    qe::log("-------------  STOP GENERATE  ------------");
}

int DataGenerator::responseGetRawWord(void* /*context*/, int columnCount, char** values, char** /*names*/) {
    DataGenerator* self = sharedDB();
    if (columnCount < 3 || values[0] == nullptr || values[1] == nullptr || values[2] == nullptr)
        return 0;
    const char* word = values[0];
    const char* meaning = values[1];
    const size_t length = std::strlen(word);
    if (!is_english_char(word) || length <= 2)
        return 0;
    qe::log("%5d: word:%s cn:%s", self->rowOffset, word, meaning);
    const long long used = length > 5 ? 1 : 0;
    self->words()->execute("insert into wordlist(word,len,cn,used,hard) values(?,?,?,?,?);",
                           {std::string(word), static_cast<long long>(length), std::string(meaning), used,
                            static_cast<long long>(toInt(values[2]))});
    return 0;
}

bool DataGenerator::generate_answer() {
    WordDB* db = words();
    // The selection below always takes the first unprocessed row and the anagram query looks
    // words up by text: without these indexes each of them scans the whole list.
    db->execute("create index if not exists wordlist_used on wordlist(used);");
    db->execute("create index if not exists wordlist_word on wordlist(word);");
    db->execute("begin;");
    lastWid_ = -1;
    stalled_ = false;
    do {
        computeAnAnswer();
    } while (!finished);
    db->execute("commit;");
    return !stalled_;
}

void DataGenerator::computeAnAnswer() {
    finished = true;
    char sql[128];
    std::snprintf(sql, sizeof sql, "select wid,word,used from wordlist where used = 0 limit %d,1;",
                  rowOffset);
    qe::log("sqlchar:%s", sql);
    words()->getRecords(sql, &DataGenerator::responseGetWordFromWordlist, this);
}

int DataGenerator::responseGetWordFromWordlist(void* /*context*/, int columnCount, char** values,
                                               char** /*names*/) {
    DataGenerator* self = sharedDB();
    const char* widText = columnCount > 0 ? values[0] : nullptr;
    const char* word = columnCount > 1 ? values[1] : nullptr;
    const int wid = widText != nullptr && *widText != '\0' ? toInt(widText) : 0;
    if (wid == self->lastWid_) {
        // The row processed last time is still unmarked: its update failed, and selecting it
        // again would never end.
        qe::log("wid:%d could not be marked as used; the answer run stops", wid);
        self->stalled_ = true;
        return 1;
    }
    self->finished = false;
    self->lastWid_ = wid;
    self->curWid = wid;
    qe::log("wid:%d word:%s", wid, word != nullptr ? word : "(null)");
    if (self->onWord_)
        self->onWord_();

    const size_t length = word != nullptr ? std::strlen(word) : 0;
    if (word == nullptr || length <= 2 || length > 5) {
        self->markUsed(wid);
        return 0;
    }
    self->combination(word);
    if (!self->permutations.empty()) {
        std::string sql = "select wid,word,used from wordlist where ";
        sql += " word in ('";
        bool first = true;
        for (const std::string& ordering : self->permutations) {
            if (!first)
                sql += "','";
            first = false;
            // Doubles any quote, so a row written by other means cannot change the statement.
            char* quoted = sqlite3_mprintf("%q", ordering.c_str());
            sql += quoted;
            sqlite3_free(quoted);
        }
        sql += "');";
        self->words()->getRecords(sql, &DataGenerator::responseGetPotentialWords, self);
    }
    self->updateAnswerData();
    self->clearReturnedWords();
    return 0;
}

int DataGenerator::responseGetPotentialWords(void* /*context*/, int columnCount, char** values,
                                             char** /*names*/) {
    auto* record = new SpellWord();
    if (columnCount > 0 && values[0] != nullptr)
        record->wid = toInt(values[0]);
    if (columnCount > 1 && values[1] != nullptr)
        record->setWord(values[1]);
    if (columnCount > 2 && values[2] != nullptr)
        record->used = toInt(values[2]) != 0;
    sharedDB()->addReturnedWord(record);
    return 0;
}

void DataGenerator::markUsed(int wid) {
    char sql[96];
    std::snprintf(sql, sizeof sql, "update wordlist set used = 1 where wid = %d;", wid);
    words()->execute(sql);
}

void DataGenerator::updateAnswerData() {
    std::string answer;
    bool currentMarked = false;
    for (const SpellWord* record : returnedWords) {
        answer += record->word;
        answer += ";";
        markUsed(record->wid);
        currentMarked = currentMarked || record->wid == curWid;
    }
    // Rows with the same text as a kept record: marked too, so that a duplicate of the
    // current word neither stays unprocessed nor becomes a second representative.
    for (const int wid : droppedWids) {
        markUsed(wid);
        currentMarked = currentMarked || wid == curWid;
    }
    if (!currentMarked)
        markUsed(curWid);
    if (answer.empty()) {
        qe::log("wid:%d found no row of its own letters; left unplayable", curWid);
        return;
    }
    if (answer.size() >= SpellWord::kAnswerCapacity) {
        qe::log("wid:%d answer list of %zu characters exceeds the record", curWid, answer.size());
    }
    words()->execute("update wordlist set answer = ?, subject = 1 where wid = ?;",
                     {answer, static_cast<long long>(curWid)});
}
