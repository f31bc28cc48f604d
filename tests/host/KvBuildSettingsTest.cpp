/*
 * Checks how build settings are loaded from a JSON file and the environment, and where that file
 * is looked for. The tests write a file into a scratch directory, load it into the one shared
 * KvBuildSettings, and then read back both the values and the log lines. Since settings, log sink
 * and environment belong to the process, the fixture resets the first two after each test and
 * ScopedEnv objects hold the variables a test depends on.
 */
#include "host/KvBuildSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "testing/Deadline.h"
#include "testing/ScopedEnv.h"
#include "testing/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

using qe::ScopedEnv;

class KvBuildSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { qe::setLogSink(log_); }
    void TearDown() override {
        qe::setLogSink(nullptr);
        KvBuildSettings::shared().clear();
    }
    std::string write(const std::string& text) {
        // Each call overwrites the same file. The temporary stream closes at the end of its
        // statement, so the text is on disk before the path is returned.
        const std::string path = (dir_ / "settings.json").string();
        std::ofstream(path) << text;
        return path;
    }
    const std::string& value(KvBuildSetting s) { return KvBuildSettings::shared().value(s); }

    qe::ScratchDir scratch_{"build-settings"};
    // Initialised from scratch_, so it must stay declared after it.
    const fs::path dir_ = scratch_.path();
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
    // The marker text s3cr3t sits in an accepted entry and in one with an unknown name, so the
    // loop below catches a log line that quotes either value.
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
    // An array, an object that is never closed, and plain text: valid JSON of the wrong kind is
    // refused with the same line as broken JSON.
    for (const char* text : {"[\"QUORBLE_STORE_ID\"]", "{\"QUORBLE_STORE_ID\": \"x\"", "not json"}) {
        SCOPED_TRACE(text);
        log_->clear();
        // Without an earlier value, the empty result below would not show that load() cleared
        // anything.
        KvBuildSettings::shared().set(KvBuildSetting::StoreId, "earlier");
        KvBuildSettings::shared().load(write(text));
        EXPECT_TRUE(value(KvBuildSetting::StoreId).empty());  // a load starts over
        EXPECT_TRUE(log_->contains("is not a JSON object of setting names to texts; not used"));
    }
    log_->clear();
    KvBuildSettings::shared().load((dir_ / "absent.json").string());
    EXPECT_TRUE(log_->lines().empty());
}

// What a settings file may be that the game must survive: each case gives the defaults and
// one log line, at once.
TEST_F(KvBuildSettingsTest, OddFilesGiveTheDefaultsAndOneLineWithoutHangingOrAborting) {
    ScopedEnv store("QUORBLE_STORE_ID", nullptr);
    const fs::path file = dir_ / "odd.json";
    struct Case {
        std::string name;
        std::function<void()> make;
        std::string line;
    };
    // 1200 nested arrays inside the file's object, well past the 1000 levels that are read.
    const std::string deep = std::string(1200, '[') + std::string(1200, ']');
    const std::vector<Case> cases = {
        {"nested 1200 levels", [&] { std::ofstream(file) << "{\"QUORBLE_STORE_ID\": " + deep + "}"; },
         "at most 1000 levels of nesting are read"},
        {"a parser error", [&] { std::ofstream(file) << "{\n  \"QUORBLE_STORE_ID\": \"x\",\n  oops\n}"; },
         "(line 3, column 3: "},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "is not a regular file"},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, "is not a regular file"},
        {"a directory", [&] { fs::create_directory(file); }, "is not a regular file"},
        {"over 1 MiB",
         [&] {
             // The padding alone is as long as the limit, so the 25 other characters take the file
             // over it. The text is still valid JSON, which leaves size as the reason to refuse
             // it.
             std::ofstream(file) << "{\"QUORBLE_STORE_ID\": \"x\""
                                 << std::string(KvBuildSettings::kMaxFileBytes, ' ') << "}";
         },
         "is larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the link itself, not /dev/zero. mkfifo and create_symlink fail on a path that
        // exists, so the last case's entry has to go first.
        fs::remove_all(file);
        c.make();
        log_->clear();
        KvBuildSettings::shared().set(KvBuildSetting::StoreId, "earlier");
        // Opening a FIFO for reading can block until a writer comes, and /dev/zero never ends; the
        // deadline turns such a hang into a failure.
        qe::finishWithin(20, "loading " + c.name, [&] { KvBuildSettings::shared().load(file.string()); });
        EXPECT_TRUE(value(KvBuildSetting::StoreId).empty());
        // Stops the test here if there is no line, as the next check reads the first one.
        ASSERT_EQ(log_->lines().size(), 1u);
        EXPECT_NE(log_->lines()[0].find(c.line), std::string::npos) << log_->lines()[0];
    }
    // Just at the limit the file is read.
    fs::remove_all(file);
    std::string text = "{\"QUORBLE_STORE_ID\": \"x\"}";
    // Spaces go in after the opening brace: 25 bytes of text and 1048576 - 25 spaces make exactly
    // 1048576 bytes.
    text.insert(1, std::string(KvBuildSettings::kMaxFileBytes - text.size(), ' '));
    std::ofstream(file) << text;
    KvBuildSettings::shared().load(file.string());
    EXPECT_EQ(value(KvBuildSetting::StoreId), "x");
}

TEST_F(KvBuildSettingsTest, TheFileLivesInTheUsersConfigurationDirectory) {
    {
        // The inner scope ends this override before the same variable is changed again below.
        ScopedEnv xdg("XDG_CONFIG_HOME", "/somewhere/config");
        EXPECT_EQ(KvBuildSettings::defaultFile(), "/somewhere/config/quorble/settings.json");
    }
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(KvBuildSettings::defaultFile(), "/home/player/.config/quorble/settings.json");
    // Hides the HOME set just above; the two are undone in reverse order. With neither variable
    // there is no directory to build on, and the path is empty.
    ScopedEnv noHome("HOME", nullptr);
    EXPECT_TRUE(KvBuildSettings::defaultFile().empty());
}

}  // namespace
