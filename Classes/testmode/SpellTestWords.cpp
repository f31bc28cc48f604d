/*
 * Supplies words from one band of grades and judges typed answers. The band is fixed at
 * construction and its size is counted once needed; draw() then asks the store for words until one
 * is new to the caller's set or a limit is reached. The set of asked words belongs to the caller,
 * who must add each word it uses.
 */
#include "testmode/SpellTestWords.h"

#include "base/Log.h"
#include "data/SPELL_GAME_TYPE.h"
#include "data/SpellWord.h"
#include "data/WordDB.h"

// The store is held by reference and must outlive this object.
SpellTestWords::SpellTestWords(WordDB& store, int type) : store_(store) {
    gradeBounds(type, lower_, upper_);
}

void SpellTestWords::gradeBounds(int type, int& lower, int& upper) {
    switch (type) {
        case SPELL_GAME_TEST_EASY:
            lower = 0;
            upper = 3;
            break;
        case SPELL_GAME_TEST_MEDIUM:
            lower = 3;
            upper = 5;
            break;
        default:
            lower = 5;
            upper = 10;
            break;
    }
}

std::unique_ptr<SpellWord> SpellTestWords::draw(const std::set<std::string>& asked) {
    // Negative means not counted yet; a negative count is tried again on the next draw.
    if (bandSize_ < 0)
        bandSize_ = store_.countTestWords(lower_, upper_);
    if (bandSize_ == 0) {
        qe::log("no test word has a grade between %d and %d", lower_, upper_);
        return nullptr;
    }
    // Once every word of the band was asked, a repeat is the only word there is.
    const bool bandUsedUp = bandSize_ > 0 && asked.size() >= static_cast<std::size_t>(bandSize_);
    // Empty draws count only in a row, repeats over the whole call; together the two limits make
    // the loop end.
    int emptyDraws = 0;
    int repeatedDraws = 0;
    while (true) {
        qe::log("====================");
        std::unique_ptr<SpellWord> word(store_.getTestWord(lower_, upper_));
        if (!word) {
            if (++emptyDraws >= kMaxEmptyDraws) {
                qe::log("no test word could be drawn between grades %d and %d", lower_, upper_);
                return nullptr;
            }
            continue;
        }
        emptyDraws = 0;
        if (asked.count(word->word) == 0) {
            qe::log("word[%s] can use, listsize:%ld", word->word, static_cast<long>(asked.size() + 1));
            return word;
        }
        // With 3 words in the band and all 3 asked, the first repeat is returned at once;
        // otherwise it takes kMaxRepeatedDraws repeats.
        if (bandUsedUp || ++repeatedDraws >= kMaxRepeatedDraws) {
            qe::log("word[%s] repeated, asked again: every word of the band was asked, listsize:%ld",
                    word->word, static_cast<long>(asked.size()));
            return word;
        }
        qe::log("word[%s] repeated, listsize:%ld", word->word, static_cast<long>(asked.size()));
    }
}

// The exact, case-sensitive match comes first, so the store is consulted only for a different
// text.
bool SpellTestWords::answers(const std::string& asked, const std::string& typed) {
    return typed == asked || store_.meansTheSame(asked, typed);
}
