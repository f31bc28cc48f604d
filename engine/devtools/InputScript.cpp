/*
 * Parses a text script, one command per line, into checked commands and a list of errors. Each
 * line loses its comment and outer blanks, is split into a name and the rest, and is then checked
 * against the table row for that name. A line that fails adds one error and no command, and
 * parsing goes on, so a single run reports the mistakes of the whole script. A result can
 * therefore hold both commands and errors, and callers have to look at the errors before playing
 * it.
 */
#include "devtools/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "input/KeyHandler.h"

namespace qe {

namespace {

using Kind = ScriptCommand::Kind;

// The sign of `numbers` picks the branch in parse: 0 or more reads exactly that many numbers, -1
// keeps the rest of the line as one text, inner blanks included.
struct CommandShape {
    const char* name;
    Kind kind;
    int numbers;     // how many numbers follow, or -1 for a text argument
    bool needsText;  // the text argument may not be empty
};

// Both parse and scriptCommandName read this table, so a new kind needs a row here. A kind whose
// last number is a time must also be named in outOfBounds, or that number is checked as a
// coordinate.
constexpr CommandShape kCommands[] = {
    {"wait", Kind::Wait, 1, false},       {"tap", Kind::Tap, 2, false},   {"down", Kind::Down, 2, false},
    {"move", Kind::Move, 2, false},       {"up", Kind::Up, 2, false},     {"drag", Kind::Drag, 5, false},
    {"tapnode", Kind::TapNode, -1, true}, {"key", Kind::Key, -1, true},   {"keys", Kind::Keys, -1, true},
    {"type", Kind::Type, -1, true},       {"shot", Kind::Shot, -1, true}, {"dump", Kind::Dump, -1, true},
    {"wheel", Kind::Wheel, 3, false},     {"quit", Kind::Quit, 0, false}, {"focus", Kind::Focus, -1, true},
};

std::string trim(const std::string& s) {
    // The '\r' matters because load reads in binary and getline cuts only at '\n'. In a file with
    // CRLF line ends, "key back" would otherwise carry "back\r" and be refused as a key name.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Cuts a trailing comment: '#' at the start or after a blank, so "class=Tile#2" keeps its '#'.
std::string stripComment(const std::string& line) {
    // Works on the untrimmed line: "tap 5 6 # go" becomes "tap 5 6 ", and parse trims the blank
    // afterwards. A text argument cannot contain a blank followed by '#', since the cut is made
    // there too.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    }
    return line;
}

bool parseNumber(const std::string& word, float& out) {
    if (word.empty())
        return false;
    // strtod reports overflow only through errno and never clears it, so an old value would make a
    // good number fail.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    // The whole word must be used up: "12px" stops at 'p' and is refused. "1e999" fails by errno,
    // while "inf" and "nan" are read by strtod and fail only at isfinite.
    if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(v))
        return false;
    // Beyond float's range the conversion itself is undefined; such a number is out of every
    // command's bounds anyway, and is reported there.
    out = std::fabs(v) > kMaxScriptCoordinate * 2
              ? std::copysign(kMaxScriptCoordinate * 2, static_cast<float>(v))
              : static_cast<float>(v);
    return true;
}

// The bounds of a command's numbers; the error text when one lies outside, else empty.
std::string outOfBounds(Kind kind, const std::vector<float>& numbers) {
    const bool timed = kind == Kind::Wait || kind == Kind::Drag;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const float v = numbers[i];
        // The time is the last number: for a drag, indices 0 to 3 are coordinates and index 4 is
        // seconds; for a wait, index 0 is already the seconds.
        const bool seconds = timed && i + 1 == numbers.size();
        if (seconds && v < 0)
            return "seconds may not be negative";
        if (seconds && v > kMaxScriptSeconds)
            return "seconds may be at most " + std::to_string(static_cast<int>(kMaxScriptSeconds));
        if (!seconds && std::fabs(v) > kMaxScriptCoordinate)
            return "coordinates lie within " + std::to_string(static_cast<int>(kMaxScriptCoordinate)) +
                   " points of the origin";
    }
    return {};
}

bool isKeyName(const std::string& name) {
    return name == "back" || name == "menu" || name == "backspace" || name == "enter" || name == "space" ||
           name == "left" || name == "right";
}

bool typeable(const std::string& text) {
    // Empty text passes, so parse checks needsText before it gets here.
    return std::all_of(text.begin(), text.end(), isTypedKey);
}

}  // namespace

