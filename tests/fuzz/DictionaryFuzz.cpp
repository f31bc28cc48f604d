// The dictionary's CSV and the word tools' inputs: any text splits into records, each record
// into fields; a meaning cleaned from any translation keeps the screen's limits and stays
// valid UTF-8 when its source was; grades stay on the ladder; and the word records the game
// builds from database rows hold within their buffers.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "DictionaryBuilder.h"
#include "FuzzSupport.h"
#include "data/SpellWord.h"
#include "data/WordDB.h"
#include "wordtools/ShortWordSet.h"

namespace {

// Tests form only: a lead byte's top bits give the number of continuation bytes, and 9 marks a
// byte that can't lead. Overlong forms and surrogates pass.
bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t extra = c < 0x80         ? 0
                                  : (c >> 5) == 6  ? 1
                                  : (c >> 4) == 14 ? 2
                                  : (c >> 3) == 30 ? 3
                                                   : 9;
        // A sequence must end inside the string: a three-byte lead at index 4 of a 6-byte string
        // gives 4 + 2 >= 6 and is refused. The added 1 keeps a plain ASCII last byte from being
        // refused.
        if (extra == 9 || i + extra >= s.size() + (extra == 0 ? 1 : 0))
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

void checkMeaning(const std::string& translation) {
    const std::string meaning = wordlist::cleanMeaning(translation);
    fuzz::check(meaning.size() <= wordlist::kMeaningBudget, "a meaning keeps its byte budget");
    // Newlines separate lines, so "a\nb" counts as 2 and an empty meaning as 0.
    std::size_t lines = meaning.empty() ? 0 : 1;
    for (char c : meaning)
        lines += c == '\n';
    fuzz::check(lines <= static_cast<std::size_t>(wordlist::kMaxMeaningLines),
                "a meaning keeps its line limit");
    fuzz::check(meaning.find('\r') == std::string::npos, "a meaning holds no carriage return");
    // Holds one way only: a source that is already malformed proves nothing about the cut.
    if (validUtf8(translation))
        fuzz::check(validUtf8(meaning), "a meaning is cut on character boundaries");
}

void checkRecord(const std::vector<std::string>& fields) {
    // Column values as the word queries hand them over: wid, word, answer, len, cn.
    std::vector<std::string> columns(fields.begin(),
                                     fields.begin() + std::min<std::size_t>(fields.size(), 5));
    // These pointers reach into the strings of `columns`, which must not grow or go away while
    // they are in use. A field with a zero byte inside looks shorter when read as a C string.
    std::vector<char*> values;
    for (auto& column : columns)
        values.push_back(column.data());
    // One store serves every record of the process, so each row meets the state left by earlier
    // ones.
    static WordDB* store = new WordDB("fuzz-words.db");
    WordDB::responseGetWord(store, static_cast<int>(values.size()), values.data(), nullptr);
    SpellWord* word = store->currentWord();
    fuzz::check(word != nullptr, "a row makes a record");
    for (const auto& answer : word->answers)
        fuzz::check(word->isRightAnswer(answer.c_str()), "each answer of a record is right");
    // The record is freed here, once per row; the store stays for the next.
    delete word;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t pos = 0;
    std::vector<std::string> fields;
    ShortWordSet shortWords;
    std::set<std::string> reference;
    while (wordlist::readCsvRecord(text, pos, fields)) {
        fuzz::check(!fields.empty(), "a record has a field");
        for (const std::string& field : fields) {
            checkMeaning(field);
            // The field's length picks the flag, so both values are tried without spending input
            // bytes on it.
            const int grade = wordlist::gradeOfTags(field, field.size() % 2 == 0);
            fuzz::check(grade >= 0 && grade < wordlist::kGradeCount, "a grade is on the ladder");
            const std::string cut = wordlist::cutToBudget(field, field.size() / 2);
            fuzz::check(cut.size() <= field.size() / 2, "a cut keeps its budget");
            shortWords.insert(field);
            // Every field goes into the set under test, but only those of 1 to 7 bytes are
            // expected back.
            if (!field.empty() && field.size() <= 7)
                reference.insert(field);
        }
        checkRecord(fields);
    }
    for (const std::string& word : reference)
        fuzz::check(shortWords.contains(word), "the short word set holds what was added");
    // Must hold even when the input had an empty field or "eightchr" itself, which at 8 bytes is
    // one past the limit.
    fuzz::check(!shortWords.contains("") && !shortWords.contains("eightchr"),
                "the short word set holds nothing else");
    return 0;
}
