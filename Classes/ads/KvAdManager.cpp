/*
 * Rotates banner ads through a configured list of networks, one network per shown page. init()
 * splits the list, restores the rotation index and fills one plug-in slot for each network that is
 * known, has well-formed identifiers and loads. startShowAds() then hides the last banner, shows
 * the one at the index, moves the index on and stores it. A network whose slot stayed null keeps
 * its place in the list, so its turn passes without a new banner. The plug-ins are loaded and
 * unloaded through the registry and are not deleted here.
 */
#include "ads/KvAdManager.h"

#include <algorithm>
#include <optional>

#include "base/Log.h"
#include "host/KvBuildSettings.h"
#include "platform/Settings.h"
#include "plugin/AdsPlugin.h"
#include "plugin/PluginRegistry.h"

namespace {

constexpr const char* kNumberKey = "KVAD_NUMBER_KEY";
constexpr const char* kBannerType = "0";

// The networks the manager knows: how a banner is asked for and what is logged then.
struct AdNetwork {
    const char* name;
    const char* sizeCode;
    qe::AdsPosition position;
    const char* showLog;
};

// A network has to be known in two places: a row here and a branch in fieldFor(). If it needs
// account identifiers, identifiersOf() must list them as well.
constexpr AdNetwork kNetworks[] = {
    {"AdsAdmob", "0", qe::AdsPosition::Bottom, "----show admob----"},
    {"AdsiAd", "0", qe::AdsPosition::Center, "---show iad----"},
    {"AdsBunion", "20", qe::AdsPosition::Bottom, "----show baidu union----"},
    {"AdsGDT", "20", qe::AdsPosition::Bottom, "----show gdt----"},
};

// The pointer refers to the constant table, so it stays valid for the whole run. Null means the
// name is not in the table.
const AdNetwork* networkNamed(const std::string& name) {
    for (const auto& network : kNetworks) {
        if (name == network.name)
            return &network;
    }
    return nullptr;
}

// One account identifier of a network: its setting, the key the plug-in expects and the
// form the network gives it.
struct Identifier {
    KvBuildSetting setting;
    const char* infoKey;
    std::size_t length;
    bool digitsOnly;  // else lower-case letters and digits
    const char* form;
};

// The length must match exactly. Digits pass in both forms, letters only when digitsOnly is false:
// with length 8, "ab12cd34" passes and "AB12cd34" does not.
bool hasForm(const std::string& text, const Identifier& id) {
    if (text.size() != id.length)
        return false;
    return std::all_of(text.begin(), text.end(), [&](char c) {
        return (c >= '0' && c <= '9') || (!id.digitsOnly && c >= 'a' && c <= 'z');
    });
}

// An empty list means that no identifiers are needed. AdsiAd takes this way, so it is not switched
// off for a missing setting.
std::vector<Identifier> identifiersOf(const std::string& network) {
    if (network == "AdsAdmob")
        return {{KvBuildSetting::AdmobId, "AdmobID", 15, false, "15 lower-case letters and digits"}};
    if (network == "AdsBunion")
        return {{KvBuildSetting::BunionId, "PublisherID", 8, false, "8 lower-case letters and digits"}};
    if (network == "AdsGDT")
        return {{KvBuildSetting::GdtAppId, "AppID", 10, true, "10 decimal digits"},
                {KvBuildSetting::GdtBannerId, "BannerPosID", 16, true, "16 decimal digits"}};
    return {};
}

// The developer information of `network` from the settings, or none (with one log line
// that names the setting, never its value) when an identifier is missing or malformed.
std::optional<qe::PluginInfo> developerInfo(const std::string& network) {
    // An empty result is different from none: empty means there is nothing to configure, none
    // means the network stays off. The first bad identifier ends the loop, so a half-filled result
    // is not returned.
    qe::PluginInfo info;
    for (const Identifier& id : identifiersOf(network)) {
        const std::string& text = KvBuildSettings::shared().value(id.setting);
        const char* name = KvBuildSettings::name(id.setting);
        if (text.empty()) {
            qe::log("ads: %s is off: %s is not set", network.c_str(), name);
            return std::nullopt;
        }
        if (!hasForm(text, id)) {
            qe::log("ads: %s is off: %s is not %s", network.c_str(), name, id.form);
            return std::nullopt;
        }
        info[id.infoKey] = text;
    }
    return info;
}

// Plug-in names in order, blanks around each and empty entries dropped.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further comma, find() gives npos and min() turns it into the end of the text.
        // The start then moves past the end and the loop stops.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        const auto first = item.find_first_not_of(" \t");
        // " AdsGDT , ,AdsiAd" gives "AdsGDT" and "AdsiAd"; the blank entry has no first character
        // and is dropped.
        if (first != std::string::npos)
            out.push_back(item.substr(first, item.find_last_not_of(" \t") - first + 1));
        start = comma + 1;
    }
    return out;
}

}  // namespace

KvAdManager* KvAdManager::sharedManager() {
    // init() runs inside the static's initializer, so callers get a manager that is already set
    // up. For that reason init() must not call sharedManager().
    static KvAdManager* instance = [] {
        auto* manager = new KvAdManager();
        manager->init();
        return manager;
    }();
    return instance;
}

KvAdManager::~KvAdManager() {
    unloadAll();
}

