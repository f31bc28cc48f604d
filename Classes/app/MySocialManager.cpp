/*
 * Keeps one social plug-in and one result listener behind a lazily made singleton. Loading makes
 * the listener, fetches the plug-in from the registry and gives it the settings and the listener;
 * a share then goes straight to the plug-in. Both pointers may be null, so unloading and sharing
 * check the plug-in first.
 */
#include "app/MySocialManager.h"

#include <cstdio>
#include <string>

#include "app/MyShareResult.h"
#include "host/KvBuildSettings.h"
#include "platform/MessageBox.h"
#include "plugin/PluginRegistry.h"
#include "plugin/SocialPlugin.h"

namespace {

constexpr const char* kPluginName = "SocialWeibo";

// The developer information the network issued for the app; a setting left empty is left
// out, so an unconfigured build hands over an empty map.
qe::PluginInfo developerInfo() {
    const auto& settings = KvBuildSettings::shared();
    qe::PluginInfo info;
    const struct {
        const char* key;
        std::string value;
    } entries[] = {
        {"WeiboAppKey", settings.value(KvBuildSetting::WeiboAppKey)},
        {"WeiboAppSecret", settings.value(KvBuildSetting::WeiboAppSecret)},
        {"WeiboRedirectUrl", settings.value(KvBuildSetting::WeiboRedirectUrl)},
    };
    // With only the app key set, the map holds that one entry, and loadSocialPlugin() shows no
    // warning because it tests for an empty map.
    for (const auto& entry : entries) {
        if (!entry.value.empty())
            info[entry.key] = entry.value;
    }
    return info;
}

}  // namespace

MySocialManager* MySocialManager::s_pManager = nullptr;

MySocialManager* MySocialManager::sharedSocialManager() {
    if (!s_pManager)
        s_pManager = new MySocialManager();
    return s_pManager;
}

void MySocialManager::purgeManager() {
    // The destructor unloads through the registry, so the instance has to go before the registry
    // is ended.
    delete s_pManager;
    s_pManager = nullptr;
    qe::PluginRegistry::shared().end();
}

MySocialManager::~MySocialManager() {
    // The plug-in was given the listener as a raw pointer; it is unloaded before the listener is
    // deleted.
    unloadSocialPlugin();
    delete shareListener;
}

void MySocialManager::loadSocialPlugin() {
    if (!shareListener)
        shareListener = new MyShareResult();
    // The cast gives null both when nothing was loaded and when the plug-in is of another kind.
    socialPlugin = dynamic_cast<qe::SocialPlugin*>(qe::PluginRegistry::shared().load(kPluginName));
    if (!socialPlugin)
        return;
    const qe::PluginInfo info = developerInfo();
    if (info.empty()) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "Developer info is empty. PLZ fill your weibo info in %s(nearby line %d)",
                      "Classes/MySocialManager", 118);
        qe::showMessageBox(text, "Weibo Warning");
    }
    socialPlugin->setDebugMode(true);
    socialPlugin->configureDeveloperInfo(info);
    socialPlugin->setResultListener(shareListener);
}

void MySocialManager::unloadSocialPlugin() {
    if (!socialPlugin)
        return;
    qe::PluginRegistry::shared().unload(kPluginName);
    socialPlugin = nullptr;
}

void MySocialManager::shareByMode(qe::PluginInfo shareInfo, MyShareMode mode) {
    if (mode != WeiboShare || !socialPlugin)
        return;
    socialPlugin->share(shareInfo);
}