const char* scriptCommandName(Kind kind) {
    for (const auto& shape : kCommands) {
        if (shape.kind == kind)
            return shape.name;
    }
    return "?";
}

InputScript InputScript::parse(const std::string& source) {
    InputScript script;
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so error numbers match the lines of
        // the source, starting at 1.
        ++lineNo;
        const std::string line = trim(stripComment(raw));
        if (line.empty())
            continue;
        const auto gap = line.find_first_of(" \t");
        const std::string name = line.substr(0, gap);
        const std::string rest = gap == std::string::npos ? std::string() : trim(line.substr(gap));
        // Only records the error; each caller must still leave the line with continue, or the bad
        // command would be stored.
        auto fail = [&](const std::string& message) { script.errors.push_back({lineNo, message}); };

        const CommandShape* shape = nullptr;
        for (const auto& candidate : kCommands) {
            if (name == candidate.name)
                shape = &candidate;
        }
        if (!shape) {
            fail("unknown command \"" + name + "\"");
            continue;
        }
        ScriptCommand command;
        command.kind = shape->kind;
        command.line = lineNo;
        // Without this check "quit now" would fall through to the number loop and be reported as
        // "now" not being a number.
        if (shape->numbers == 0 && !rest.empty()) {
            fail(std::string(shape->name) + " takes no argument");
            continue;
        }
        if (shape->numbers >= 0) {
            std::istringstream words(rest);
            std::string word;
            bool ok = true;
            // Numbers are separated by blanks only.
            while (words >> word) {
                float v = 0;
                if (!parseNumber(word, v)) {
                    fail(std::string(shape->name) + ": \"" + word + "\" is not a number");
                    ok = false;
                    break;
                }
                command.numbers.push_back(v);
            }
            if (!ok)
                continue;
            // Has to come before outOfBounds, which takes the last number of a timed command as
            // seconds: in "drag 1 2 3 4" that would be a coordinate.
            if (static_cast<int>(command.numbers.size()) != shape->numbers) {
                fail(std::string(shape->name) + " takes " + std::to_string(shape->numbers) +
                     " number(s), got " + std::to_string(command.numbers.size()));
                continue;
            }
            if (const std::string why = outOfBounds(shape->kind, command.numbers); !why.empty()) {
                fail(std::string(shape->name) + ": " + why);
                continue;
            }
        } else {
            command.text = rest;
            if (shape->needsText && rest.empty()) {
                fail(std::string(shape->name) + " needs an argument");
                continue;
            }
            if (shape->kind == Kind::Key && !isKeyName(rest)) {
                fail("key takes back, menu, backspace, enter, space, left or right, got \"" + rest + "\"");
                continue;
            }
            if (shape->kind == Kind::Focus && rest != "lost" && rest != "gained") {
                fail("focus takes lost or gained, got \"" + rest + "\"");
                continue;
            }
            if (shape->kind == Kind::Keys && !typeable(rest)) {
                fail("keys takes letters and digits, got \"" + rest + "\"");
                continue;
            }
        }
        // Reached only when every check for the row has passed, so a stored command has the count
        // of numbers its row asks for, all within bounds, or a text that is not empty.
        script.commands.push_back(std::move(command));
    }
    return script;
}

InputScript InputScript::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        InputScript script;
        script.errors.push_back({0, "cannot read the script file " + path});
        return script;
    }
    std::ostringstream text;
    // An empty file gives an empty text, and so a script with neither commands nor errors.
    text << in.rdbuf();
    return parse(text.str());
}

}  // namespace qe
