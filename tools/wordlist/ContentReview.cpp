/*
 * Parses line-based review tables and a JSON word list into maps, vectors and sets, and answers
 * which words or senses to drop. The three table readers share one path: the whole file is loaded,
 * cut into lines with comments removed, and each line is split into blank-separated fields by a
 * parser-specific callback. The first bad line stops a parse with a numbered message, and entries
 * from earlier lines stay in the output, so a caller should not use it after a false. The JSON
 * list has its own small scanner and reports failure without a line number.
 */
#include "ContentReview.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace wordlist {

namespace {

// Counting '\r' as blank lets files with CRLF line ends parse like those with LF.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The next blank-separated field of `line` from `pos`; empty at the end.
std::string_view nextField(std::string_view line, size_t& pos) {
    // `pos` ends just past the field, so calls can be chained and rest() can take over: for "old
    // a. x" the first field is "old", `pos` is 3, and rest() gives "a. x".
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
    const size_t start = pos;
    while (pos < line.size() && !isBlank(line[pos]))
        ++pos;
    return line.substr(start, pos - start);
}

// Trims both ends but keeps blanks inside, since sense texts may hold spaces.
std::string_view rest(std::string_view line, size_t pos) {
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
    size_t end = line.size();
    while (end > pos && isBlank(line[end - 1]))
        --end;
    return line.substr(pos, end - pos);
}

// Plain a to z ranges keep the test independent of the locale; capitals, digits, hyphens and UTF-8
// bytes fail.
bool isWord(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Calls `each(lineNumber, line)` for every line that is not blank or a comment; stops at the
// first false.
template <typename Each>
bool forEachLine(std::string_view text, Each each) {
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        // Counted before blank and comment lines are skipped, so messages give the line's true
        // place in the file.
        ++number;
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // A '#' cuts the line wherever it stands, so no field or sense text can contain one.
        const size_t hash = line.find('#');
        if (hash != std::string_view::npos)
            line = line.substr(0, hash);
        if (rest(line, 0).empty())
            continue;
        if (!each(number, line))
            return false;
    }
    return true;
}

// Splits at '|' and trims each piece, so "a b| c |" gives "a b" and "c". Empty pieces are left out
// because an empty text would be found in every sense.
std::vector<std::string> splitTexts(std::string_view list) {
    std::vector<std::string> texts;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find('|', start);
        if (end == std::string_view::npos)
            end = list.size();
        const std::string_view text = rest(list.substr(start, end - start), 0);
        if (!text.empty())
            texts.emplace_back(text);
        start = end + 1;
    }
    return texts;
}

}  // namespace

bool BlockList::drops(const std::string& word) const {
    auto found = words.find(word);
    return found != words.end() && found->second.action == BlockAction::Drop;
}

// The texts for every word come first, then the word's own. Parsed drop and keep rules carry no
// texts, so such words get just the general ones.
std::vector<std::string> BlockList::sensesOf(const std::string& word) const {
    std::vector<std::string> texts = everywhere;
    auto found = words.find(word);
    if (found != words.end())
        texts.insert(texts.end(), found->second.senses.begin(), found->second.senses.end());
    return texts;
}

bool parseBlockList(std::string_view text, BlockList& out, std::string& error) {
    return forEachLine(text, [&](int number, std::string_view line) {
        size_t pos = 0;
        const std::string word(nextField(line, pos));
        const std::string_view action = nextField(line, pos);
        const std::string_view texts = rest(line, pos);
        auto fail = [&](const char* what) {
            error = "line " + std::to_string(number) + ": " + what;
            return false;
        };
        // The word can't be empty here, as forEachLine skips blank lines.
        if (word != "*" && !isWord(word))
            return fail("the word must be lower-case letters or *");
        BlockRule rule;
        if (action == "drop") {
            rule.action = BlockAction::Drop;
        } else if (action == "keep") {
            rule.action = BlockAction::Keep;
        } else if (action == "senses") {
            rule.action = BlockAction::Senses;
            rule.senses = splitTexts(texts);
            if (rule.senses.empty())
                return fail("senses needs the texts of the senses to drop");
        } else {
            return fail("the action must be drop, keep or senses");
        }
        // Stray text after drop or keep is refused, so a mistyped action can't silently lose its
        // senses.
        if (rule.action != BlockAction::Senses && !texts.empty())
            return fail("only senses takes texts");
        // Handled before the map insert: "*" may have several lines, whose texts add up, while a
        // named word may have one.
        if (word == "*") {
            if (rule.action != BlockAction::Senses)
                return fail("* only takes senses");
            out.everywhere.insert(out.everywhere.end(), rule.senses.begin(), rule.senses.end());
            return true;
        }
        // emplace leaves an existing entry alone, so a second line for a word is an error even
        // when it says the same.
        if (!out.words.emplace(word, std::move(rule)).second)
            return fail("the word has a line already");
        return true;
    });
}

