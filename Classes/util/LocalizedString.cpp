/*
 * Looks up display texts by key in an XML string table chosen by the device language. Callers come
 * in through sharedInstance(), which compares the current language with the one last loaded and
 * refills the table when they differ. loadFile turns the elements below the root into pairs, and
 * the lookups search those in file order, so the first of two equal keys wins. A text that is
 * found is returned as a pointer into the table, which the next load invalidates.
 */
#include "util/LocalizedString.h"

#include <tinyxml2.h>

#include <cstring>

#include "base/Log.h"
#include "platform/Application.h"
#include "platform/FileUtils.h"

LocalizedString::LocalizedString() = default;
LocalizedString::~LocalizedString() = default;

LocalizedString* LocalizedString::sharedInstance() {
    static LocalizedString* instance = new LocalizedString();
    // The table follows the language: loaded on first use, and again when the language has
    // changed since (a language forced for one run, or for one test of a suite).
    static const char* loadedFor = nullptr;
    const char* suffix = languageSuffix();
    // Keeping only the pointer works because languageSuffix() returns string literals. loadedFor
    // is set even when loading failed, so a missing file is tried once per language change, not at
    // every call.
    if (!loadedFor || std::strcmp(loadedFor, suffix) != 0) {
        instance->loadFile(std::string("Localization/Localization_") + suffix + ".xml");
        loadedFor = suffix;
    }
    return instance;
}

const char* LocalizedString::languageSuffix() {
    qe::Language language;
    if (qe::Application* app = qe::Application::shared())
        language = app->currentLanguage();
    else if (auto forced = qe::Application::languageOverride())
        language = *forced;
    else
        language = qe::languageFromLocale(qe::localeFromEnvironment());
    return language == qe::Language::Chinese ? "cn" : "en";
}

void LocalizedString::loadFile(const std::string& path) {
    // The old table goes first, so a failed read or parse leaves it empty and each lookup then
    // answers with its key.
    pairs.clear();
    document.reset();

    std::string bytes;
    if (!qe::FileUtils::shared().readWhole(path, bytes) || bytes.empty()) {
        qe::log("can not read xml file %s", path.c_str());
        return;
    }
    auto parsed = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    parsed->Parse(bytes.data(), bytes.size());
    // The parser works on its own copy of the text, so the raw bytes can be freed here.
    bytes = std::string();
    const tinyxml2::XMLElement* root = parsed->RootElement();
    if (!root) {
        qe::log("no root element in %s%s%s", path.c_str(), parsed->Error() ? ": " : "",
                parsed->Error() ? parsed->ErrorStr() : "");
        return;
    }
    for (const auto* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
        auto pair = std::make_unique<StringPair>();
        for (const auto* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
            saveAttrToPair(attribute->Name(), attribute->Value(), pair.get());
        pairs.push_back(std::move(pair));
    }
    document = std::move(parsed);
}

void LocalizedString::saveAttrToPair(const char* name, const char* value, StringPair* pair) {
    if (!name || !pair)
        return;
    if (std::strcmp(name, "key") == 0)
        pair->key = value ? value : "";
    else if (std::strcmp(name, "value") == 0)
        pair->value = value ? value : "";
}

const char* LocalizedString::getLocString(const char* key) {
    if (!key)
        return "";
    for (const auto& pair : pairs)
        if (pair->key == key)
            return pair->value.c_str();
    return key;
}

const char* LocalizedString::getLocalizedString(const char* key, ...) {
    return getLocString(key);
}

// A call with one int picks this overload over the variadic one. Only the first mark is filled:
// "%d of %d" with 3 gives "3 of %d".
std::string LocalizedString::getLocalizedString(const char* key, int number) {
    std::string text = getLocString(key);
    const std::size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(number));
    return text;
}
