#include "util/LocalizedString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include <unistd.h>

#include "base/Log.h"
#include "platform/Application.h"
#include "platform/FileUtils.h"
#include "testing/LogCapture.h"
#include "testing/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// A string table of the test's own, in an asset root of the test's own.
const char* const kTable = R"(<?xml version="1.0" encoding="UTF-8"?>
<strings>
    <string key="TITLE" value="Spell it"/>
    <string key="TITLE" value="second title"/>
    <entry value="the first entry without a key"/>
    <anything key="SCORE" value="Score %d, best %d" note="ignored"/>
    <string Key="CAPS" value="not a key attribute"/>
    <string key="SPACES" value="  two  spaces &amp; &lt;tags&gt;  "/>
    <string key="NESTED" value="outer">text is ignored<inner key="INNER" value="too deep"/></string>
    <string key="CN" value="拼单词"/>
    <string key="EMPTY"/>
</strings>
)";

class LocalizedStringTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = qe::FileUtils::shared().assetRoot();
        fs::create_directories(dir_ / "Localization");
        qe::FileUtils::shared().setAssetRoot(dir_.string());
    }
    void TearDown() override {
        qe::Application::setLanguageOverride(std::nullopt);
        qe::FileUtils::shared().setAssetRoot(previousRoot_);
    }
    void writeAsset(const std::string& path, const std::string& text) {
        std::ofstream(dir_ / path, std::ios::binary) << text;
    }
    // A table loaded from `text`; the shared instance stands in, as loadFile replaces it whole.
    LocalizedString* tableOf(const std::string& text) {
        writeAsset("Localization/Localization_en.xml", text);
        LocalizedString* table = LocalizedString::sharedInstance();
        table->loadFile("Localization/Localization_en.xml");
        return table;
    }

    std::string previousRoot_;
    qe::ScratchDir scratch_{"strings"};
    const std::filesystem::path dir_ = scratch_.path();
    qe::LogCapture logCapture_;
    qe::MemoryLogSink* log_ = &logCapture_.sink();
};

TEST_F(LocalizedStringTest, LookupRules) {
    LocalizedString* table = tableOf(kTable);
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"TITLE", "Spell it"},                   // the first of two entries wins
        {"", "the first entry without a key"},   // the empty key finds the first keyless entry
        {"MISSING", "MISSING"},                  // no entry: the key itself
        {"title", "title"},                      // byte for byte
        {"CAPS", "CAPS"},                        // "Key" is not "key"
        {"SPACES", "  two  spaces & <tags>  "},  // entities decoded, white space kept
        {"NESTED", "outer"},                     // text content ignored
        {"INNER", "INNER"},                      // deeper elements are no entries
        {"CN", "拼单词"},                        // UTF-8 as written
        {"EMPTY", ""},                           // an entry without value has an empty text
        {"SCORE", "Score %d, best %d"},          // no number given: "%d" stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_STREQ(table->getLocString(c.key), c.text);
        EXPECT_STREQ(table->getLocalizedString(c.key, 1.5, "unused"), c.text);
    }
    EXPECT_EQ(table->entries().size(), 9u);
    EXPECT_TRUE(log_->lines().empty());
}

