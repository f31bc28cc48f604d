/*
 * Supplies the words to be spoken and decides which typed spellings count. next() picks a band
 * from the number of words given so far, and draw() asks the store for a word not yet in played_.
 * Both the count and played_ change only when a word is really handed out.
 */
#include "learning/SpellDictationWords.h"

#include <algorithm>

#include "base/Log.h"
#include "data/SPELL_GAME_TYPE.h"
#include "data/WordDB.h"
#include "testmode/SpellTestWords.h"

int SpellDictationWords::bandOf(int asked) {
    // Words 0 to 9 give band 0, 10 to 19 band 1, and 20 onwards stay at band 2. Adding the band to
    // the easy type needs the three test types to be consecutive numbers.
    const int band = std::clamp(asked / kWordsPerBand, 0, 2);
    return SPELL_GAME_TEST_EASY + band;
}

SpellWord* SpellDictationWords::draw(int type) {
    int lower = 0;
    int upper = 0;
    SpellTestWords::gradeBounds(type, lower, upper);
    if (SpellWord* word = store_.getDictationWord(lower, upper, played_))
        return word;
    // Every word of the band was asked: the band starts over rather than end the game.
    return store_.getDictationWord(lower, upper, "");
}

std::unique_ptr<SpellWord> SpellDictationWords::next() {
    // The search only moves up to harder bands, never back to an easier one.
    for (int type = bandOf(asked_); type <= SPELL_GAME_TEST_HARD; ++type) {
        if (std::unique_ptr<SpellWord> word{draw(type)}) {
            ++asked_;
            played_ += word->word;
            played_ += ';';
            return word;
        }
        qe::log("dictation: no word with a transcription in the band of type %d", type);
    }
    return nullptr;
}

std::vector<std::string> SpellDictationWords::spellingsOf(const std::string& word) {
    std::vector<std::string> spellings = store_.wordsSoundingLike(word);
    // The asked word must itself be accepted, even if the store's list leaves it out.
    if (std::find(spellings.begin(), spellings.end(), word) == spellings.end())
        spellings.insert(spellings.begin(), word);
    return spellings;
}

bool SpellDictationWords::accepts(const std::vector<std::string>& spellings, const std::string& typed) {
    return std::find(spellings.begin(), spellings.end(), typed) != spellings.end();
}
