/*
 * Turns command-line arguments into a HostOptions value and builds the help text. parse() walks
 * the arguments once from left to right: switches are looked up in kSwitchFlags, and flags with a
 * value go through a chain of branches that check the text before storing it. The first bad
 * argument ends the walk with a message in `error` and no options. The help text comes from
 * flagTable(), which parse() does not consult, so a new flag has to be added both there and to the
 * parsing side.
 */
#include "HostOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

// Splits at the first x, so "640x1136" gives 640 and 1136, while "640x11x3" fails because the
// second number stops at an x. Fractions pass. `w` and `h` are written only when both numbers are
// good, so a failure leaves the caller's values alone.
bool parseSize(const std::string& text, float& w, float& h) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    char* end = nullptr;
    const std::string ws = text.substr(0, x), hs = text.substr(x + 1);
    if (ws.empty() || hs.empty())
        return false;
    const double dw = std::strtod(ws.c_str(), &end);
    if (*end)
        return false;
    const double dh = std::strtod(hs.c_str(), &end);
    if (*end)
        return false;
    // Beyond this the software renderer's surface would not fit in memory.
    if (!(dw >= 16 && dw <= 8192 && dh >= 16 && dh <= 8192))
        return false;
    w = static_cast<float>(dw);
    h = static_cast<float>(dh);
    return true;
}

// Decimal only: "0x10" stops at the x and is refused. Empty text is turned away first because
// strtol would read it as 0 with nothing left over.
bool parseLong(const std::string& text, long& out) {
    if (text.empty())
        return false;
    // strtol sets errno on overflow but does not clear it on success, so a stale value would make
    // a good number look bad.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end)
        return false;
    out = v;
    return true;
}

// The flags that take no value and turn one switch on.
struct SwitchFlag {
    const char* name;
    // The member to set, so parse() can handle every switch with one assignment. Two spellings of
    // a switch are two rows naming the same member.
    bool HostOptions::*field;
};
constexpr SwitchFlag kSwitchFlags[] = {
    {"--help", &HostOptions::help},         {"-h", &HostOptions::help},
    {"-v", &HostOptions::verbose},          {"--verbose", &HostOptions::verbose},
    {"--headless", &HostOptions::headless}, {"--fullscreen", &HostOptions::fullscreen},
    {"--showcase", &HostOptions::showcase}, {"--version", &HostOptions::version},
    {"--gpu", &HostOptions::gpu},
};

}  // namespace

// Rows are flag, argument, help and an optional other spelling. usage() reads the first character
// of the argument, so a flag without one needs an empty string, not null.
const std::vector<HostOptions::FlagHelp>& HostOptions::flagTable() {
    static const std::vector<FlagHelp> table = {
        {"--lang", "zh|en", "language of the game (default: the locale's)"},
        {"--size", "WxH", "logical view in points (default 640x1136)"},
        {"--window-size", "WxH",
         "window size in pixels (default: fits the screen; headless: the view's size)"},
        {"--fullscreen", "", "fill the screen (window mode)"},
        {"--gpu", "", "draw the window through the graphics card (default: in software)"},
        {"--data-dir", "DIR", "writable directory for settings, logs and the word list"},
        {"--assets", "DIR", "asset root (default: the installed or the build's generated assets)"},
        {"--seed", "N", "seed of the random generator"},
        {"-v", "", "log to standard error as well", "--verbose"},
        {"--headless", "", "no window, no sound device; game time steps 1/60 s per frame"},
        {"--script", "FILE",
         "input script to play in game time (headless or in a window); see docs/headless.md"},
        {"--screenshot", "FILE", "write a PNG of the last frame at exit"},
        {"--dump", "FILE", "write the node tree as JSON at exit"},
        {"--showcase", "", "run the engine showcase instead of the game"},
        {"--version", "", "print the version and exit"},
        {"--help", "", "this text", "-h"},
    };
    return table;
}

