/*
 * Checks where the shared FileUtils finds and creates files, against a scratch tree in the
 * system's temporary folder. The object under test is one per process, so the fixture saves its
 * two roots before a test changes them and puts them back before the tree is deleted.
 */
#include "platform/FileUtils.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of one another's tree.
        dir_ = fs::temp_directory_path() / ("qe-files-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "assets" / "fonts");
        savedAssets_ = files().assetRoot();
        savedWritable_ = files().writablePath();
    }
    void TearDown() override {
        files().setAssetRoot(savedAssets_);
        files().setWritableDir(savedWritable_);
        fs::remove_all(dir_);
    }
    static qe::FileUtils& files() { return qe::FileUtils::shared(); }
    fs::path dir_;
    std::string savedAssets_, savedWritable_;
};

TEST_F(FileUtilsTest, WritableDirectoryIsMadeOnFirstUseAndEndsWithASeparator) {
    const fs::path wanted = dir_ / "data" / "nested";
    // Setting the directory only records it; asking for writablePath() creates it, missing parents
    // included.
    files().setWritableDir(wanted.string());
    EXPECT_FALSE(fs::exists(wanted)) << "a directory replaced before use is never made";
    EXPECT_EQ(files().writablePath(), wanted.string() + "/");
    EXPECT_TRUE(fs::is_directory(wanted));
}

TEST_F(FileUtilsTest, AliasesMapGameNamesToShippedFiles) {
    {
        // An entry is the game's name, a tab and the shipped file. The comment and the line
        // without a tab must not stop the entry between them from working. The inner scope closes
        // the stream, so the text is on disk before it is read.
        std::ofstream(dir_ / "assets" / "asset-aliases.txt")
            << "# comment\nfonts/Game.ttf\tfonts/real.ttf\nbroken line\n";
    }
    { std::ofstream(dir_ / "assets" / "fonts" / "real.ttf") << "x"; }
    files().setAssetRoot((dir_ / "assets").string() + "/");
    EXPECT_EQ(files().fullPath("fonts/Game.ttf"), (dir_ / "assets" / "fonts" / "real.ttf").string());
    EXPECT_TRUE(files().exists("fonts/Game.ttf"));
    EXPECT_FALSE(files().exists("fonts/missing.ttf"));
    // An absolute path is returned as it is, without the asset root.
    EXPECT_EQ(files().fullPath("/abs/file"), "/abs/file");
    std::string text;
    EXPECT_TRUE(files().readWhole("fonts/Game.ttf", text));
    EXPECT_EQ(text, "x");
    EXPECT_FALSE(files().readWhole("fonts/missing.ttf", text));
}
