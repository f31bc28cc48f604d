/*
 * Fills a word record from database text, cutting each piece to its fixed buffer. The answer list
 * is kept twice: as text in answerList and as separate strings in answers, which isRightAnswer()
 * searches.
 */
#include "data/SpellWord.h"

#include <cstring>

#include "base/Log.h"

namespace {

// Copies at most capacity - 1 bytes and terminates. With `utf8`, a cut never splits a
// multi-byte character.
void copyBounded(char* dest, size_t capacity, const char* src, bool utf8) {
    size_t n = std::strlen(src);
    if (n >= capacity) {
        n = capacity - 1;
        if (utf8) {
            // src[n] is the first byte left out; if it is a continuation byte, the cut lies inside
            // a character. For a three-byte character at 510 and a capacity of 512, n moves from
            // 511 to 510 and the whole character is dropped.
            while (n > 0 && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80)
                --n;
        }
        qe::log("SpellWord: text of %zu bytes cut to %zu", std::strlen(src), n);
    }
    std::memcpy(dest, src, n);
    dest[n] = '\0';
}

}  // namespace

SpellWord::SpellWord() : wid(0), word{}, used(false), answerList{}, len(0), cndesc{} {}

void SpellWord::setWord(const char* text) {
    if (text == nullptr)
        return;
    copyBounded(word, sizeof word, text, false);
}

void SpellWord::setAnswerList(const char* text) {
    if (text == nullptr)
        return;
    copyBounded(answerList, sizeof answerList, text, false);
    // Splits the stored copy, so both forms hold the same cut text. A second call replaces
    // answerList but adds to answers, which is never cleared here.
    split(answerList, ";");
}

void SpellWord::split(const char* text, const char* separators) {
    if (text == nullptr || separators == nullptr)
        return;
    char buffer[512];
    char seps[12];
    // strtok_r writes terminators into its input, so it works on a local copy; text beyond 511
    // bytes is not split.
    copyBounded(buffer, sizeof buffer, text, false);
    copyBounded(seps, sizeof seps, separators, false);
    char* save = nullptr;
    for (char* piece = strtok_r(buffer, seps, &save); piece != nullptr;
         piece = strtok_r(nullptr, seps, &save)) {
        answers.emplace_back(piece);
    }
}

bool SpellWord::isRightAnswer(const char* text) const {
    if (text == nullptr)
        return false;
    for (const std::string& answer : answers) {
        if (answer == text)
            return true;
    }
    return false;
}

void SpellWord::setCndesc(const char* text) {
    if (text == nullptr)
        return;
    copyBounded(cndesc, sizeof cndesc, text, true);
    trimCRLF(cndesc);
}

void SpellWord::trimCRLF(char* text) {
    if (text == nullptr)
        return;
    const size_t n = std::strlen(text);
    for (size_t i = 0; i < n; ++i) {
        // Works bytewise on UTF-8, because no byte of a multi-byte character equals CR or LF.
        if (text[i] == '\r' || text[i] == '\n') {
            qe::log("src%d is crlf", static_cast<int>(i));
            text[i] = ' ';
        }
    }
}
