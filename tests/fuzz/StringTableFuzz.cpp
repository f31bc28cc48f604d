// The string tables are read from the asset tree: any text loads as a table or as none, and
// every lookup of what was loaded, with or without a number, answers without harm.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "util/LocalizedString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = fuzz::setUp();
    const std::string path = dir + "table.xml";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto* table = LocalizedString::sharedInstance();
    table->loadFile(path);
    for (const auto& pair : table->entries()) {
        const char* text = table->getLocString(pair->key.c_str());
        fuzz::check(text != nullptr, "a lookup answers");
        (void)table->getLocalizedString(pair->key.c_str(), -2147483647 - 1);
        (void)table->getLocalizedString(pair->value.c_str(), 42);
    }
    return 0;
}
