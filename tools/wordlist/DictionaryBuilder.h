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

#include "ContentReview.h"

namespace wordlist {

constexpr int kMinLetters = 3;
constexpr int kMaxLetters = 7;
// Grades 0 to 9 follow the exam ladder; kOutOfBandsGrade holds the rare words that left the
// test bands (above every band, below the last classic ceiling).
constexpr int kOutOfBandsGrade = 10;
constexpr int kGradeCount = 11;
// Where a form of a new player's word goes when it is not of the base word's everyday part of
// speech (foxed, wolfs): the first grade above the new player's pools and outside every band.
constexpr int kOddFormGrade = 3;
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
    std::string exchange;      // "p:ate/d:eaten/..." or, for a form, "0:eat/1:p"
    int frequencyRank = 0;     // rank in a contemporary corpus, 0 when unranked
    bool capitalised = false;  // stands in for a capitalised entry ("North") under its lower-case word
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
// nothing else is left; at most `maxLines` lines joined by '\n' and kMeaningBudget
// bytes, cut after a sense or else on a UTF-8 character boundary. Empty when nothing is left.
std::string cleanMeaning(std::string_view translation, int maxLines = kMaxMeaningLines);

// Cuts `text` to at most `budget` bytes, preferring the end of a sense outside brackets, never
// inside a bracket or a UTF-8 character; trailing separators and blanks are dropped.
std::string cutToBudget(std::string_view text, size_t budget);

// `text` without the brackets that close nothing or are never closed.
std::string balanceBrackets(std::string_view text);

// An ECDICT translation without the senses (text between separators outside brackets) that
// hold one of `texts`; a line left without senses goes.
std::string dropSenses(std::string_view translation, const std::vector<std::string>& texts);

// An ECDICT translation led by the reviewed `line`, which replaces the translation's line of
// the same part of speech.
std::string withFirstSense(std::string_view translation, const std::string& line);

// The first sense of a cleaned meaning: its first line's text up to the first separator
// outside brackets, without part of speech ("n. 目标, 球门" -> "目标").
std::string firstSense(std::string_view meaning);

// The first `count` senses of a cleaned meaning in its order, over its lines, without their
// parts of speech.
std::vector<std::string> leadingSenses(std::string_view meaning, size_t count);

// Whether an abbreviation's meaning ("abbr. ...") is only that of another word spelt alike:
// one of its phrases is an initialism of the word ("EMO": Emergency Measures Organization
// for emo), or its first phrase does not start as the word does ("pulse width modification"
// for pwn). A clipping or blend of its phrase is the word's own (sitcom: situation comedy).
bool unrelatedAbbreviation(std::string_view word, std::string_view meaning);

// Whether a meaning says whose inflected form its word is ("n. 成年人（adult的复数形式）",
// "v. 做（do的第三人称单数）").
bool namesAForm(std::string_view meaning);

// The set of lower-case letter-only words of 3 to 7 letters in SCOWL's english-, american-
// and british-words lists of sizes up to `maxSize` under `scowlDir` (Latin-1 files).
std::set<std::string> loadScowl(const std::string& scowlDir, int maxSize);

// The size of SCOWL's lists up to which a word is one of the commonest (a beginner's).
constexpr int kBasicScowlSize = 20;

struct ScowlLists {
    std::set<std::string> all;
    std::set<std::string> basic;         // the lists up to kBasicScowlSize
    std::set<std::string> britishOnly;   // the british-words lists: British spellings
    std::set<std::string> americanOnly;  // the american-words lists: American spellings
};
ScowlLists loadScowlLists(const std::string& scowlDir, int maxSize);

// The British/American spelling pairs (colour, color) of a British and an American word list.
std::vector<std::pair<std::string, std::string>> variantPairs(const std::set<std::string>& britishOnly,
                                                              const std::set<std::string>& americanOnly);

// The test band of a grade: 0 easy (1, 2), 1 medium (4), 2 hard (6 to 9), -1 none.
int bandOf(int grade);
// The nearest grade outside every band that keeps a word in the same classic pools or later
// ones: 1 -> 0, 2 -> 3, 4 -> 5, 6..9 -> kOutOfBandsGrade; others unchanged.
int outOfBands(int grade);

struct RawRow {
    std::string word;
    std::string meaning;
    int grade = 9;
    std::string accent;
    int frequencyRank = 0;
    bool leavesBands = false;  // its grade is moved out of the test bands
    std::string lemma;         // the listed base word of an inflected form, empty for others
};

// What the selection read beside the dictionary.
struct Review {
    BlockList blocks;
    FirstSenses firstSenses;
    std::set<std::string> packageWords;  // every one the list could hold needs a block-list line
    std::set<std::string> britishOnly;
    std::set<std::string> americanOnly;
    SpellingGroups spellings;          // reviewed spellings of one word, the one to ask first
    std::set<std::string> basicWords;  // the commonest words (ScowlLists::basic)
};

// Why band words leave the test bands (the keys of SelectionReport::leftBands).
inline constexpr const char* kLeftAsForm = "inflected form";
inline constexpr const char* kLeftAsVariant = "second spelling";
inline constexpr const char* kLeftUntagged = "no exam tag";
inline constexpr const char* kLeftAsSharedSense = "first sense of a commoner band word";
inline constexpr const char* kLeftAsOtherSense = "second sense of another band word";

struct SelectionReport {
    int blocked = 0;                      // rows left out by the block list (with the forms of its words)
    int describedForms = 0;               // forms described through their base word
    int variantsOut = 0;                  // spellings of a variant pair moved out of the bands
    int sharedSensesOut = 0;              // band words whose first sense a commoner word of the band has
    std::vector<std::string> unreviewed;  // package-list words of the list without a line
    // Band words that left their band (easy, medium, hard) by the first reason that applied.
    std::map<std::string, std::array<int, 3>> leftBands;
    int oddFormsOut = 0;       // forms moved out of the new player's pools (foxed, wolfs)
    int abbreviationsOut = 0;  // words whose only meaning is an unrelated abbreviation's
    int fromCapitalised = 0;   // words taken from a capitalised entry ("north" from "North")
    // Common words the dictionary has only as a capitalised entry that is no form of a listed
    // word, left out because neither the block list nor the first senses name them.
    std::vector<std::string> capitalisedUnreviewed;
};

// Chooses and cleans the rows: `entries` are ECDICT's rows, `common` the SCOWL set.
// Blocked words and their forms leave; blocked senses and the reviewed first lines apply.
// A common word the dictionary keeps only capitalised ("North", "HIPS") is taken from that
// entry: a form of a listed word through its base word, any other only when reviewed.
// An inflected form without a tag of its own takes its lemma's grade and is described through
// the lemma ("tea的复数：n. 茶"), as is a form whose own senses are all unusable; one of a new
// player's words that is not of its base word's everyday part of speech goes up to
// kOddFormGrade unless it is one of the basic words. Such forms,
// the less taught spelling of a variant pair and every band word whose first sense a commoner
// word of its band has move out of the test bands (outOfBands).
// Ordered by grade, then by corpus frequency, then by word: the answer-list run makes the
// first member of a group of anagrams its representative, so that is the easiest, commonest one.
std::vector<RawRow> selectRows(const std::vector<DictEntry>& entries, const std::set<std::string>& common,
                               const Review& review = {}, SelectionReport* report = nullptr);

// The spellings of one word: the British and American pairs of the spelling lists and the
// reviewed groups, each as (one spelling, another).
std::vector<std::pair<std::string, std::string>> spellingVariants(const Review& review);

// The pairs (word, other) of distinct words, sorted, where a question showing the meaning of
// the row `word` takes `other` for it: a row of the same first sense, or another spelling of
// the word (`variants`), also one the rows lack.
std::vector<std::pair<std::string, std::string>> sameMeaningPairs(
    const std::vector<RawRow>& rows, const std::vector<std::pair<std::string, std::string>>& variants);

// Reads ECDICT's CSV whole. False with a message on `err` when it cannot be read or parsed.
bool readEcdict(const std::string& path, std::vector<DictEntry>& out, std::FILE* err);

// Writes raw.db at `path` (through a temporary file and a rename), with the table
// same_meaning(word, other) of `sameMeaning` beside the dictionary. False on failure.
bool writeRawDb(const std::string& path, const std::vector<RawRow>& rows, std::FILE* err,
                const std::vector<std::pair<std::string, std::string>>& sameMeaning = {});

// Counts of rows by length (rows) and grade (columns), printed as a table.
using GradeTable = std::map<int, std::array<int, kGradeCount>>;
GradeTable countByLengthAndGrade(const std::vector<RawRow>& rows);
void printGradeTable(const GradeTable& table, std::FILE* out);

}  // namespace wordlist
