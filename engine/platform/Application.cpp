/*
 * Keeps a process-wide pointer to the live application and a language override, both in file-scope
 * globals that are not locked. The override does not belong to the object: it can be set before an
 * application is constructed and stays in force after it is destroyed.
 */
#include "platform/Application.h"

#include <cassert>

#include "base/Log.h"

namespace qe {

namespace {

Application* g_application = nullptr;
std::optional<Language> g_languageOverride;

}  // namespace

Application::Application() {
    assert(!g_application && "only one Application may exist at a time");
    g_application = this;
}

Application::~Application() {
    if (g_application == this)
        g_application = nullptr;
}

void Application::setAnimationInterval(double seconds) {
    // The test is negated so that NaN, for which the comparison is false, is refused along with
    // zero and negative values; the previous interval stays.
    if (!(seconds > 0.0)) {
        log("application: frame interval %g s ignored, it must be positive", seconds);
        return;
    }
    animationInterval_ = seconds;
}

Language Application::currentLanguage() {
    if (g_languageOverride)
        return *g_languageOverride;
    return languageFromLocale(localeFromEnvironment());
}

TargetPlatform Application::targetPlatform() const {
#ifdef __ANDROID__
    return TargetPlatform::Android;
#else
    return TargetPlatform::Linux;
#endif
}

Application* Application::shared() {
    return g_application;
}

void Application::setLanguageOverride(std::optional<Language> language) {
    g_languageOverride = language;
}

std::optional<Language> Application::languageOverride() {
    return g_languageOverride;
}

}  // namespace qe
