// Settings of the build that must not be committed: account identifiers, app keys, store
// links and the file key. Every one is empty unless the person running the game sets it, in
// the settings file or in the environment (which wins); a feature whose setting is empty
// switches itself off with one log line.
//
// The settings file is a JSON object of setting names to texts, for example
//   { "QUORBLE_AD_NETWORKS": "AdsGDT", "QUORBLE_GDT_APP_ID": "1234567890" }
// in "quorble/settings.json" under the user's configuration directory ($XDG_CONFIG_HOME, else
// ~/.config). Values are read once, on first use; never log a value marked secret.
#pragma once

#include <cstddef>
#include <string>

enum class KvBuildSetting {
    FileKey,           // QUORBLE_FILE_KEY: key text of the file encryption (secret)
    StoreLink,         // QUORBLE_STORE_LINK: the http(s) link the desktop rate button opens
    StoreId,           // QUORBLE_STORE_ID: the app's identifier in the app market
    MenuShareLink,     // QUORBLE_MENU_SHARE_LINK: the link the menu's share text ends with
    ResultShareLink,   // QUORBLE_RESULT_SHARE_LINK: the link the result pages' share texts end with
    AdNetworks,        // QUORBLE_AD_NETWORKS: ad plug-in names to rotate through, comma-separated
    AdmobId,           // QUORBLE_ADMOB_ID: "AdmobID" of "AdsAdmob" (secret)
    BunionId,          // QUORBLE_BUNION_ID: "PublisherID" of "AdsBunion" (secret)
    GdtAppId,          // QUORBLE_GDT_APP_ID: "AppID" of "AdsGDT" (secret)
    GdtBannerId,       // QUORBLE_GDT_BANNER_ID: "BannerPosID" of "AdsGDT" (secret)
    AnalyticsKey,      // QUORBLE_ANALYTICS_KEY: the analytics app key (secret)
    AdSettingUrl,      // QUORBLE_AD_SETTING_URL: base URL of the ad-setting server, no trailing slash
    WeiboAppKey,       // QUORBLE_WEIBO_APP_KEY: "WeiboAppKey" of "SocialWeibo" (secret)
    WeiboAppSecret,    // QUORBLE_WEIBO_APP_SECRET: "WeiboAppSecret" of "SocialWeibo" (secret)
    WeiboRedirectUrl,  // QUORBLE_WEIBO_REDIRECT_URL: "WeiboRedirectUrl" of "SocialWeibo"
};

class KvBuildSettings {
public:
    // The process's settings, read from defaultFile() and the environment on first use.
    static KvBuildSettings& shared();

    // The largest settings file read, and the deepest nesting parsed.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;
    static constexpr int kMaxDepth = 1000;

    // Forgets every value and reads `file` (none when empty or absent), then the
    // environment. Only a regular file of at most kMaxFileBytes is read (never a FIFO or a
    // device). A file that is not JSON (the log line names the parser's line and column),
    // nests deeper than kMaxDepth or is not an object is not used; an unknown name or a
    // value that is not a text is skipped. Each gives one log line that names it, never a
    // value.
    void load(const std::string& file);
    // The value in force; empty when not set.
    const std::string& value(KvBuildSetting setting) const;
    bool has(KvBuildSetting setting) const { return !value(setting).empty(); }
    // Replaces one value in memory (tests, a host with its own configuration).
    void set(KvBuildSetting setting, std::string value);
    // Empties every value in memory (tests start from a build with nothing set).
    void clear();

    // The environment and file name of a setting ("QUORBLE_STORE_ID").
    static const char* name(KvBuildSetting setting);
    // Whether the value may never be logged or shown.
    static bool isSecret(KvBuildSetting setting);
    // "quorble/settings.json" in the user's configuration directory; empty when the
    // environment names none.
    static std::string defaultFile();

private:
    KvBuildSettings() = default;
    static constexpr int kCount = static_cast<int>(KvBuildSetting::WeiboRedirectUrl) + 1;
    std::string values_[kCount];
};
