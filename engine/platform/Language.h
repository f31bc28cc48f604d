// The device language: which one the player reads, from a locale name or the environment.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qe {

enum class Language {
    English,
    Chinese,
    French,
    German,
    Italian,
    Spanish,
    Portuguese,
    Russian,
    Japanese,
    Korean,
};

// The language of a locale name such as "zh_CN.UTF-8", "en-US" or "de_DE@euro"; case does
// not matter. "C", "POSIX", empty and unknown names give English.
Language languageFromLocale(std::string_view locale);
// The locale name the environment asks for: the first entry of LANGUAGE (a colon list)
// whose language the app has texts in (AppIdentity::languages; "C" and "POSIX" are
// English), else LC_ALL, else LC_MESSAGES, else LANG; empty when none is set.
std::string localeFromEnvironment();
// A language named by a command-line flag: an ISO code ("zh", "en", ...), "cn", or a full
// locale name. Empty for a name that says no language we know.
std::optional<Language> languageFromName(std::string_view name);
// The two-letter ISO 639-1 code ("zh", "en", ...).
const char* languageCode(Language language);

}  // namespace qe
