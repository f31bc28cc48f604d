// The dictionary builder: turns ECDICT's CSV and Debian's SCOWL word lists into raw.db
// (table ts_word_interpret: word, Chinese meaning, grade, phonetic as accent).
//
// Only real, common English words are kept: lower-case letters only, 3 to 7 letters (what a
// word record holds), listed in SCOWL's English, American or British word lists up to the
// chosen size, and with a Chinese meaning left after cleaning.
#pragma once

#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wordlist {

constexpr int kMinLetters = 3;
constexpr int kMaxLetters = 7;
constexpr int kGradeCount = 10;
// Room on a phone screen for a meaning; far below the record's 511 bytes.
constexpr size_t kMeaningBudget = 180;
constexpr int kMaxMeaningLines = 3;

// One ECDICT row, the columns the builder reads.
struct DictEntry {
    std::string word;
    std::string phonetic;
    std::string translation;  // lines separated by the two characters '\' 'n'
    std::string tags;         // "zk gk cet4 ..."
    bool oxford = false;
    int collins = 0;
    std::string exchange;   // "p:ate/d:eaten/..." or, for a form, "0:eat/1:p"
    int frequencyRank = 0;  // rank in a contemporary corpus, 0 when unranked
};

// Splits one CSV record (RFC 4180 quoting) starting at `pos` of `text`; advances `pos` past
// the record's line end. Returns false at the end of the text.
bool readCsvRecord(std::string_view text, size_t& pos, std::vector<std::string>& fields);

// The grade on the exam ladder: 0 middle-school core (also in the Oxford 3000), 1 other
// middle-school, 2 high school, 3 CET-4, 4 CET-6, 5 postgraduate entrance, 6 IELTS,
// 7 TOEFL, 8 GRE, 9 none of them (rare).
int gradeOfTags(std::string_view tags, bool oxford);

// The meaning cleaned for the small screen from an ECDICT translation: part-of-speech senses
// first, no web-derived "[网络]" senses, no personal-name senses, field-only senses only when
// nothing else is left; at most kMaxMeaningLines lines joined by '\n' and kMeaningBudget
// bytes, cut after a sense or else on a UTF-8 character boundary. Empty when nothing is left.
std::string cleanMeaning(std::string_view translation);

// Cuts `text` to at most `budget` bytes, preferring the end of a sense, never inside a
// UTF-8 character; trailing separators and blanks are dropped.
std::string cutToBudget(std::string_view text, size_t budget);

// The set of lower-case letter-only words of 3 to 7 letters in SCOWL's english-, american-
// and british-words lists of sizes up to `maxSize` under `scowlDir` (Latin-1 files).
std::set<std::string> loadScowl(const std::string& scowlDir, int maxSize);

struct RawRow {
    std::string word;
    std::string meaning;
    int grade = 9;
    std::string accent;
    int frequencyRank = 0;
};

// Chooses and cleans the rows: `entries` are ECDICT's rows, `common` the SCOWL set.
// Inflected forms without a tag of their own take their lemma's grade, and a form whose own
// senses are all unusable is described through its lemma ("tea的复数：n. 茶").
// Ordered by grade, then by corpus frequency, then by word: the answer-list run makes the
// first member of a group of anagrams its representative, so that is the easiest, commonest one.
std::vector<RawRow> selectRows(const std::vector<DictEntry>& entries, const std::set<std::string>& common);

// Reads ECDICT's CSV whole. False with a message on `err` when it cannot be read or parsed.
bool readEcdict(const std::string& path, std::vector<DictEntry>& out, std::FILE* err);

// Writes raw.db at `path` (through a temporary file and a rename). False on failure.
bool writeRawDb(const std::string& path, const std::vector<RawRow>& rows, std::FILE* err);

// Counts of rows by length (rows) and grade (columns), printed as a table.
using GradeTable = std::map<int, std::array<int, kGradeCount>>;
GradeTable countByLengthAndGrade(const std::vector<RawRow>& rows);
void printGradeTable(const GradeTable& table, std::FILE* out);

}  // namespace wordlist
