#include "wordtools/DataGenerator.h"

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
    // The selection always takes the first unprocessed row and the anagram query looks words
    // up by text: without these indexes each of them scans the whole list. The first holds
    // only the rows still to do, in row order, and shrinks as the run marks them.
    db->execute("create index if not exists wordlist_used on wordlist(wid) where used = 0;");
    db->execute("create index if not exists wordlist_word on wordlist(word);");
    // The whole list stays in memory for the run instead of being read again page by page.
    db->execute("pragma cache_size = -65536;");
    db->execute("begin;");
    listWords_.clear();
    db->getRecords(
        "select word from wordlist;",
        [](void* context, int columns, char** values, char**) {
            if (columns > 0 && values[0] != nullptr)
                static_cast<DataGenerator*>(context)->listWords_.insert(values[0]);
            return 0;
        },
        this);
    lastWid_ = -1;
    stalled_ = false;
    do {
        computeAnAnswer();
    } while (!finished);
    db->execute("commit;");
    listWords_.clear();
    return !stalled_;
}

void DataGenerator::computeAnAnswer() {
    finished = true;
    qe::log("sqlchar:select wid,word,used from wordlist where used = 0 limit %d,1;", rowOffset);
    // The logged statement, with its number bound: prepared once for the whole run instead of
    // parsed again for each of the list's words.
    words()->getRecords("select wid,word,used from wordlist where used = 0 limit ?,1;",
                        {static_cast<long long>(rowOffset)}, &DataGenerator::responseGetWordFromWordlist,
                        this);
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
        // " word in ('ab','ba');" with the orderings bound, so no text of a row can change the
        // statement. Orderings that are no word of the list cannot match a row and are left
        // out: a five-letter word has up to 120 of them, of which one or two are words, and
        // probing the index for every one would cost more than all the rest of the run.
        DBParams orderings;
        for (const std::string& ordering : self->permutations) {
            if (!self->listWords_.empty() && !self->listWords_.contains(ordering))
                continue;
            orderings.emplace_back(ordering);
        }
        if (orderings.empty())
            orderings.emplace_back(*self->permutations.begin());
        self->words()->getRecords(self->anagramQuery(orderings.size()), orderings,
                                  &DataGenerator::responseGetPotentialWords, self);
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

const std::string& DataGenerator::anagramQuery(size_t count) {
    if (anagramQueries_.size() <= count)
        anagramQueries_.resize(count + 1);
    std::string& sql = anagramQueries_[count];
    if (sql.empty()) {
        // Rows come back in table order, as a scan of the table gives them; the index on word
        // would otherwise return them alphabetically. The row being processed is the first of
        // its group still unprocessed, so it leads its own answer list.
        sql = "select wid,word,used from wordlist where ";
        sql += " word in (";
        for (size_t i = 0; i < count; ++i)
            sql += i == 0 ? "?" : ",?";
        sql += ") order by wid;";
    }
    return sql;
}

void DataGenerator::markUsed(int wid) {
    words()->execute("update wordlist set used = 1 where wid = ?;", {static_cast<long long>(wid)});
}

void DataGenerator::updateAnswerData() {
    std::string answer;
    for (const SpellWord* record : returnedWords) {
        answer += record->word;
        answer += ";";
    }
    if (answer.size() >= SpellWord::kAnswerCapacity) {
        qe::log("wid:%d answer list of %zu characters exceeds the record", curWid, answer.size());
    }
    // The current row is marked by the statement that writes its answer list.
    bool currentMarked = false;
    if (!answer.empty()) {
        words()->execute("update wordlist set answer = ?, subject = 1, used = 1 where wid = ?;",
                         {answer, static_cast<long long>(curWid)});
        currentMarked = words()->resultCode() == 0;
    } else {
        qe::log("wid:%d found no row of its own letters; left unplayable", curWid);
    }
    for (const SpellWord* record : returnedWords) {
        if (record->wid != curWid || !currentMarked)
            markUsed(record->wid);
        currentMarked = currentMarked || record->wid == curWid;
    }
    // Rows with the same text as a kept record are marked too, so that a duplicate of the
    // current word neither stays unprocessed nor becomes a second representative.
    for (const int wid : droppedWids) {
        markUsed(wid);
        currentMarked = currentMarked || wid == curWid;
    }
    if (!currentMarked)
        markUsed(curWid);
}
