// The real game binary, headless and seeded, played from the menu through a classic game
// to its result page: two runs with the same seed leave the same node tree and the same
// screenshots, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/ChildProcess.h"
#include "testing/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

#ifdef QUORBLE_GAME_BINARY

// Menu, the four-letter button, two tiles placed, time-up, the result page.
constexpr const char* kScript =
    "wait 1\n"
    "tapnode picture=c/menu/menu_4l_en.png\n"
    "wait 1.5\n"
    "tapnode class=SpellLetterButton#0\n"
    "tapnode class=SpellLetterButton#2\n"
    "wait 0.5\n"
    "shot mid.png\n"
    "wait 16\n"
    "shot timeup.png\n"
    "wait 4.5\n"
    "shot result.png\n";

class ClassicHostRunTest : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(dir_ / "game.txt") << kScript; }

    // Plays the script in a fresh data directory `name` (the first run's copy of the list
    // included); the shots and the dump land there.
    fs::path play(const std::string& name, long seed) {
        const fs::path run = dir_ / name;
        fs::create_directories(run);
        qe::ChildSpawn spawn{{QUORBLE_GAME_BINARY, "--headless", "--lang", "en", "--seed",
                              std::to_string(seed), "--assets", QUORBLE_TEST_ASSET_DIR, "--data-dir",
                              (run / "data").string() + "/", "--script", (dir_ / "game.txt").string(),
                              "--dump", (run / "end.json").string()}};
        spawn.errFile = run / "err.txt";
        spawn.workingDir = run;
        EXPECT_EQ(qe::runChild(spawn), 0) << qe::fileText(spawn.errFile);
        return run;
    }

    qe::ScratchDir scratch_{"classic-run"};
    const fs::path dir_ = scratch_.path();
};

TEST_F(ClassicHostRunTest, SeededRunsRepeatTheirDumpAndScreenshotsByteForByte) {
    const fs::path first = play("first", 5);
    const fs::path second = play("second", 5);
    const std::string dump = qe::fileText(first / "end.json");
    ASSERT_NE(dump.find("\"gameClass\": \"SpellScorePage\""), std::string::npos)
        << "the run ends on the result";
    EXPECT_TRUE(dump == qe::fileText(second / "end.json")) << "the dumps differ";
    for (const char* shot : {"mid.png", "timeup.png", "result.png"}) {
        const std::string png = qe::fileText(first / shot);
        EXPECT_FALSE(png.empty()) << shot;
        EXPECT_TRUE(png == qe::fileText(second / shot)) << shot << " differs";
    }
    const fs::path other = play("other", 6);
    EXPECT_FALSE(qe::fileText(other / "end.json") == dump) << "another seed plays other words";
}

#endif

}  // namespace
