// The build settings file is outside input: any bytes as "settings.json" are read or refused
// without harm (never an abort, whatever the nesting), and a file that holds no object sets
// nothing.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "host/KvBuildSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzz::setUp() + "settings.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto& settings = KvBuildSettings::shared();
    settings.load(file);
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Without an object there is nothing to take a value from.
    if (input.find('{') == std::string::npos) {
        for (int s = 0; s <= static_cast<int>(KvBuildSetting::WeiboRedirectUrl); ++s)
            fuzz::check(settings.value(static_cast<KvBuildSetting>(s)).empty(), "no object, no value");
    }
    return 0;
}
