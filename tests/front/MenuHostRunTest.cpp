// The real binary, headless, from launch to the menu, into a game by digit key, back, and
// out of the app by the back key: in each language and at the design and a small view.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/ChildProcess.h"
#include "testing/ScratchDir.h"

#ifndef QUORBLE_HOST_BINARY
#error "QUORBLE_HOST_BINARY names the host binary under test"
#endif

namespace fs = std::filesystem;

namespace {

// One row of the parameter table. `size` is passed to the binary as text while `width` and
// `height` are what the screenshot must measure, so the two forms have to agree.
struct RunCase {
    const char* name;
    const char* lang;
    const char* size;
    int width, height;
    const char* firstButtonPicture;
};

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const fs::path& path) {
    const std::string bytes = qe::fileText(path);
    // The width and height fields end at byte 24. A shorter file gives {0, 0}, which matches none
    // of the cases, so the size check fails instead of reading past the end.
    if (bytes.size() < 24)
        return {0, 0};
    auto be32 = [&](std::size_t at) {
        int v = 0;
        // Big-endian, high byte first: 00 00 02 80 becomes 2, then 2 * 256 + 128 = 640. Without
        // the cast, 0x80 would be negative where char is signed and its sign bits would swamp the
        // result.
        for (std::size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

// The game class of the page on top of a dump: the first node below the scene that has one.
std::string pageClass(const fs::path& dump) {
    Json::Value root;
    std::istringstream in(qe::fileText(dump));
    Json::CharReaderBuilder builder;
    std::string errors;
    // The parser's message is returned in place of a class name, so a failed comparison prints the
    // reason.
    if (!Json::parseFromStream(builder, in, &root, &errors))
        return "unreadable dump: " + errors;
    // Looks at direct children only, in array order; if none has a class the result is empty.
    for (const auto& child : root["children"]) {
        if (child.isMember("gameClass"))
            return child["gameClass"].asString();
    }
    return {};
}

// gtest builds a new fixture for each case, so each has its own `scratch_` and its own script,
// dumps and log.
class MenuHostRunTest : public ::testing::TestWithParam<RunCase> {
protected:
    void SetUp() override { fs::create_directories(dir_ / "config"); }

    // Runs the binary; the settings file and the environment's settings are the test's own.
    int run(const std::vector<std::string>& args) {
        qe::ChildSpawn spawn{{QUORBLE_HOST_BINARY, "--headless", "--data-dir", (dir_ / "data").string()}};
        spawn.argv.insert(spawn.argv.end(), args.begin(), args.end());
        spawn.set = {"XDG_CONFIG_HOME=" + (dir_ / "config").string()};
        // `rfind(prefix, 0) != 0` means "does not start with prefix". An inherited XDG_CONFIG_HOME
        // is filtered out so that only the value in `set` applies.
        spawn.keep = [](const std::string& entry) {
            return entry.rfind("QUORBLE_", 0) != 0 && entry.rfind("XDG_CONFIG_HOME=", 0) != 0;
        };
        return qe::runChild(spawn);
    }
    fs::path at(const std::string& name) const { return dir_ / name; }

    // Must stay declared before `dir_`, which is initialised from it.
    qe::ScratchDir scratch_{"menu-run"};
    const fs::path dir_ = scratch_.path();
};

TEST_P(MenuHostRunTest, LaunchesOnTheMenuPlaysByKeyAndLeavesByTheBackKeyOnceConfirmed) {
    const RunCase& c = GetParam();
    // The stream is a temporary, closed at the end of this statement, so the script is fully
    // written before the binary starts. The back key is pressed three times: to pause, to return
    // to the menu, and to raise the question that Enter confirms.
    std::ofstream(at("tour.txt")) << "wait 0.5\n"
                                  << "shot " << at("menu.png").string() << "\n"
                                  << "dump " << at("menu.json").string() << "\n"
                                  << "keys 1\n"
                                  << "wait 1\n"
                                  << "dump " << at("game.json").string() << "\n"
                                  << "key back\n"
                                  << "wait 0.5\n"
                                  << "dump " << at("paused.json").string() << "\n"
                                  << "key back\n"
                                  << "wait 0.5\n"
                                  << "dump " << at("back.json").string() << "\n"
                                  << "key back\n"
                                  << "wait 0.5\n"
                                  << "dump " << at("asked.json").string() << "\n"
                                  << "key enter\n"
                                  << "wait 1\n"
                                  << "shot " << at("never.png").string() << "\n";
    EXPECT_EQ(run({"--lang", c.lang, "--size", c.size, "--seed", "7", "--script", at("tour.txt").string()}),
              0);
    EXPECT_EQ(pngSize(at("menu.png")), std::make_pair(c.width, c.height));
    // The picture's name differs by language, so this also shows that `--lang` took effect.
    EXPECT_NE(qe::fileText(at("menu.json")).find(c.firstButtonPicture), std::string::npos);
    EXPECT_EQ(pageClass(at("menu.json")), "SpellMenuPage");
    EXPECT_EQ(pageClass(at("game.json")), "SpellGamePage");
    EXPECT_EQ(pageClass(at("paused.json")), "SpellGamePage");
    // The page class is still the game's while paused, so the layer is searched for in the whole
    // dump.
    EXPECT_NE(qe::fileText(at("paused.json")).find("SpellPauseLayer"), std::string::npos)
        << "Escape pauses the game";
    EXPECT_EQ(pageClass(at("back.json")), "SpellMenuPage");
    EXPECT_NE(qe::fileText(at("asked.json")).find("SpellChoiceLayer"), std::string::npos) << "asked first";
    // The shot is the script's last step, after Enter and a wait, so the file would exist only if
    // the script had kept running.
    EXPECT_FALSE(fs::exists(at("never.png")));  // the app left at Enter
    // The log lies under the `--data-dir` that `run` passes.
    const std::string log = qe::fileText(at("data/quorble.log"));
    EXPECT_NE(log.find("host: leaving the app"), std::string::npos);
    EXPECT_NE(log.find("ads: no ad network is configured"), std::string::npos);
    EXPECT_NE(log.find("analytics: no app key is configured"), std::string::npos);
}

// The last argument names each case; gtest needs these names unique and without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    LanguagesAndViews, MenuHostRunTest,
    ::testing::Values(RunCase{"English640", "en", "640x1136", 640, 1136, "c/menu/menu_3l_en.png"},
                      RunCase{"English360", "en", "360x640", 360, 640, "c/menu/menu_3l_en.png"},
                      RunCase{"Chinese640", "zh", "640x1136", 640, 1136, "c/menu/menu_3l_cn.png"},
                      RunCase{"Chinese360", "zh", "360x640", 360, 640, "c/menu/menu_3l_cn.png"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
