// A Chinese meaning as the pages show it: one line per part of speech, in the order the
// word list gives them ("vt. 得到, 获得" / "vi. 到达, 成为"), each cut with an ellipsis where
// it is wider than its box. The word list runs the senses together, marked by their part
// of speech ("n.", "vt.", "adj.", ...) at the start or after a blank.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The senses of `meaning`, each starting with its part-of-speech mark, blanks at the ends
// trimmed; the whole meaning as one sense when it has no mark after its start.
std::vector<std::string> spellMeaningSenses(std::string_view meaning);

// The senses joined by line breaks, whole: for a box that shrinks its text to fit, where
// every sense must stay (the test modes ask the word from its meaning).
std::string spellMeaningByParts(std::string_view meaning);

// The senses joined by line breaks, each set on one line of `width` points in `fontName` at
// `fontSize` points, or its longest start that fits followed by "…"; at most `maxLines`
// lines (the last kept line ends in "…" when senses were left out).
std::string spellMeaningLines(std::string_view meaning, const char* fontName, float fontSize, float width,
                              int maxLines);
