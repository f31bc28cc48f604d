// The input script of headless runs and tests: one command per line, blank lines and
// comments ('#' at the start of a line or after a blank) ignored.
//
//   wait SECONDS            tap X Y            down X Y / move X Y / up X Y
//   drag X1 Y1 X2 Y2 SECONDS                   tapnode SELECTOR (see NodeSelector.h)
//   key back|menu|backspace|enter              keys TEXT (typed on the keyboard)
//   type TEXT (taps tiles)  shot FILE.png      dump FILE.json     quit
//
// Coordinates are world points (y up, origin bottom-left). A bad line is kept as an error
// with its line number and left out of the commands, so the rest of the script still runs.
#pragma once

#include <string>
#include <vector>

namespace qe {

// The bounds of a script's numbers: a wait or a drag lasts at most an hour of game time,
// and a point lies within a million points of the origin. A number outside is a bad line.
inline constexpr float kMaxScriptSeconds = 3600;
inline constexpr float kMaxScriptCoordinate = 1e6f;

struct ScriptCommand {
    enum class Kind {
        Wait,
        Tap,
        Down,
        Move,
        Up,
        Drag,
        Wheel,
        TapNode,
        Key,
        Keys,
        Type,
        Shot,
        Dump,
        Focus,
        Quit
    };
    Kind kind = Kind::Wait;
    int line = 0;                // 1-based line in the source
    std::vector<float> numbers;  // coordinates and seconds, in the order written
    std::string text;            // selector, key name, typed text, file name, "lost" or "gained"
};

struct ScriptError {
    int line = 0;
    std::string message;
};

struct InputScript {
    std::vector<ScriptCommand> commands;
    std::vector<ScriptError> errors;

    // Parses a whole script.
    static InputScript parse(const std::string& source);
    // Reads and parses a file; a file that cannot be read gives one error at line 0.
    static InputScript load(const std::string& path);
};

// The name of a command kind as written in scripts ("tapnode").
const char* scriptCommandName(ScriptCommand::Kind kind);

}  // namespace qe
