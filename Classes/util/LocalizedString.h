// Display texts by key, from the string table of the device language:
// "Localization/Localization_cn.xml" on a Chinese device, "..._en.xml" on any other. Every
// child element of the file's root is one entry, read from its "key" and "value" attributes.
// A key without entry answers itself, so a missing translation shows as its key.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "util/StringPair.h"

namespace tinyxml2 {
class XMLDocument;
}

class LocalizedString {
public:
    // The one instance, never destroyed, holding the table of the current language: loaded
    // on first use and again when the language has changed since.
    static LocalizedString* sharedInstance();
    // "cn" when the device language is Chinese, "en" for every other.
    static const char* languageSuffix();

    // Sets pair->key for the attribute "key", pair->value for "value"; other names do nothing.
    void saveAttrToPair(const char* name, const char* value, StringPair* pair);
    // The text of the first entry whose key equals `key` byte for byte, valid as long as the
    // table; `key` itself when there is none.
    const char* getLocString(const char* key);
    // The same lookup; the further arguments are not used.
    const char* getLocalizedString(const char* key, ...);
    // The lookup with the first "%d" of the text replaced by `number` in decimal; a new text.
    std::string getLocalizedString(const char* key, int number);

    // Replaces the table with the asset `path` (tests; a language change).
    void loadFile(const std::string& path);
    // The entries in file order.
    const std::vector<std::unique_ptr<StringPair>>& entries() const { return pairs; }

private:
    LocalizedString();
    ~LocalizedString();

    std::unique_ptr<tinyxml2::XMLDocument> document;
    std::vector<std::unique_ptr<StringPair>> pairs;
};
