/*
 * Splits a dictionary meaning into its senses and joins them again, one per line.
 * spellMeaningSenses does the splitting by looking for part-of-speech marks, and both joining
 * functions build on it. One joins the senses whole, while the other limits the number of lines
 * and cuts each to a width measured with the page's font and its fallback.
 */
#include "util/SpellMeaningLines.h"

#include <array>
#include <cmath>

#include "render/FontCache.h"
#include "render/TextLayout.h"

namespace {

// The part-of-speech marks of the word list's meanings.
constexpr std::array<std::string_view, 16> kMarks = {"n.",   "v.",   "vt.",   "vi.",   "a.",    "adj.",
                                                     "adv.", "ad.",  "prep.", "conj.", "pron.", "int.",
                                                     "num.", "art.", "aux.",  "abbr."};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether a mark followed by a blank starts at `at`.
bool markAt(std::string_view text, std::size_t at) {
    // The blank after the mark is required, so a mark that ends the text does not count, and the
    // length test keeps the index inside the text.
    for (std::string_view mark : kMarks) {
        if (text.substr(at, mark.size()) == mark && at + mark.size() < text.size() &&
            isBlank(text[at + mark.size()]))
            return true;
    }
    return false;
}

std::string trimmed(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}

constexpr std::string_view kEllipsis = "…";

}  // namespace

std::vector<std::string> spellMeaningSenses(std::string_view meaning) {
    std::vector<std::string> senses;
    std::size_t start = 0;
    // Starting at 1 leaves a mark at the very start to the first sense. In "n. run vi. go" the
    // blank at 6 and the mark at 7 cut off "n. run", and the rest, "vi. go", is added after the
    // loop. The "v." inside "adv." never splits, as no blank precedes it.
    for (std::size_t i = 1; i < meaning.size(); ++i) {
        if (isBlank(meaning[i - 1]) && markAt(meaning, i)) {
            if (std::string sense = trimmed(meaning.substr(start, i - start)); !sense.empty())
                senses.push_back(std::move(sense));
            start = i;
        }
    }
    if (std::string sense = trimmed(meaning.substr(start)); !sense.empty())
        senses.push_back(std::move(sense));
    return senses;
}

std::string spellMeaningByParts(std::string_view meaning) {
    std::string text;
    for (const std::string& sense : spellMeaningSenses(meaning))
        text += (text.empty() ? "" : "\n") + sense;
    return text;
}

std::string spellMeaningLines(std::string_view meaning, const char* fontName, float fontSize, float width,
                              int maxLines) {
    const int pixels = static_cast<int>(std::lround(fontSize));
    const qe::Font* font = qe::FontCache::shared().get(fontName, pixels);
    const qe::Font* fallback = qe::FontCache::shared().fallback(pixels);
    const int wrap = static_cast<int>(std::floor(width));
    std::vector<std::string> senses = spellMeaningSenses(meaning);
    // A maxLines of 0 or less means no limit. With 5 senses and a limit of 3, the third line gets
    // the ellipsis.
    const bool leftOut = maxLines > 0 && static_cast<int>(senses.size()) > maxLines;
    if (leftOut)
        senses.resize(static_cast<std::size_t>(maxLines));
    std::string text;
    for (std::size_t i = 0; i < senses.size(); ++i) {
        std::string line = senses[i];
        if (leftOut && i + 1 == senses.size())
            line += std::string(kEllipsis);  // more senses follow than the box holds
        // The ellipsis for left-out senses is already on the line, so it counts in the measured
        // width. With neither font available nothing can be measured and the line stays whole.
        if (font || fallback)
            line = qe::TextLayout::elided(line, font, fallback, wrap, 1);
        text += (i > 0 ? "\n" : "") + line;
    }
    return text;
}
