/*
 * Fills a table of setting texts from a JSON file and then from the environment, and answers
 * lookups from that table. A load runs in stages: the file is read whole, parsed, its members are
 * matched to rows by name, and the environment is laid over the result. A stage that fails yields
 * no value and the later file stages are passed over, but the environment is still read. kRows and
 * values_ share one index, the number of the enumerator, so names, secrecy flags and values line
 * up only while the table keeps the enum's order.
 */
#include "host/KvBuildSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>

#include "base/JsonDocument.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace {

struct SettingRow {
    KvBuildSetting setting;
    const char* name;
    bool secret;
};

// A new setting needs its row at the enumerator's own position. One added at the end of the enum
// also moves kCount in the header, which is counted from the last enumerator.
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

// Evaluated by the compiler: a row out of place stops the build instead of giving one setting the
// name or secrecy of another. It checks the rows that are there, not that each enumerator has one.
constexpr bool rowsFollowTheEnum() {
    for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i) {
        if (static_cast<int>(kRows[i].setting) != i)
            return false;
    }
    return true;
}
static_assert(rowsFollowTheEnum(), "kRows is indexed by KvBuildSetting");

// Compares the whole name, case included. Null tells load() that the key is no setting.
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

// The text of `file` when it is a regular file of at most kMaxFileBytes; otherwise none, with
// one log line (none for a file that does not exist). A FIFO or a device is never read from,
// so the launch neither blocks nor reads without end.
std::optional<std::string> readSettingsFile(const std::string& file) {
    // O_NONBLOCK lets the open of a FIFO without a writer return at once; O_CLOEXEC keeps the
    // descriptor from programs started later; O_NOCTTY keeps a terminal device from becoming the
    // controlling one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // ENOENT is the ordinary case of a player without a settings file, so it passes silently.
        if (errno != ENOENT)
            qe::log("settings: %s cannot be opened (%s); not used", file.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    std::optional<std::string> text;
    struct stat facts {};
    // The check is made on the open descriptor, not the path, so it describes the very file that
    // is read below.
    if (::fstat(fd, &facts) != 0) {
        qe::log("settings: %s cannot be read (%s); not used", file.c_str(), std::strerror(errno));
    } else if (!S_ISREG(facts.st_mode)) {
        qe::log("settings: %s is not a regular file; not used", file.c_str());
    } else {
        // One byte more than allowed tells a file that grew past the limit since fstat().
        std::string bytes(KvBuildSettings::kMaxFileBytes + 1, '\0');
        std::size_t got = 0;
        bool failed = false;
        // A read may return fewer bytes than asked for, so the loop goes on until end of file or a
        // full buffer. EINTR means a signal came before any byte was read, and the read is tried
        // again.
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                qe::log("settings: %s cannot be read (%s); not used", file.c_str(), std::strerror(errno));
                failed = true;
                break;
            }
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        // The limit is 1048576 bytes and the buffer holds 1048577. A file of exactly the limit
        // ends with got at 1048576 and is accepted; one byte more fills the buffer and is refused.
        if (!failed && got > KvBuildSettings::kMaxFileBytes) {
            qe::log("settings: %s is larger than %zu bytes; not used", file.c_str(),
                    KvBuildSettings::kMaxFileBytes);
        } else if (!failed) {
            // Cuts off the zero bytes that the file did not fill, which would otherwise reach the
            // parser as text.
            bytes.resize(got);
            text = std::move(bytes);
        }
    }
    ::close(fd);
    return text;
}

// Parses `text` as JSON; none, with one log line naming the line and column where reading
// stopped, when it is not JSON or nests deeper than kMaxDepth.
std::optional<qe::JsonValue> parseSettings(const std::string& file, const std::string& text) {
    qe::JsonError error;
    std::optional<qe::JsonValue> root = qe::readJson(text, KvBuildSettings::kMaxDepth, error);
    if (root)
        return root;
    // For text nested too deeply the message gives the depth limit in place of a line and column.
    if (error.tooDeep) {
        qe::log(
            "settings: %s is not a JSON object of setting names to texts; not used (%s; at most %d levels "
            "of nesting are read)",
            file.c_str(), error.what.c_str(), KvBuildSettings::kMaxDepth);
    } else {
        qe::log(
            "settings: %s is not a JSON object of setting names to texts; not used (line %d, column %d: %s)",
            file.c_str(), error.line, error.column, error.what.c_str());
    }
    return std::nullopt;
}

}  // namespace

KvBuildSettings& KvBuildSettings::shared() {
    // The instance is created once, even if several threads ask first, and is never deleted, so
    // references to it stay valid until the process ends.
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
    // Clearing first means that a missing or refused file leaves no value from an earlier load.
    clear();
    const std::optional<std::string> text = file.empty() ? std::nullopt : readSettingsFile(file);
    const std::optional<qe::JsonValue> parsed = text ? parseSettings(file, *text) : std::nullopt;
    if (parsed) {
        const qe::JsonValue& root = *parsed;
        if (!root.isObject()) {
            qe::log("settings: %s is not a JSON object of setting names to texts; not used", file.c_str());
        } else {
            // Each name once, in name order; a name given twice keeps its last value.
            std::map<std::string, const qe::JsonValue*> members;
            for (const auto& [key, member] : root.members())
                members[key] = &member;
            // The map points into `parsed`, which outlives it, so no member is copied.
            for (const auto& [key, member] : members) {
                const SettingRow* row = rowNamed(key);
                if (!row) {
                    qe::log("settings: %s names no setting \"%s\"; skipped", file.c_str(), key.c_str());
                } else if (!member->isString()) {
                    qe::log("settings: %s in %s is not a text; skipped", key.c_str(), file.c_str());
                } else {
                    values_[indexOf(row->setting)] = member->text();
                }
            }
        }
    }
    // Runs whether or not a file was used, and after it, so that the environment wins. An empty
    // variable counts as unset: with "7" in the file, an empty variable leaves "7", while "9"
    // replaces it.
    for (const auto& row : kRows) {
        if (const char* env = std::getenv(row.name); env && *env)
            values_[indexOf(row.setting)] = env;
    }
}

const std::string& KvBuildSettings::value(KvBuildSetting setting) const {
    // The reference is to the stored text, so a later set(), clear() or load() changes what it
    // shows.
    return values_[indexOf(setting)];
}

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
    // An empty base must stay empty: with the suffix added it would name a file under the root
    // directory. load() takes the empty path as no file.
    const std::string base = qe::FileUtils::xdgBaseDir("XDG_CONFIG_HOME", "/.config");
    return base.empty() ? std::string() : base + "/quorble/settings.json";
}
