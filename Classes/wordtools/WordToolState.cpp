#include "wordtools/WordToolState.h"

#include <cstring>

#include "base/Log.h"
#include "data/SpellWord.h"

WordToolState::~WordToolState() {
    clearReturnedWords();
}

void WordToolState::combination(const char* word) {
    permutations.clear();
    if (word == nullptr)
        return;
    const size_t n = std::strlen(word);
    char buffer[SpellWord::kWordCapacity] = {};
    if (n == 0 || n >= sizeof buffer) {
        qe::log("combination: '%s' has %zu letters, outside 1 to %zu", word, n, sizeof buffer - 1);
        return;
    }
    std::memcpy(buffer, word, n);
    perm(buffer, 0, static_cast<int>(n) - 1);
}

void WordToolState::perm(char* s, int a, int b) {
    if (a > b) {
        permutations.emplace(s, static_cast<size_t>(b) + 1);
        return;
    }
    for (int c = a; c <= b; ++c) {
        swap(&s[a], &s[c]);
        perm(s, a + 1, b);
        swap(&s[a], &s[c]);
    }
}

void WordToolState::swap(char* a, char* b) {
    const char t = *a;
    *a = *b;
    *b = t;
}

bool WordToolState::is_english_char(const char* text) {
    if (text == nullptr)
        return false;
    for (const char* p = text; *p != '\0'; ++p) {
        const bool letter = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z');
        if (!letter)
            return false;
    }
    return true;
}

void WordToolState::addReturnedWord(SpellWord* word) {
    if (word == nullptr)
        return;
    for (const SpellWord* kept : returnedWords) {
        if (std::strcmp(kept->word, word->word) == 0) {
            droppedWids.push_back(word->wid);
            delete word;
            return;
        }
    }
    returnedWords.push_back(word);
}

void WordToolState::clearReturnedWords() {
    for (SpellWord* word : returnedWords)
        delete word;
    returnedWords.clear();
    droppedWids.clear();
}