const char* HostOptions::usage() {
    // Built on the first call and kept, so the returned pointer stays valid after the call.
    static const std::string text = [] {
        std::string out = "Usage: quorble [flags]\n";
        for (const FlagHelp& f : flagTable()) {
            std::string left = (*f.alias ? std::string(f.alias) + ", " : std::string()) + f.flag +
                               (*f.argument ? std::string(" ") + f.argument : "");
            // Pads the left part to 21 characters so the help texts line up: "--size WxH" has 10
            // and gets 11 spaces. A part of 21 or more still gets one space.
            left.resize(std::max<std::size_t>(left.size() + 1, 21), ' ');
            out += "  " + left + f.help + "\n";
        }
        return out;
    }();
    return text.c_str();
}

std::optional<HostOptions> HostOptions::parse(const std::vector<std::string>& args, std::string& error) {
    HostOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        if (flag == "--") {
            // The end of the flags; the game takes no other arguments.
            if (i + 1 < args.size()) {
                error = "unexpected argument \"" + args[i + 1] + "\" (--help lists the flags)";
                return std::nullopt;
            }
            break;
        }
        std::string value;
        bool hasInlineValue = false;
        if (flag.rfind("--", 0) == 0) {
            // Only the first = splits, so "--dump=a=b" gives the value "a=b". Single-dash flags
            // are not split, which makes "-v=1" an unknown flag.
            if (const auto eq = flag.find('='); eq != std::string::npos) {
                value = flag.substr(eq + 1);
                flag.resize(eq);
                hasInlineValue = true;
            }
        }
        // Advances the loop's own index, so the next argument is consumed whatever it looks like:
        // "--script --headless" takes "--headless" as the script path.
        auto takeValue = [&]() -> bool {
            if (hasInlineValue)
                return true;
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        // Tests the presence of = rather than the value, so "--headless=" is refused too.
        auto noValue = [&]() -> bool {
            if (!hasInlineValue)
                return true;
            error = flag + " takes no value";
            return false;
        };

        const auto* sw = std::find_if(std::begin(kSwitchFlags), std::end(kSwitchFlags),
                                      [&](const SwitchFlag& f) { return flag == f.name; });
        if (sw != std::end(kSwitchFlags)) {
            if (!noValue())
                return std::nullopt;
            o.*(sw->field) = true;
        } else if (flag == "--lang") {
            if (!takeValue())
                return std::nullopt;
            if (value != "zh" && value != "en") {
                error = "--lang takes zh or en, got \"" + value + "\"";
                return std::nullopt;
            }
            o.lang = value;
        } else if (flag == "--size") {
            if (!takeValue())
                return std::nullopt;
            if (!parseSize(value, o.viewWidth, o.viewHeight)) {
                error = "--size takes WIDTHxHEIGHT in points (16 to 8192 each), got \"" + value + "\"";
                return std::nullopt;
            }
        } else if (flag == "--window-size") {
            if (!takeValue())
                return std::nullopt;
            float w = 0, h = 0;
            // The size is stored as integers, so 800.5x600 is refused here although --size would
            // accept it.
            if (!parseSize(value, w, h) || w != std::floor(w) || h != std::floor(h)) {
                error = "--window-size takes WIDTHxHEIGHT in whole pixels (16 to 8192 each), got \"" + value +
                        "\"";
                return std::nullopt;
            }
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (flag == "--seed") {
            if (!takeValue())
                return std::nullopt;
            long seed = 0;
            if (!parseLong(value, seed)) {
                error = "--seed takes a whole number, got \"" + value + "\"";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (flag == "--data-dir" || flag == "--assets" || flag == "--script" ||
                   flag == "--screenshot" || flag == "--dump") {
            if (!takeValue())
                return std::nullopt;
            if (value.empty()) {
                error = flag + " needs a non-empty value";
                return std::nullopt;
            }
            // The last arm catches whatever the others don't name, so a flag added to the
            // condition above needs its own arm or its value lands in dumpPath.
            std::string& slot = flag == "--data-dir"     ? o.dataDir
                                : flag == "--assets"     ? o.assetDir
                                : flag == "--script"     ? o.scriptPath
                                : flag == "--screenshot" ? o.screenshotPath
                                                         : o.dumpPath;
            slot = value;
        } else {
            // Quotes the argument as typed, since `flag` has already lost any "=value" part.
            error = "unknown flag \"" + args[i] + "\" (--help lists the flags)";
            return std::nullopt;
        }
    }
    return o;
}
