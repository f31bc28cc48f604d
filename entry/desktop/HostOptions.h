// The desktop host's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct HostOptions {
    std::string lang;       // "zh", "en" or empty for the locale's
    float viewWidth = 640;  // logical view in points
    float viewHeight = 1136;
    int windowWidth = 0;  // the window's (headless: the output's) pixels; 0 to fit the screen
    int windowHeight = 0;
    std::string dataDir;       // writable directory; empty for the default
    std::string assetDir;      // asset root; empty for the default
    std::optional<long> seed;  // random seed; none for the application's own
    bool verbose = false;      // log to standard error as well
    bool help = false;
    bool version = false;
    bool headless = false;
    bool fullscreen = false;
    bool gpu = false;       // draw the window through the graphics card's renderer
    bool showcase = false;  // run the engine showcase even when the game is linked
    std::string scriptPath;
    std::string screenshotPath;  // written at exit
    std::string dumpPath;        // written at exit

    // Parses argv[1..]. On a bad flag returns null and sets `error` to one line saying why.
    static std::optional<HostOptions> parse(const std::vector<std::string>& args, std::string& error);
    // One documented flag: its name, the value it takes ("" for none), what it does, and
    // the other name it answers to ("" for none).
    struct FlagHelp {
        const char* flag;
        const char* argument;
        const char* help;
        const char* alias = "";
    };
    // Every flag in the order --help lists them; the manual page is made from the same table.
    static const std::vector<FlagHelp>& flagTable();
    // The --help text.
    static const char* usage();
};
