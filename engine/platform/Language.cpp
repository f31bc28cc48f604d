/*
 * Translates between locale names and languages through one table, and picks a locale name from
 * the environment. A name is first cut to its lower-cased language part and then looked up; a miss
 * becomes English in languageFromLocale() but stays empty in languageFromName(). The environment
 * search returns the name as written, not a language, so it still has to be parsed.
 */
#include "platform/Language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/AppIdentity.h"

namespace qe {

namespace {

// Read in both directions, by lookUp() and languageCode(). The size must match the rows: a spare
// slot would hold a null code, which lookUp() would compare with a string.
constexpr std::array<std::pair<const char*, Language>, 10> kCodes{{
    {"en", Language::English},
    {"zh", Language::Chinese},
    {"fr", Language::French},
    {"de", Language::German},
    {"it", Language::Italian},
    {"es", Language::Spanish},
    {"pt", Language::Portuguese},
    {"ru", Language::Russian},
    {"ja", Language::Japanese},
    {"ko", Language::Korean},
}};

// The language part of a locale name, lower-cased: "zh_CN.UTF-8" -> "zh".
std::string languagePart(std::string_view locale) {
    std::string part;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@')
            break;
        // The cast matters because tolower() is undefined for negative char values.
        part.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return part;
}

std::optional<Language> lookUp(const std::string& part) {
    for (const auto& [code, language] : kCodes) {
        if (part == code)
            return language;
    }
    // Names some systems use instead of codes ("Chinese_China.936", "cn" for China).
    if (part == "chinese" || part == "cn")
        return Language::Chinese;
    if (part == "english")
        return Language::English;
    return std::nullopt;
}

const char* nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

Language languageFromLocale(std::string_view locale) {
    return lookUp(languagePart(locale)).value_or(Language::English);
}

namespace {

// Whether the app has texts in the language of a LANGUAGE entry ("C" and "POSIX" are English).
bool appHas(std::string_view entry) {
    const std::string part = languagePart(entry);
    // lookUp() knows neither name, so without this case "C:de" would skip its first entry and
    // could pick German.
    const std::optional<Language> language =
        part == "c" || part == "posix" ? Language::English : lookUp(part);
    if (!language)
        return false;
    const std::vector<std::string>& languages = appIdentity().languages;
    // An empty list sets no limit: any language in the table is accepted.
    return languages.empty() ||
           std::find(languages.begin(), languages.end(), languageCode(*language)) != languages.end();
}

}  // namespace

std::string localeFromEnvironment() {
    if (const char* list = nonEmptyEnv("LANGUAGE")) {
        std::string_view entries(list);
        while (!entries.empty()) {
            // With texts in "en" and "de" only, "sv:de:en" gives "de": "sv" is not in the table
            // and is passed over.
            const auto colon = entries.find(':');
            const std::string_view entry = entries.substr(0, colon);
            if (!entry.empty() && appHas(entry))
                return std::string(entry);
            if (colon == std::string_view::npos)
                break;
            entries.remove_prefix(colon + 1);
        }
    }
    // Unlike LANGUAGE entries, these are not checked against the app's languages; the first
    // non-empty one wins.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = nonEmptyEnv(name))
            return value;
    }
    return {};
}

std::optional<Language> languageFromName(std::string_view name) {
    return lookUp(languagePart(name));
}

const char* languageCode(Language language) {
    for (const auto& [code, known] : kCodes) {
        if (known == language)
            return code;
    }
    return "en";
}

}  // namespace qe
