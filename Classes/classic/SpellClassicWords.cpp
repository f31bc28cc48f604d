/*
 * Draws once at random and, only when that word was already played, asks the store again with the
 * played words excluded.
 */
#include "classic/SpellClassicWords.h"

#include "base/Log.h"
#include "data/SpellWord.h"
#include "data/WordDB.h"

std::unique_ptr<SpellWord> SpellClassicWords::draw(const std::set<std::string>& played) {
    std::unique_ptr<SpellWord> word(store_.getRandomWord(letterCount_));
    if (!word || played.count(word->word) == 0)
        return word;
    qe::log("word[%s] repeated, listsize:%ld", word->word, static_cast<long>(played.size()));
    std::string joined;
    for (const std::string& used : played)
        joined += used + ";";
    // The exclusion list ends each word with a semicolon, so "cat" and "dog" become "cat;dog;".
    if (SpellWord* fresh = store_.getRandomWordExcept(letterCount_, joined))
        return std::unique_ptr<SpellWord>(fresh);
    qe::log("every %d-letter word below the ceiling has been played in this game; word[%s] comes again",
            letterCount_, word->word);
    return word;
}
