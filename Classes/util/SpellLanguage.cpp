/*
 * Works out the language afresh on every call and caches nothing, so a change in the application's
 * language shows at the next call.
 */
#include "util/SpellLanguage.h"

#include "platform/Application.h"
#include "platform/Language.h"

bool spellDeviceIsChinese() {
    qe::Language language;
    if (qe::Application* app = qe::Application::shared())
        language = app->currentLanguage();
    else if (auto forced = qe::Application::languageOverride())
        language = *forced;
    else
        language = qe::languageFromLocale(qe::localeFromEnvironment());
    return language == qe::Language::Chinese;
}