TEST_F(LocalizedStringTest, NumberReplacesTheFirstPercentDOnly) {
    LocalizedString* table = tableOf(kTable);
    struct Case {
        const char* key;
        int number;
        const char* text;
    };
    const Case cases[] = {
        {"SCORE", 3, "Score 3, best %d"},
        {"SCORE", 0, "Score 0, best %d"},
        {"Lives %d left", -2, "Lives -2 left"},  // no entry: the key, with its "%d" replaced
        {"TITLE", 5, "Spell it"},                // no "%d": unchanged
        {"SCORE", -2147483647 - 1, "Score -2147483648, best %d"},
        {"%d%d", 12, "12%d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(table->getLocalizedString(c.key, c.number), c.text);
    }
}

TEST_F(LocalizedStringTest, AttributesAreSortedIntoThePair) {
    LocalizedString* table = tableOf(kTable);
    StringPair pair;
    table->saveAttrToPair("key", "K", &pair);
    table->saveAttrToPair("value", "V", &pair);
    table->saveAttrToPair("Value", "ignored", &pair);
    table->saveAttrToPair("other", "ignored", &pair);
    EXPECT_EQ(pair.key, "K");
    EXPECT_EQ(pair.value, "V");
    table->saveAttrToPair("value", "overwritten", &pair);
    EXPECT_EQ(pair.value, "overwritten");
}

TEST_F(LocalizedStringTest, UnreadableFilesGiveAnEmptyTableThatAnswersKeys) {
    struct Case {
        const char* what;
        const char* text;  // null: no file at all
        const char* logged;
    };
    const Case cases[] = {
        {"missing file", nullptr, "can not read xml file"},
        {"empty file", "", "can not read xml file"},
        {"no root element", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n", "no root element"},
        {"not XML", "key=value\n", "no root element"},
        // XML allows no repeated attribute, so the parser rejects the whole file.
        {"repeated attribute", "<r><e key=\"A\" value=\"1\" value=\"2\"/></r>", "no root element"},
    };
    LocalizedString* table = tableOf(kTable);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_->clear();
        fs::remove(dir_ / "Localization/Localization_en.xml");
        if (c.text)
            writeAsset("Localization/Localization_en.xml", c.text);
        table->loadFile("Localization/Localization_en.xml");
        EXPECT_TRUE(table->entries().empty());
        EXPECT_STREQ(table->getLocString("TITLE"), "TITLE");
        EXPECT_EQ(table->getLocalizedString("Round %d", 4), "Round 4");
        EXPECT_TRUE(log_->contains(c.logged));
    }
}

TEST_F(LocalizedStringTest, LanguageChoosesTheFile) {
    struct Case {
        qe::Language language;
        const char* suffix;
    };
    for (const Case c : {Case{qe::Language::Chinese, "cn"}, Case{qe::Language::English, "en"},
                         Case{qe::Language::French, "en"}, Case{qe::Language::Japanese, "en"}}) {
        qe::Application::setLanguageOverride(c.language);
        EXPECT_STREQ(LocalizedString::languageSuffix(), c.suffix);
    }
}

// The shared instance loads the table of the device language on first use. Other tests of
// this process may have made it already, so each language is checked in a fresh process.
TEST_F(LocalizedStringTest, FirstUseLoadsTheTableOfTheDeviceLanguage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    writeAsset("Localization/Localization_cn.xml", R"(<s><e key="HELLO" value="你好"/></s>)");
    writeAsset("Localization/Localization_en.xml", R"(<s><e key="HELLO" value="Hello"/></s>)");
    struct Case {
        qe::Language language;
        const char* hello;
    };
    for (const Case c : {Case{qe::Language::Chinese, "你好"}, Case{qe::Language::English, "Hello"}}) {
        qe::Application::setLanguageOverride(c.language);
        EXPECT_EXIT(
            {
                const char* text = LocalizedString::sharedInstance()->getLocString("HELLO");
                std::exit(std::strcmp(text, c.hello) == 0 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.hello;
    }
}

// The tables that ship with the game, from the source tree.
TEST_F(LocalizedStringTest, ShippedTablesOfBothLanguagesMatchKeyForKey) {
    const fs::path shipped = fs::path(QUORBLE_SOURCE_DIR) / "assets";
    for (const char* table : {"Localization/Localization_cn.xml", "Localization/Localization_en.xml"})
        ASSERT_TRUE(fs::is_regular_file(shipped / table))
            << "the shipped string table " << table << " is missing";
    qe::FileUtils::shared().setAssetRoot(shipped.string());

    std::set<std::string> keys[2];
    std::string values[2];
    const qe::Language languages[2] = {qe::Language::Chinese, qe::Language::English};
    for (int i = 0; i < 2; ++i) {
        qe::Application::setLanguageOverride(languages[i]);
        const std::string file =
            std::string("Localization/Localization_") + LocalizedString::languageSuffix() + ".xml";
        SCOPED_TRACE(file);
        LocalizedString* table = LocalizedString::sharedInstance();
        table->loadFile(file);
        ASSERT_FALSE(table->entries().empty());
        for (const auto& pair : table->entries()) {
            EXPECT_FALSE(pair->key.empty());
            EXPECT_FALSE(pair->value.empty()) << pair->key;
            EXPECT_TRUE(keys[i].insert(pair->key).second) << "key twice: " << pair->key;
            EXPECT_STREQ(table->getLocString(pair->key.c_str()), pair->value.c_str());
            values[i] += pair->value;
        }
    }
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_NE(values[0], values[1]);
    // Chinese text in the "cn" table: UTF-8 lead bytes of the CJK block.
    EXPECT_NE(values[0].find_first_of("\xe4\xe5\xe6\xe7\xe8\xe9"), std::string::npos);
    EXPECT_TRUE(log_->lines().empty());
}

}  // namespace
