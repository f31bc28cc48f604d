// Stored settings are outside input. Any file text must parse or be refused without harm,
// and what is stored reads back the same: values set from the input survive serialize() and
// parse() exactly, and a parsed file written again reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    auto& settings = qe::Settings::shared();
    const std::string input(reinterpret_cast<const char*>(data), size);

    // The input as a file's text.
    if (settings.parse(input)) {
        const std::string written = settings.serialize();
        fuzz::check(settings.parse(written), "a written file parses");
        fuzz::check(settings.serialize() == written, "a written file reads back to the same values");
    }

    // The input as values: pieces split at 0xff bytes become keys and strings or integers.
    std::map<std::string, std::string> strings;
    std::map<std::string, int> ints;
    settings.parse("<settings/>");
    std::size_t start = 0;
    int n = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\xff', start);
        if (end == std::string::npos)
            end = input.size();
        const std::string piece = input.substr(start, end - start);
        const std::size_t half = piece.size() / 2;
        const std::string key = piece.substr(0, half);
        if (n++ % 2 == 0) {
            settings.setString(key, piece.substr(half));
            strings[key] = piece.substr(half);
            ints.erase(key);
        } else {
            int value = 0;
            for (std::size_t i = half; i < piece.size() && i < half + 4; ++i)
                value = static_cast<int>(static_cast<unsigned>(value) << 8 |
                                         static_cast<unsigned char>(piece[i]));
            settings.setInt(key, value);
            ints[key] = value;
            strings.erase(key);
        }
        start = end + 1;
    }
    const std::string written = settings.serialize();
    fuzz::check(settings.parse(written), "stored values parse");
    for (const auto& [key, value] : strings)
        fuzz::check(settings.has(key) && settings.getString(key) == value, "a stored string reads back");
    for (const auto& [key, value] : ints)
        fuzz::check(settings.has(key) && settings.getInt(key) == value, "a stored integer reads back");
    for (const auto& [key, value] : ints)
        settings.addInt(key, value);  // saturates, never overflows
    return 0;
}
