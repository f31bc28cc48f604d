// A word list of the test's own for the learning rules: words with grades and, where given,
// transcriptions, in the writable directory of a datatest::DataTest; and days as times of
// a clock the test sets.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "data/DataTestSupport.h"
#include "data/WordDB.h"

namespace learningtest {

struct ListWord {
    const char* word;
    int grade;
    const char* ipa;  // null: none in the table of transcriptions
    const char* meaning = "n. 词";
};

// Writes `words` into `file` (a word list with its table of transcriptions). `phoneticOnly`
// are rows of the table of transcriptions whose word the list does not hold.
inline void writeList(const datatest::fs::path& file, const std::vector<ListWord>& words,
                      const std::vector<ListWord>& phoneticOnly = {}) {
    std::string rows = std::string(datatest::kWordlistTable) + datatest::kPhoneticTable;
    int wid = 0;
    for (const ListWord& w : words) {
        rows += "insert into wordlist(wid,word,answer,len,cn,hard,subject) values(" + std::to_string(++wid) +
                ",'" + w.word + "','" + w.word + ";'," + std::to_string(std::string(w.word).size()) + ",'" +
                w.meaning + "'," + std::to_string(w.grade) + ",1);";
        if (w.ipa)
            rows += std::string("insert into phonetic values('") + w.word + "','" + w.ipa + "');";
    }
    for (const ListWord& w : phoneticOnly)
        rows += std::string("insert into phonetic values('") + w.word + "','" + w.ipa + "');";
    datatest::sql(file, rows);
}

// Seconds at local noon of `day` (days since 1970-01-01 in local time).
inline std::int64_t noonOf(std::int64_t day) {
    std::tm t{};
    t.tm_year = 70;
    t.tm_mday = 1 + static_cast<int>(day);
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t));
}

}  // namespace learningtest
