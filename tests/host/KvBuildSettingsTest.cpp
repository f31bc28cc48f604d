#include "host/KvBuildSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "base/Log.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class KvBuildSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quorble-settings-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        qe::setLogSink(log_);
    }
    void TearDown() override {
        qe::setLogSink(nullptr);
        KvBuildSettings::shared().clear();
        fs::remove_all(dir_);
    }
    std::string write(const std::string& text) {
        const std::string path = (dir_ / "settings.json").string();
        std::ofstream(path) << text;
        return path;
    }
    const std::string& value(KvBuildSetting s) { return KvBuildSettings::shared().value(s); }

    fs::path dir_;
    std::shared_ptr<qe::MemoryLogSink> log_ = std::make_shared<qe::MemoryLogSink>();
};

TEST_F(KvBuildSettingsTest, FileValuesAndTheEnvironmentWhichWins) {
    ScopedEnv store("QUORBLE_STORE_ID", "from-env");
    ScopedEnv empty("QUORBLE_MENU_SHARE_LINK", "");  // set but empty: the file's value stays
    ScopedEnv none("QUORBLE_AD_NETWORKS", nullptr);
    KvBuildSettings::shared().load(write(R"({"QUORBLE_STORE_ID": "from-file",
        "QUORBLE_MENU_SHARE_LINK": "https://example.org/m", "QUORBLE_AD_NETWORKS": "AdsGDT,AdsiAd"})"));
    EXPECT_EQ(value(KvBuildSetting::StoreId), "from-env");
    EXPECT_EQ(value(KvBuildSetting::MenuShareLink), "https://example.org/m");
    EXPECT_EQ(value(KvBuildSetting::AdNetworks), "AdsGDT,AdsiAd");
    EXPECT_FALSE(KvBuildSettings::shared().has(KvBuildSetting::AnalyticsKey));
    EXPECT_TRUE(log_->lines().empty());
}

TEST_F(KvBuildSettingsTest, BadEntriesAreSkippedWithALineThatNeverShowsAValue) {
    ScopedEnv key("QUORBLE_ANALYTICS_KEY", nullptr);
    KvBuildSettings::shared().load(write(R"({"QUORBLE_ANALYTICS_KEY": "s3cr3t-value",
        "QUORBLE_GDT_APP_ID": 1234567890, "QUORBLE_NOTHING": "s3cr3t-other"})"));
    EXPECT_EQ(value(KvBuildSetting::AnalyticsKey), "s3cr3t-value");
    EXPECT_TRUE(value(KvBuildSetting::GdtAppId).empty());  // a number, not a text
    EXPECT_TRUE(log_->contains("QUORBLE_GDT_APP_ID in"));
    EXPECT_TRUE(log_->contains("names no setting \"QUORBLE_NOTHING\""));
    for (const auto& line : log_->lines())
        EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
}

TEST_F(KvBuildSettingsTest, AFileThatIsNoObjectIsNotUsedAndAMissingOneSaysNothing) {
    ScopedEnv store("QUORBLE_STORE_ID", nullptr);
    for (const char* text : {"[\"QUORBLE_STORE_ID\"]", "{\"QUORBLE_STORE_ID\": \"x\"", "not json"}) {
        SCOPED_TRACE(text);
        log_->clear();
        KvBuildSettings::shared().set(KvBuildSetting::StoreId, "earlier");
        KvBuildSettings::shared().load(write(text));
        EXPECT_TRUE(value(KvBuildSetting::StoreId).empty());  // a load starts over
        EXPECT_TRUE(log_->contains("is not a JSON object of setting names to texts; not used"));
    }
    log_->clear();
    KvBuildSettings::shared().load((dir_ / "absent.json").string());
    EXPECT_TRUE(log_->lines().empty());
}

TEST_F(KvBuildSettingsTest, TheFileLivesInTheUsersConfigurationDirectory) {
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/somewhere/config");
        EXPECT_EQ(KvBuildSettings::defaultFile(), "/somewhere/config/quorble/settings.json");
    }
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(KvBuildSettings::defaultFile(), "/home/player/.config/quorble/settings.json");
    ScopedEnv noHome("HOME", nullptr);
    EXPECT_TRUE(KvBuildSettings::defaultFile().empty());
}

}  // namespace
