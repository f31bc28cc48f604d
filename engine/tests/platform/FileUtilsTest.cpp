/*
 * Checks how the engine finds and reads files: default directories taken from the app identity and
 * the environment, alias names mapped to real files, a writable directory made on demand, and
 * reads of a whole file or its start. The instance behind files() is shared by the process, so the
 * fixture keeps both of its directories before a test and puts them back after it. Test files live
 * in a scratch directory, and scoped objects undo changes to the environment.
 */
#include "platform/FileUtils.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "base/AppIdentity.h"
#include "testing/ScratchDir.h"

namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "assets" / "fonts");
        savedAssets_ = files().assetRoot();
        savedWritable_ = files().writablePath();
    }
    void TearDown() override {
        files().setAssetRoot(savedAssets_);
        files().setWritableDir(savedWritable_);
    }
    static qe::FileUtils& files() { return qe::FileUtils::shared(); }
    qe::ScratchDir scratch_{"files"};
    // Initialised from scratch_, so it must stay declared after it.
    const fs::path dir_ = scratch_.path();
    std::string savedAssets_, savedWritable_;
};

// Puts an environment variable (or removes it, for null) for the life of the object.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, as setenv() may invalidate the pointer
        // getenv() gave. A variable that was unset leaves old_ without a value, unlike one set to
        // an empty text.
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~EnvironmentVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(FileUtilsTest, DefaultsComeFromTheIdentityTheHostHandsIn) {
    const qe::AppIdentity saved = qe::appIdentity();
    qe::setAppIdentity({.name = "wordy", .dataFolder = "wordy-data", .envPrefix = "WORDY_"});
    {
        EnvironmentVariable data("WORDY_DATA_DIR", nullptr);
        EnvironmentVariable xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(qe::FileUtils::defaultWritableDir(), "/xdg/wordy-data");
        // Covers the first object for the same name while both live. Destruction runs backwards,
        // so this one unsets the variable again before data puts back what was there at the start.
        EnvironmentVariable chosen("WORDY_DATA_DIR", "/chosen");
        EXPECT_EQ(qe::FileUtils::defaultWritableDir(), "/chosen");
        EnvironmentVariable assets("WORDY_ASSETS", "/art");
        EXPECT_EQ(qe::FileUtils::defaultAssetRoot(), "/art");
        EnvironmentVariable otherApp("QUORBLE_ASSETS", "/not-ours");  // the engine reads only its app's names
        EnvironmentVariable unset("WORDY_ASSETS", nullptr);
        EXPECT_NE(qe::FileUtils::defaultAssetRoot(), "/not-ours");
    }
    qe::setAppIdentity(saved);
}

TEST_F(FileUtilsTest, WritableDirectoryIsMadeOnFirstUseAndEndsWithASeparator) {
    const fs::path wanted = dir_ / "data" / "nested";
    files().setWritableDir(wanted.string());
    EXPECT_FALSE(fs::exists(wanted)) << "a directory replaced before use is never made";
    EXPECT_EQ(files().writablePath(), wanted.string() + "/");
    EXPECT_TRUE(fs::is_directory(wanted));
}

TEST_F(FileUtilsTest, AliasesMapGameNamesToShippedFiles) {
    {
        // The block closes the stream, so the text is on disk before the lookups. A tab parts the
        // name from its file; the comment and the line without a tab must not spoil the others.
        std::ofstream(dir_ / "assets" / "asset-aliases.txt")
            << "# comment\nfonts/Game.ttf\tfonts/real.ttf\nbroken line\n"
            << "fonts/System.ttf\t" << (dir_ / "system" / "shared.ttf").string() << "\n";
    }
    { std::ofstream(dir_ / "assets" / "fonts" / "real.ttf") << "x"; }
    fs::create_directories(dir_ / "system");
    { std::ofstream(dir_ / "system" / "shared.ttf") << "y"; }
    files().setAssetRoot((dir_ / "assets").string() + "/");
    EXPECT_EQ(files().fullPath("fonts/Game.ttf"), (dir_ / "assets" / "fonts" / "real.ttf").string());
    EXPECT_TRUE(files().exists("fonts/Game.ttf"));
    EXPECT_FALSE(files().exists("fonts/missing.ttf"));
    EXPECT_EQ(files().fullPath("/abs/file"), "/abs/file");
    std::string text;
    EXPECT_TRUE(files().readWhole("fonts/Game.ttf", text));
    EXPECT_EQ(text, "x");
    EXPECT_FALSE(files().readWhole("fonts/missing.ttf", text));
    // A file of the system (a font package's) is named by its absolute path, outside the tree.
    EXPECT_EQ(files().fullPath("fonts/System.ttf"), (dir_ / "system" / "shared.ttf").string());
    EXPECT_TRUE(files().readWhole("fonts/System.ttf", text));
    EXPECT_EQ(text, "y");
}

TEST_F(FileUtilsTest, ReadsAFileWholeOrItsStartAndRefusesWhatIsNoFile) {
    const std::string big(40000, 'b');  // more than one read's chunk
    { std::ofstream(dir_ / "big.bin", std::ios::binary) << big << std::string(1, '\0') << "end"; }
    std::string text = "left as it was";
    ASSERT_TRUE(qe::FileUtils::readFile((dir_ / "big.bin").string(), text));
    // 40000 + 1 + 3 = 40004 bytes: the zero byte must not end the text early, and the earlier
    // content of text is replaced, not added to.
    EXPECT_EQ(text, big + std::string(1, '\0') + "end");
    ASSERT_TRUE(qe::FileUtils::readFile((dir_ / "big.bin").string(), text, 100));
    EXPECT_EQ(text, std::string(100, 'b'));
    text = "left as it was";
    EXPECT_FALSE(qe::FileUtils::readFile((dir_ / "missing.bin").string(), text));
    // Linux lets a directory be opened for reading and fails only at the read, so a successful
    // open does not prove a file.
    EXPECT_FALSE(qe::FileUtils::readFile(dir_.string(), text));  // a directory
    EXPECT_EQ(text, "left as it was");
}