bool parseFirstSenses(std::string_view text, FirstSenses& out, std::string& error) {
    return forEachLine(text, [&](int number, std::string_view line) {
        size_t pos = 0;
        const std::string word(nextField(line, pos));
        const std::string_view sense = rest(line, pos);
        if (!isWord(word) || sense.empty()) {
            error = "line " + std::to_string(number) + ": a word and the line its meaning starts with";
            return false;
        }
        // One first sense per word; a repeat is refused and doesn't replace the earlier one.
        if (!out.emplace(word, std::string(sense)).second) {
            error = "line " + std::to_string(number) + ": the word has a line already";
            return false;
        }
        return true;
    });
}

bool parseSpellings(std::string_view text, SpellingGroups& out, std::string& error) {
    return forEachLine(text, [&](int number, std::string_view line) {
        std::vector<std::string> group;
        size_t pos = 0;
        // nextField gives an empty field only at the end of the line, which ends the loop.
        for (std::string_view word = nextField(line, pos); !word.empty(); word = nextField(line, pos)) {
            if (!isWord(word)) {
                error = "line " + std::to_string(number) + ": \"" + std::string(word) +
                        "\" is no lower-case word";
                return false;
            }
            group.emplace_back(word);
        }
        if (group.size() < 2) {
            error = "line " + std::to_string(number) + ": two spellings or more of one word";
            return false;
        }
        out.push_back(std::move(group));
        return true;
    });
}

// Scans for the quoted strings between the '[' after "words" and the next ']', without parsing the
// rest of the JSON.
bool parsePackageWords(std::string_view json, std::set<std::string>& out) {
    const size_t key = json.find("\"words\"");
    if (key == std::string_view::npos)
        return false;
    const size_t open = json.find('[', key);
    // If '[' was not found, this search starts at npos and finds nothing either, so the check
    // below covers both.
    const size_t close = json.find(']', open);
    if (open == std::string_view::npos || close == std::string_view::npos)
        return false;
    bool any = false;
    for (size_t pos = json.find('"', open); pos != std::string_view::npos && pos < close;) {
        std::string word;
        size_t i = pos + 1;
        for (; i < json.size() && json[i] != '"'; ++i) {
            // Drops the backslash and keeps the character after it, so an escaped quote doesn't
            // end the word.
            if (json[i] == '\\' && i + 1 < json.size())
                ++i;
            word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(json[i]))));
        }
        // Set before the filter: a list whose words are all unsuitable still counts as read, with
        // nothing added to `out`.
        any = true;
        if (isWord(word) && word.size() >= 3 && word.size() <= 7)
            out.insert(word);
        // `i` is on the closing quote, so the search from the next character finds the opening
        // quote of the next word.
        pos = json.find('"', i + 1);
    }
    return any;
}

bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = std::move(buffer).str();
    return true;
}

namespace {

template <typename Parsed, typename Parse>
bool readReviewed(const std::string& path, Parsed& out, std::FILE* err, Parse parse) {
    std::string text;
    if (!readText(path, text)) {
        std::fprintf(err, "cannot read %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    std::string error;
    if (!parse(text, out, error)) {
        std::fprintf(err, "%s, %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool readBlockList(const std::string& path, BlockList& out, std::FILE* err) {
    return readReviewed(path, out, err, parseBlockList);
}

bool readFirstSenses(const std::string& path, FirstSenses& out, std::FILE* err) {
    return readReviewed(path, out, err, parseFirstSenses);
}

bool readSpellings(const std::string& path, SpellingGroups& out, std::FILE* err) {
    return readReviewed(path, out, err, parseSpellings);
}

// Doesn't go through readReviewed because parsePackageWords gives no error text; one message
// serves both an unreadable file and a wrong form.
bool readPackageWords(const std::string& path, std::set<std::string>& out, std::FILE* err) {
    std::string text;
    if (!readText(path, text) || !parsePackageWords(text, out)) {
        std::fprintf(err, "%s is no word list of the form {\"words\": [...]}\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace wordlist
