#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/Log.h"
#include "testing/LogCapture.h"
#include "testing/ScratchDir.h"

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { path_ = (dir_ / "settings.xml").string(); }
    qe::ScratchDir scratch_{"settings"};
    const std::filesystem::path dir_ = scratch_.path();
    std::string path_;
    qe::LogCapture logCapture_;
    qe::MemoryLogSink* log_ = &logCapture_.sink();
};

TEST_F(SettingsTest, AbsentKeysReadAsZeroAndEmpty) {
    auto& s = qe::Settings::shared();
    s.open(path_);
    EXPECT_EQ(s.getInt("SPELL_KEY_NONE"), 0);
    EXPECT_EQ(s.getString("SPELL_KEY_NONE"), "");
    EXPECT_FALSE(s.has("SPELL_KEY_NONE"));
}

TEST_F(SettingsTest, ValuesSurviveARestart) {
    auto& s = qe::Settings::shared();
    s.open(path_);
    s.setInt("SPELL_KEY_BEST", 17);
    s.setString("SPELL_KEY_MUSIC", "off");
    s.setString("SPELL_KEY_ODD", "a <tag> & \"quote\"");
    ASSERT_TRUE(s.flush());
    s.open(path_);  // a new process reads the same file
    EXPECT_EQ(s.getInt("SPELL_KEY_BEST"), 17);
    EXPECT_EQ(s.getString("SPELL_KEY_MUSIC"), "off");
    EXPECT_EQ(s.getString("SPELL_KEY_ODD"), "a <tag> & \"quote\"");
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
}

TEST_F(SettingsTest, AnyStringReadsBackAsWritten) {
    const std::vector<std::string> values{" ",  "\t\n",        "  lead and trail  ", "a\r\nb",
                                          "\r", "line\nbreak", "中文释义",           "<b>&amp;</b>"};
    // Appended, not prepended to a temporary: GCC 12 at -O3 takes the latter for an
    // overlapping copy (a false -Wrestrict).
    auto key = [](std::size_t i) { return std::string("K").append(std::to_string(i)); };
    auto& s = qe::Settings::shared();
    s.open(path_);
    for (std::size_t i = 0; i < values.size(); ++i)
        s.setString(key(i), values[i]);
    ASSERT_TRUE(s.flush());
    s.open(path_);
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(s.getString(key(i)), values[i]) << "value " << i;
    }
}

TEST_F(SettingsTest, UnflushedValuesAreLostButStoredOnesStay) {
    auto& s = qe::Settings::shared();
    s.open(path_);
    s.setInt("A", 1);
    ASSERT_TRUE(s.flush());
    s.setInt("A", 2);
    s.open(path_);
    EXPECT_EQ(s.getInt("A"), 1);
}

TEST_F(SettingsTest, DamagedFileIsSetAsideAndStartsEmpty) {
    { std::ofstream(path_) << "<settings><int key=\"A\">3</int"; }
    auto& s = qe::Settings::shared();
    s.open(path_);
    EXPECT_EQ(s.getInt("A"), 0);
    EXPECT_TRUE(fs::exists(path_ + ".damaged"));
    EXPECT_TRUE(log_->contains("damaged"));
    s.setInt("A", 5);
    ASSERT_TRUE(s.flush());
    s.open(path_);
    EXPECT_EQ(s.getInt("A"), 5);
}

TEST_F(SettingsTest, UnwritableDirectoryFailsWithALogLine) {
    auto& s = qe::Settings::shared();
    s.open((dir_ / "missing" / "settings.xml").string());
    s.setInt("A", 1);
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(log_->contains("cannot write"));
}
