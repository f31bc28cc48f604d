#include "app/SpellApplication.h"

#include <cstdlib>
#include <ctime>
#include <vector>

#include "ads/KvAdManager.h"
#include "ads/KvAdSetting.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Director.h"
#include "data/SpellMusic.h"
#include "data/WordDB.h"
#include "front/SpellSplashPage.h"
#include "host/KvBuildSettings.h"
#include "host/KvLeaderboard.h"
#include "plugin/AnalyticsPlugin.h"
#include "plugin/PluginRegistry.h"
#include "util/SpellPageStyle.h"

qe::AnalyticsPlugin* g_AnalyticsInstance = nullptr;
std::string s_strAppKey;

namespace {

constexpr const char* kAnalyticsPlugin = "AnalyticsUmeng";
constexpr const char* kAnalyticsChannel = "sl_84of";
constexpr long kSessionContinueMillis = 10000;
const qe::Color4F kClearColor{kSpellBackgroundGrey.r / 255.0f, kSpellBackgroundGrey.g / 255.0f,
                              kSpellBackgroundGrey.b / 255.0f, 1.0f};

}  // namespace

void loadAnalyticsPlugin() {
    qe::log("== start load analytics plugin ==");
    const std::string appKey = KvBuildSettings::shared().value(KvBuildSetting::AnalyticsKey);
    qe::log("== load plugin by name ==");
    // A session without the app's key would be a request the service cannot place: without
    // one the plug-in is not loaded at all.
    qe::Plugin* plugin = nullptr;
    if (appKey.empty()) {
        qe::log("analytics: no app key is configured (%s); analytics are off",
                KvBuildSettings::name(KvBuildSetting::AnalyticsKey));
    } else {
        plugin = qe::PluginRegistry::shared().load(kAnalyticsPlugin);
    }
    qe::log("== dynamic cast plugin ==");
    s_strAppKey = appKey;
    // Casting null gives null, so a missing key, a null from the registry and a plug-in of another
    // type all end as analytics off.
    g_AnalyticsInstance = dynamic_cast<qe::AnalyticsPlugin*>(plugin);
    qe::log("== end load analytics plugin ==");
}

SpellApplication::~SpellApplication() {
    WordDB::finishPreparing();
}

bool SpellApplication::applicationDidFinishLaunching() {
    loadAnalyticsPlugin();
    KvAdManager::sharedManager()->setShowAd(true);
    // Once a launch, when a server is configured: its answer, handled in a later frame, is
    // what the next result page shows or hides its banner by. Without one nothing is sent.
    KvAdSetting* adSetting = KvAdSetting::sharedSetting();
    adSetting->setBaseUrl(KvBuildSettings::shared().value(KvBuildSetting::AdSettingUrl));
    adSetting->getSettingFromServer();
    // The menu reads no words: the copy and check of the list run beside the first frames.
    WordDB::prepareShared();
    KvLeaderboard::auth();

    if (g_AnalyticsInstance) {
        g_AnalyticsInstance->setDebugMode(true);
        g_AnalyticsInstance->callFunction(
            "startSessionWithParams",
            {qe::PluginParam(s_strAppKey), qe::PluginParam(0), qe::PluginParam(kAnalyticsChannel)});
        g_AnalyticsInstance->setCaptureExceptions(true);
        g_AnalyticsInstance->setSessionContinueMillis(kSessionContinueMillis);
        qe::log("SDK version : %s", g_AnalyticsInstance->sdkVersion().c_str());
        g_AnalyticsInstance->callFunction("updateOnlineConfig", {});
    }

    srand48(static_cast<long>(std::time(nullptr)));

    auto& director = qe::Director::shared();
    director.setAnimationInterval(1.0f / 60);
    setAnimationInterval(1.0 / 60);
    director.setClearColor(kClearColor);
    director.runWithScene(SpellSplashPage::scene());
    return true;
}

void SpellApplication::applicationDidEnterBackground() {
    qe::Director::shared().stopAnimation();
    // The switch is read again on return, so music that is switched off is neither paused here nor
    // resumed there.
    if (SpellMusic::sharedMusic()->bgMusicOn)
        qe::AudioEngine::shared().pauseMusic();
    qe::log("## stop session###");
    if (g_AnalyticsInstance)
        g_AnalyticsInstance->stopSession();
}

void SpellApplication::applicationWillEnterForeground() {
    qe::Director::shared().startAnimation();
    if (SpellMusic::sharedMusic()->bgMusicOn)
        qe::AudioEngine::shared().resumeMusic();
    if (g_AnalyticsInstance)
        g_AnalyticsInstance->startSession(s_strAppKey);
    qe::log("## g start session finished##");
}
