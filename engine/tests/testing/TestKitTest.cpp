/*
 * Checks three test helpers on their own: temporary directories, captured log lines and named
 * parameter cases. Inner scopes end a helper's life midway, so that what it leaves behind can be
 * checked after its destructor has run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/Log.h"
#include "testing/LogCapture.h"
#include "testing/NamedCase.h"
#include "testing/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

TEST(ScratchDirTest, EachIsFreshUniqueAndGoneAfterwards) {
    fs::path kept;
    {
        qe::ScratchDir a("kit");
        qe::ScratchDir b("kit");
        EXPECT_NE(a.path(), b.path());
        EXPECT_TRUE(fs::is_directory(a.path()));
        EXPECT_TRUE(fs::is_empty(a.path()));
        EXPECT_EQ(a.str(), a.path().string() + "/");
        EXPECT_NE(a.path().filename().string().find("quorble-kit-"), std::string::npos);

        // Neither "deep" nor "down" exists yet, so write() has to make both before it can open the
        // file.
        const fs::path file = a.write("deep/down/note.txt", "hello");
        std::ifstream in(file);
        std::string text;
        in >> text;
        EXPECT_EQ(text, "hello");
        EXPECT_EQ(file, a / "deep/down/note.txt");
        // A copy, because the directory's path object dies with the scope while the next checks
        // still need its value.
        kept = a.path();
    }
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_TRUE(fs::is_directory(kept.parent_path()));
}

TEST(LogCaptureTest, HoldsTheLinesWhileItLivesThenTheLogIsQuietAgain) {
    {
        qe::LogCapture log;
        qe::log("first %d", 1);
        qe::log("second");
        EXPECT_EQ(log.lines().size(), 2u);
        EXPECT_TRUE(log.contains("first 1"));
        log.clear();
        EXPECT_FALSE(log.contains("second"));
    }
    qe::log("nobody listens");  // no sink: must not crash
}

struct KitCase : qe::NamedCase {
    int value;
};

TEST(NamedCaseTest, PrintsAndNamesByItsName) {
    const KitCase c{"Spaces and-dashes", 7};
    EXPECT_EQ(::testing::PrintToString(c), "Spaces and-dashes");
    // The index 3 must not appear in the result. Test names may hold only letters, digits and
    // underscores, so the space and the hyphen each become an underscore.
    const ::testing::TestParamInfo<KitCase> info(c, 3);
    EXPECT_EQ(qe::CaseName()(info), "Spaces_and_dashes");
    const ::testing::TestParamInfo<KitCase> unnamed(KitCase{"", 1}, 4);
    EXPECT_EQ(qe::CaseName()(unnamed), "4");
}

}  // namespace
