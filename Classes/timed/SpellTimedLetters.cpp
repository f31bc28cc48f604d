/*
 * Supplies the timed page's letters from drawn words, with single letters by frequency as the
 * fallback. Each drawn word passes through lettersOf, which takes ownership, filters and
 * lower-cases it; an empty result means the draw was of no use. Set-up retries each word on its
 * own, while a refill pools the letters of several words. Both loops count their draws, so a store
 * that gives nothing leads to the fallback, not to an endless loop.
 */
#include "timed/SpellTimedLetters.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <numeric>

#include "base/Log.h"
#include "data/SpellWord.h"
#include "data/WordDB.h"

namespace {

// Set-up words are easy ones: grades below this.
constexpr int kSetUpMaxHard = 6;
constexpr int kRefillWordLength = 5;

// How often each letter a to z occurs in English text, in thousandths.
constexpr std::array<int, 26> kLetterFrequency{82, 15, 28, 43, 127, 22, 20, 61, 70, 2,  8, 40, 24,
                                               67, 75, 19, 1,  60,  63, 91, 28, 10, 24, 2, 20, 1};
// The rounded entries add up to 1003, so draws are taken from this sum and not from 1000.
constexpr int kFrequencyTotal = std::accumulate(kLetterFrequency.begin(), kLetterFrequency.end(), 0);

// The text of `word` when it is a word of `length` letters a to z (any length when
// `length` is 0), else empty. Takes ownership of `word`.
std::string lettersOf(SpellWord* drawn, int length) {
    const std::unique_ptr<SpellWord> word(drawn);
    if (!word)
        return {};
    std::string text = word->word;
    if (text.empty())
        return {};
    for (char& c : text) {
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            qe::log("timed letters: skipping \"%s\", which is not all letters", word->word);
            return {};
        }
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (length > 0 && static_cast<int>(text.size()) != length) {
        qe::log("timed letters: skipping \"%s\", which is not %d letters long", word->word, length);
        return {};
    }
    return text;
}

}  // namespace

char SpellTimedLetters::frequencyLetter() {
    // A draw of 100 falls to 18 after a, 3 after b and -25 after c, so it gives c. As r starts
    // below the total, the loop always returns.
    long r = lrand48() % kFrequencyTotal;
    for (int i = 0; i < 26; ++i) {
        r -= kLetterFrequency[static_cast<std::size_t>(i)];
        if (r < 0)
            return static_cast<char>('a' + i);
    }
    return 'e';
}

void SpellTimedLetters::shuffle(std::string& letters) {
    // The partner may be i itself; leaving that out would make some orders impossible.
    for (std::size_t i = 1; i < letters.size(); ++i)
        std::swap(letters[i], letters[static_cast<std::size_t>(lrand48()) % (i + 1)]);
}

std::string SpellTimedLetters::setUpWord(int length) {
    for (int attempt = 0; attempt < kWordTries; ++attempt) {
        std::string text = lettersOf(store_.getRandomWord2(length, kSetUpMaxHard), length);
        if (!text.empty())
            return text;
    }
    std::string letters;
    for (int i = 0; i < length; ++i)
        letters += frequencyLetter();
    qe::log("timed letters: no %d-letter word after %d draws; took \"%s\" by letter frequency", length,
            kWordTries, letters.c_str());
    return letters;
}

std::string SpellTimedLetters::startingLetters() {
    std::string letters;
    // These lengths must add up to kLetterCount, since the page reads that many letters from the
    // result.
    for (int length : {3, 3, 4, 4})
        letters += setUpWord(length);
    shuffle(letters);
    return letters;
}

std::string SpellTimedLetters::refillLetters(int count, const std::string& existing) {
    std::string refill;
    const std::size_t needed = count > 0 ? static_cast<std::size_t>(count) : 0;
    int draws = 0;
    while (refill.size() < needed && draws < kRefillTries) {
        ++draws;
        // Length 0 turns the length check off, so a word of another length would still give its
        // letters.
        const std::string word = lettersOf(store_.getRandomWord(kRefillWordLength), 0);
        if (word.empty())
            continue;
        qe::log("try to add word:%s", word.c_str());
        for (char c : word) {
            const auto copies = std::count(existing.begin(), existing.end(), c);
            qe::log("%c used %d times", c, static_cast<int>(copies));
            // A letter on two other tiles still passes, one on three is dropped. Copies already in
            // `refill` are not counted, and a word is used to its end, so the result can be longer
            // than `count`.
            if (copies <= kMaxCopies)
                refill += c;
        }
    }
    if (refill.size() < needed) {
        const std::size_t fromWords = refill.size();
        while (refill.size() < needed)
            refill += frequencyLetter();
        qe::log("refill: %d words gave %d of %d letters; took \"%s\" by letter frequency", draws,
                static_cast<int>(fromWords), count, refill.c_str() + fromWords);
    }
    return refill;
}
