/*
 * Holds the build's settings as texts, one per KvBuildSetting value. The first call of shared()
 * loads them: all values are cleared, the JSON file fills in what it names, and environment
 * variables then replace single values. The table of rows ties each enum value to its name and its
 * secret mark, and lookups by setting use the enum value as the index. A setting found in neither
 * source stays empty, which callers treat as not configured.
 */
#include "app/KvBuildSettings.h"

#include <json/json.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace {

// The name serves both as the member name in the JSON file and as the environment variable.
struct SettingRow {
    KvBuildSetting setting;
    const char* name;
    bool secret;
};

constexpr SettingRow kRows[] = {
    {KvBuildSetting::FileKey, "QUORBLE_FILE_KEY", true},
    {KvBuildSetting::StoreLink, "QUORBLE_STORE_LINK", false},
    {KvBuildSetting::StoreId, "QUORBLE_STORE_ID", false},
    {KvBuildSetting::MenuShareLink, "QUORBLE_MENU_SHARE_LINK", false},
    {KvBuildSetting::ResultShareLink, "QUORBLE_RESULT_SHARE_LINK", false},
    {KvBuildSetting::AdNetworks, "QUORBLE_AD_NETWORKS", false},
    {KvBuildSetting::AdmobId, "QUORBLE_ADMOB_ID", true},
    {KvBuildSetting::BunionId, "QUORBLE_BUNION_ID", true},
    {KvBuildSetting::GdtAppId, "QUORBLE_GDT_APP_ID", true},
    {KvBuildSetting::GdtBannerId, "QUORBLE_GDT_BANNER_ID", true},
    {KvBuildSetting::AnalyticsKey, "QUORBLE_ANALYTICS_KEY", true},
    {KvBuildSetting::AdSettingUrl, "QUORBLE_AD_SETTING_URL", false},
    {KvBuildSetting::WeiboAppKey, "QUORBLE_WEIBO_APP_KEY", true},
    {KvBuildSetting::WeiboAppSecret, "QUORBLE_WEIBO_APP_SECRET", true},
    {KvBuildSetting::WeiboRedirectUrl, "QUORBLE_WEIBO_REDIRECT_URL", false},
};

// Row i must hold the enum value i, because name() and isSecret() index the table directly. A new
// setting needs its row at the same position as in the enum; a row out of order stops the build.
constexpr bool rowsFollowTheEnum() {
    for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i) {
        if (static_cast<int>(kRows[i].setting) != i)
            return false;
    }
    return true;
}
static_assert(rowsFollowTheEnum(), "kRows is indexed by KvBuildSetting");

const SettingRow* rowNamed(const std::string& name) {
    for (const auto& row : kRows) {
        if (name == row.name)
            return &row;
    }
    return nullptr;
}

int indexOf(KvBuildSetting setting) {
    return static_cast<int>(setting);
}

}  // namespace

KvBuildSettings& KvBuildSettings::shared() {
    static KvBuildSettings* instance = [] {
        auto* settings = new KvBuildSettings();
        settings->load(defaultFile());
        return settings;
    }();
    return *instance;
}

void KvBuildSettings::clear() {
    for (auto& v : values_)
        v.clear();
}

void KvBuildSettings::load(const std::string& file) {
    // Clearing first means that a second load keeps nothing from the earlier file or from set().
    clear();
    std::ifstream in(file, std::ios::binary);
    // A missing file is no error and leaves no log line; the environment is still read.
    if (!file.empty() && in) {
        Json::CharReaderBuilder builder;
        Json::Value root;
        std::string errors;
        // The object test has to come before getMemberNames(), which does not accept an array or a
        // bare value.
        if (!Json::parseFromStream(builder, in, &root, &errors) || !root.isObject()) {
            qe::log("settings: %s is not a JSON object of setting names to texts; not used", file.c_str());
        } else {
            for (const auto& key : root.getMemberNames()) {
                const SettingRow* row = rowNamed(key);
                if (!row) {
                    qe::log("settings: %s names no setting \"%s\"; skipped", file.c_str(), key.c_str());
                } else if (!root[key].isString()) {
                    // Only quoted texts count, so a key of digits written as a JSON number is
                    // skipped. The log names the setting but not its value.
                    qe::log("settings: %s in %s is not a text; skipped", key.c_str(), file.c_str());
                } else {
                    values_[indexOf(row->setting)] = root[key].asString();
                }
            }
        }
    }
    for (const auto& row : kRows) {
        // Runs after the file, so the environment wins. An empty variable counts as unset and
        // cannot blank a value from the file.
        if (const char* env = std::getenv(row.name); env && *env)
            values_[indexOf(row.setting)] = env;
    }
}

// Returns a reference to the stored text, so a later set() or load() changes what the caller sees.
const std::string& KvBuildSettings::value(KvBuildSetting setting) const {
    return values_[indexOf(setting)];
}

// Changes the value in memory only, and its form is not checked here.
void KvBuildSettings::set(KvBuildSetting setting, std::string value) {
    values_[indexOf(setting)] = std::move(value);
}

const char* KvBuildSettings::name(KvBuildSetting setting) {
    return kRows[indexOf(setting)].name;
}

bool KvBuildSettings::isSecret(KvBuildSetting setting) {
    return kRows[indexOf(setting)].secret;
}

std::string KvBuildSettings::defaultFile() {
    const std::string base = qe::FileUtils::xdgBaseDir("XDG_CONFIG_HOME", "/.config");
    // An empty base gives an empty path, which load() takes as "no file".
    return base.empty() ? std::string() : base + "/quorble/settings.json";
}
