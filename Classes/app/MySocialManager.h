// The social network share: loads the "SocialWeibo" plug-in through the plug-in bridge,
// hands it the app's developer information and forwards shares to it. Outcomes come back
// to a MyShareResult, which shows them in a message box.
//
// The developer information (app key, app secret, redirect link) are build settings
// (KvBuildSettings: QUORBLE_WEIBO_APP_KEY, QUORBLE_WEIBO_APP_SECRET,
// QUORBLE_WEIBO_REDIRECT_URL); without them the plug-in is still loaded but warns through a
// message box. Main thread only.
#pragma once

#include <cstdint>

#include "plugin/Plugin.h"

namespace qe {
class SocialPlugin;
}
class MyShareResult;

// The service a share goes to; only WeiboShare has a plug-in behind it.
enum MyShareMode : int32_t {
    NoneShare = 0,
    WeChatShare = 1,
    WeiboShare = 2,
};

class MySocialManager {
public:
    // The instance, made on first use with nothing loaded.
    static MySocialManager* sharedSocialManager();
    // Destroys the instance if there is one (unloading the plug-in), then ends the
    // plug-in bridge, which releases every plug-in it holds.
    static void purgeManager();

    virtual ~MySocialManager();
    MySocialManager(const MySocialManager&) = delete;
    MySocialManager& operator=(const MySocialManager&) = delete;

    // Loads and configures the plug-in; a second call configures it again and keeps the
    // same listener.
    void loadSocialPlugin();
    // Unloads the plug-in if one is loaded.
    void unloadSocialPlugin();
    // Passes `shareInfo` (keys the plug-in reads) to the plug-in when `mode` is WeiboShare
    // and the plug-in is loaded; otherwise does nothing. The outcome arrives at the listener.
    void shareByMode(qe::PluginInfo shareInfo, MyShareMode mode);

    // The loaded plug-in, or null.
    qe::SocialPlugin* plugin() const { return socialPlugin; }
    // The listener, null until the first load.
    MyShareResult* listener() const { return shareListener; }

private:
    MySocialManager() = default;

    static MySocialManager* s_pManager;
    qe::SocialPlugin* socialPlugin = nullptr;
    MyShareResult* shareListener = nullptr;
};
