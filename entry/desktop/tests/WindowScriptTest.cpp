// A script in a window: the real binary with SDL's dummy video driver plays it in game time,
// drawing every frame into the window, and leaves with the script's status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/ChildProcess.h"
#include "testing/ScratchDir.h"

#ifndef QUORBLE_HOST_BINARY
#error "QUORBLE_HOST_BINARY names the host binary under test"
#endif

namespace fs = std::filesystem;

namespace {

class WindowScriptTest : public ::testing::Test {
protected:
    // Runs `script` in a window on a fresh data folder, writing the dump and the screenshot
    // at exit; the exit status.
    int play(const std::string& script) {
        std::ofstream(dir("script.txt")) << script;
        qe::ChildSpawn spawn{{QUORBLE_HOST_BINARY, "--assets", QUORBLE_TEST_ASSET_DIR, "--data-dir",
                              dir("data"), "--script", dir("script.txt"), "--dump", dir("end.json"),
                              "--screenshot", dir("end.png")}};
        spawn.set = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
        spawn.keep = [](const std::string& entry) { return entry.rfind("SDL_", 0) != 0; };
        spawn.errFile = dir("stderr.txt");
        return qe::runChild(spawn);
    }
    std::string dir(const std::string& name) const { return (scratch_.path() / name).string(); }
    std::string text(const std::string& name) const { return qe::fileText(dir(name)); }

    qe::ScratchDir scratch_{"window-script"};
};

TEST_F(WindowScriptTest, AScriptPlaysInAWindowAndWritesItsExitFiles) {
    // A classic game and its ninety seconds run out, back on the menu: played in game time.
    ASSERT_EQ(play("wait 1\nkeys 1\nwait 3\ndump " + dir("game.json") + "\nwait 160\nkey back\nwait 2\n"), 0)
        << text("stderr.txt");
    EXPECT_NE(text("game.json").find("\"SpellGamePage\""), std::string::npos);
    EXPECT_TRUE(fs::exists(dir("end.json")));
    EXPECT_GT(fs::file_size(dir("end.png")), 0u);
}

TEST_F(WindowScriptTest, ABadScriptLineIsNamedAndFailsTheRun) {
    EXPECT_EQ(play("wait 1\nfly away\n"), 1);
    EXPECT_NE(text("stderr.txt").find("line 2"), std::string::npos) << text("stderr.txt");
}

}  // namespace
