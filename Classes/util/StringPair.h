// One entry of a string table: a key and its display text, empty until the file sets them.
#pragma once

#include <string>

struct StringPair {
    std::string key;
    std::string value;
};