void KvAdManager::unloadAll() {
    // Goes through the whole configured list, including names that init() skipped.
    for (const auto& name : adPlatforms)
        qe::PluginRegistry::shared().unload(name);
}

// Returns the address of the slot, not the plug-in, so that init() can fill it and
// switchToCurrentADPlatform() can read it. A null result means an unknown name; a null slot means
// a known network that is not loaded.
qe::AdsPlugin** KvAdManager::fieldFor(const std::string& name) {
    if (name == "AdsAdmob")
        return &admobAds;
    if (name == "AdsiAd")
        return &iAdAds;
    if (name == "AdsBunion")
        return &bunionAds;
    if (name == "AdsGDT")
        return &gdtAds;
    return nullptr;
}

bool KvAdManager::init() {
    // Must run before adPlatforms is replaced, because it walks the old list. The slots are
    // cleared next, since they would still point at unloaded plug-ins.
    unloadAll();
    admobAds = gdtAds = bunionAds = iAdAds = showingAds = nullptr;

    qe::log("------ KvAdManager INIT ------");
    m_is_ad_on = true;
    adPlatforms = splitList(KvBuildSettings::shared().value(KvBuildSetting::AdNetworks));
    currentPlatform = qe::Settings::shared().getInt(kNumberKey);
    platformCount = static_cast<int>(adPlatforms.size());
    qe::log("---AD PLATFORM NUM:%d-----", platformCount);
    if (platformCount == 0)
        qe::log("ads: no ad network is configured (%s); no banner is shown",
                KvBuildSettings::name(KvBuildSetting::AdNetworks));
    // An index stored before the list was shortened (or damaged) names no network: start
    // the rotation over instead of never showing a banner again.
    if (currentPlatform < 0 || currentPlatform >= std::max(platformCount, 1)) {
        qe::log("ads: the stored rotation index %d names no network; starting from the first",
                currentPlatform);
        currentPlatform = 0;
    }

    for (const auto& name : adPlatforms) {
        qe::AdsPlugin** field = fieldFor(name);
        // A skipped name stays in adPlatforms and counts in platformCount, so the stored index
        // keeps matching the position in the setting.
        if (!field) {
            qe::log("ads: \"%s\" is no ad network this game knows; skipped", name.c_str());
            continue;
        }
        const auto info = developerInfo(name);
        if (!info)
            continue;
        *field = dynamic_cast<qe::AdsPlugin*>(qe::PluginRegistry::shared().load(name));
        // The slot is null when nothing was loaded or when the plug-in is not an AdsPlugin.
        if (!*field)
            continue;
        if (!info->empty())
            (*field)->configureDeveloperInfo(*info);
        if (name == "AdsAdmob")
            (*field)->setDebugMode(true);
        // Logs a fixed text in place of the identifier, which must not reach the log.
        if (name == "AdsBunion")
            qe::log("BUNION_ID:%s", "(set, not shown)");
    }
    return true;
}

void KvAdManager::setShowAd(bool isShow) {
    qe::log("before m_is_ad_on:%d", m_is_ad_on ? 1 : 0);
    qe::log("before is_show:%d", isShow ? 1 : 0);
    m_is_ad_on = isShow;
    qe::log("after m_is_ad_on:%d", isShow ? 1 : 0);
    qe::log("after is_show:%d", isShow ? 1 : 0);
}

void KvAdManager::startShowAds() {
    if (!m_is_ad_on) {
        qe::log("---AD MANAGER: not show ads---");
        return;
    }
    qe::log("---AD MANAGER: start show ads ----");
    refresh_ad_platform(1.0f);
}

void KvAdManager::stopShowAds() {
    if (!m_is_ad_on)
        return;
    if (showingAds)
        showingAds->hideAds({{qe::AdsPlugin::kAdTypeKey, kBannerType}});
    // No refresh tick is ever scheduled: the rotation advances once per shown page.
}

void KvAdManager::refresh_ad_platform(float) {
    // Hiding comes first: with a single network the old and the new banner belong to the same
    // plug-in, and a later hide would remove the new one.
    if (showingAds)
        showingAds->hideAds({{qe::AdsPlugin::kAdTypeKey, kBannerType}});
    switchToCurrentADPlatform();
    ++currentPlatform;
    // With three networks, index 2 shows the third, becomes 3 and wraps to 0. With none, the index
    // returns to 0 as well.
    if (currentPlatform >= platformCount)
        currentPlatform = 0;
    // What is stored is the next turn, so a new run goes on after the network whose turn came
    // last.
    qe::Settings::shared().setInt(kNumberKey, currentPlatform);
    qe::Settings::shared().flush();
}

void KvAdManager::switchToCurrentADPlatform() {
    if (currentPlatform < 0 || currentPlatform >= platformCount)
        return;
    const std::string& name = adPlatforms[static_cast<std::size_t>(currentPlatform)];
    const AdNetwork* network = networkNamed(name);
    qe::AdsPlugin** field = fieldFor(name);
    if (!network || !field || !*field)
        return;
    qe::log("%s", network->showLog);
    (*field)->showAds(
        {{qe::AdsPlugin::kAdTypeKey, kBannerType}, {qe::AdsPlugin::kSizeKey, network->sizeCode}},
        network->position);
    // Set only when a banner was requested, so after an empty turn it still names the earlier
    // plug-in.
    showingAds = *field;
}
