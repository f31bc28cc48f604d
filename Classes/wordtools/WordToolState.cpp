/*
 * Holds the per-word working state of the tools: combination() refills the orderings,
 * addReturnedWord() collects the rows found for them, and clearReturnedWords() must run before the
 * next word so that its rows do not mix with these. Records are owned here through raw pointers
 * and deleted on clearing, on destruction or when they repeat a text.
 */
#include "wordtools/WordToolState.h"

#include <algorithm>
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
    // One byte stays free for the terminator. A rejected word leaves `permutations` empty.
    if (n == 0 || n >= sizeof buffer) {
        qe::log("combination: '%s' has %zu letters, outside 1 to %zu", word, n, sizeof buffer - 1);
        return;
    }
    std::memcpy(buffer, word, n);
    // The distinct orderings in ascending order, as perm() and the set would give them, but
    // without visiting all n! of them and searching the set for each.
    std::sort(buffer, buffer + n);
    // next_permutation returns false after the last ordering, so the sorted start is what makes
    // the loop complete. "aab" yields aab, aba and baa, not 3! = 6 entries.
    do {
        permutations.emplace_back(buffer, n);
    } while (std::next_permutation(buffer, buffer + n));
}

void WordToolState::perm(char* s, int a, int b) {
    if (a > b) {
        std::string ordering(s, static_cast<size_t>(b) + 1);
        auto at = std::lower_bound(permutations.begin(), permutations.end(), ordering);
        // Inserting at the lower bound keeps the vector sorted, which the next search relies on.
        if (at == permutations.end() || *at != ordering)
            permutations.insert(at, std::move(ordering));
        return;
    }
    for (int c = a; c <= b; ++c) {
        swap(&s[a], &s[c]);
        perm(s, a + 1, b);
        // Undoes the exchange, so each choice of c starts from the same arrangement.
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
