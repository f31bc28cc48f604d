// Runs the real host binary headless against the showcase, the way a person or CI would,
// and checks what it leaves behind: exit status, messages, the dump and the screenshot.
#include <gtest/gtest.h>
#include <json/json.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "render/PngFile.h"
#include "testing/ChildProcess.h"
#include "testing/ScratchDir.h"

#ifndef QUORBLE_HOST_BINARY
#error "QUORBLE_HOST_BINARY names the host binary under test"
#endif

namespace fs = std::filesystem;

namespace {

// The default status of -1 equals none of the exit codes the tests expect (0, 1 and 2). Tests
// stream err into their failure messages so that a failed run shows its own complaint.
struct HostRun {
    int status = -1;
    std::string err;
};

// GoogleTest builds a new fixture for each TEST_F. Runs inside one test share its data directory,
// script.txt and stderr.txt, so a later run finds what an earlier one left there.
class ShowcaseHostTest : public ::testing::Test {
protected:
    qe::ScratchDir scratch_{"showcase"};
    // Initialised from scratch_, so it must stay declared after it: members are built in
    // declaration order.
    const fs::path dir_ = scratch_.path();

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs the host with `args` (after --showcase and a data dir of the test's own);
    // `keep` filters the environment it inherits.
    HostRun run(std::vector<std::string> args, const std::function<bool(const std::string&)>& keep = {}) {
        qe::ChildSpawn spawn{{QUORBLE_HOST_BINARY, "--showcase", "--data-dir", path("data")}};
        spawn.argv.insert(spawn.argv.end(), args.begin(), args.end());
        spawn.keep = keep;
        // A second run in the same test names the same file, which is why its text is copied into
        // the result before returning.
        spawn.errFile = path("stderr.txt");
        HostRun result;
        result.status = qe::runChild(spawn);
        result.err = qe::fileText(spawn.errFile);
        return result;
    }

    HostRun runScript(const std::string& script, std::vector<std::string> extra = {}) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // script.txt before the host is started to read it.
        std::ofstream(path("script.txt")) << script;
        std::vector<std::string> args = {"--headless", "--script", path("script.txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }

    // Uses EXPECT because the ASSERT macros need a function that returns void. If parsing leaves
    // the root null, nodes() finds nothing in it and the test goes on to fail at its comparisons.
    static Json::Value parse(const std::string& file) {
        Json::Value root;
        std::ifstream in(file);
        Json::CharReaderBuilder builder;
        std::string errors;
        EXPECT_TRUE(Json::parseFromStream(builder, in, &root, &errors)) << file << ": " << errors;
        return root;
    }

    // Every node of the dump, in drawing order.
    static void collect(const Json::Value& node, std::vector<Json::Value>& out) {
        out.push_back(node);
        // A parent is stored before its children. A node without a "children" key reads as null
        // here, which iterates as empty and ends the recursion.
        for (const auto& child : node["children"])
            collect(child, out);
    }
    static std::vector<Json::Value> nodes(const Json::Value& root) {
        std::vector<Json::Value> out;
        // A string key may be looked up only in an object or null, so a root that is an array or a
        // number is not walked.
        if (root.isObject())
            collect(root, out);
        return out;
    }
    // Returns the first match in drawing order; rfind(prefix, 0) can match at position 0 only.
    // Without a match the null value reads as an empty string or 0, so callers can chain member
    // reads and still get something to compare.
    static Json::Value withText(const Json::Value& root, const std::string& prefix) {
        for (const auto& n : nodes(root)) {
            if (n["text"].isString() && n["text"].asString().rfind(prefix, 0) == 0)
                return n;
        }
        return Json::Value();
    }
};

TEST_F(ShowcaseHostTest, ScriptedTapShowsInTheDumpAndTheScreenshot) {
    const HostRun r = runScript("wait 0.2\ntapnode text=Play\nwait 0.1\n",
                                {"--screenshot", path("end.png"), "--dump", path("end.json")});
    ASSERT_EQ(r.status, 0) << r.err;

    const Json::Value dump = parse(path("end.json"));
    EXPECT_EQ(dump["class"].asString(), "Scene");
    EXPECT_EQ(withText(dump, "Tapped:")["text"].asString(), "Tapped: Play");
    bool page = false, button = false, wrapped = false;
    for (const auto& n : nodes(dump)) {
        page = page || n["gameClass"].asString() == "ShowcasePage";
        // The conditions must all hold on the same node; once set, the flag stays set whatever
        // nodes follow.
        button = button || (n["class"].asString() == "ImageButton" &&
                            n["picture"].asString() == "showcase/button_0.png" &&
                            n["bounds"]["width"].asFloat() == 170 && n["position"][1].asFloat() == 455);
        wrapped = wrapped || (n["class"].asString() == "Label" && n["size"][0].asFloat() == 530 &&
                              n["text"].asString().rfind("中文", 0) == 0 && n["fontSize"].asFloat() == 26);
    }
    EXPECT_TRUE(page);
    EXPECT_TRUE(button);
    EXPECT_TRUE(wrapped);

    SDL_Surface* shot = qe::readPngFile(path("end.png"));
    ASSERT_NE(shot, nullptr);
    // RGBA32 puts the bytes in the order red, green, blue, alpha on either endianness, which the
    // reads of p[0] to p[2] below depend on. The conversion makes a second surface, so each of the
    // two is freed separately.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 640);
    EXPECT_EQ(rgba->h, 1136);
    auto at = [&](int x, int worldY) {
        // World y counts up from the bottom while rows count down from the top: world y 455 is row
        // 1136 - 455 = 681. Heights must lie in 1 to 1136, since 0 would give a row past the last
        // one, 1135. Rows are stepped by pitch because they may be padded beyond 4 bytes a pixel.
        const auto* p =
            static_cast<const std::uint8_t*>(rgba->pixels) + (1136 - worldY) * rgba->pitch + x * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // Height 455 is also the button's position in the dump, so this sample ties the picture to the
    // node tree.
    EXPECT_EQ(at(50, 455), (std::vector<int>{214, 69, 65}));      // the red button, left of its title
    EXPECT_EQ(at(5, 600), (std::vector<int>{232, 228, 216}));     // the clear colour
    EXPECT_EQ(at(320, 1130), (std::vector<int>{209, 206, 195}));  // the header band
    SDL_FreeSurface(rgba);
}

TEST_F(ShowcaseHostTest, NinetySecondsOfGameTimePassInOneRun) {
    // The dump comes from the script's own command, not from the exit flag, so the label shows the
    // game clock at that point of the script.
    const HostRun r = runScript("wait 90\ndump " + path("t.json") + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(withText(parse(path("t.json")), "Game time")["text"].asString(), "Game time 90.0 s");
}

// The first three lines fail in different ways: an unknown command, a selector without a match and
// a missing number. The tap on Play must still happen, as the dump shows, yet the exit status must
// be 1.
TEST_F(ShowcaseHostTest, BadLinesFailTheRunWhileTheRestStillRuns) {
    const HostRun r =
        runScript("bogus 1 2\ntapnode text=Nowhere\ntap 1\ntapnode text=Play\ndump " + path("d.json") + "\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 1: unknown command \"bogus\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 2: tapnode: no visible node matches text=Nowhere"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("line 3: tap takes 2 number(s), got 1"), std::string::npos) << r.err;
    EXPECT_EQ(withText(parse(path("d.json")), "Tapped:")["text"].asString(), "Tapped: Play");
}

TEST_F(ShowcaseHostTest, BackKeyLeavesTheAppAndEndsTheScript) {
    // Leaving by the back key counts as a normal end, hence status 0, and the absent after.png
    // shows that the shot line did not run. The log is looked for under the data directory that
    // run() passes.
    const HostRun r = runScript("key back\nshot " + path("after.png") + "\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(path("after.png")));
    EXPECT_NE(qe::fileText(path("data/quorble.log")).find("host: leaving the app"), std::string::npos);
}

TEST_F(ShowcaseHostTest, DragScrollsTheRowsAndTheDumpFollows) {
    auto rowY = [&](const std::string& file) {
        return withText(parse(file), "Row 12")["position"][1].asFloat();
    };
    // The drag covers 200 units upwards, from 120 to 320. The rows need only follow by more than
    // 100, so the check does not depend on the exact distance.
    const HostRun r = runScript("dump " + path("before.json") + "\ndrag 320 120 320 320 0.3\nwait 1\ndump " +
                                path("after.json") + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GT(rowY(path("after.json")), rowY(path("before.json")) + 100);
}

TEST_F(ShowcaseHostTest, ExitFilesWithoutAScriptAndAViewOfAnotherSize) {
    // Without a script the headless host must still end by itself and write both files. The height
    // of 480 is checked in the picture and in the scene's bounds, so the flag must reach both.
    const HostRun r =
        run({"--headless", "--size", "320x480", "--screenshot", path("s.png"), "--dump", path("s.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    SDL_Surface* shot = qe::readPngFile(path("s.png"));
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 320);
    EXPECT_EQ(shot->h, 480);
    SDL_FreeSurface(shot);
    EXPECT_EQ(parse(path("s.json"))["bounds"]["height"].asFloat(), 480);
}

TEST_F(ShowcaseHostTest, UnwritableExitFileFailsTheRun) {
    // The parent directory is never created, so the dump file cannot be opened.
    const HostRun r = run({"--headless", "--dump", path("no-such-dir/d.json")});
    EXPECT_EQ(r.status, 1);
}

TEST_F(ShowcaseHostTest, WindowWithoutADisplayPointsToHeadless) {
    // The filter sees whole NAME=value entries, so the "=" keeps it from matching longer names.
    // Without these three, the environment names no X11 or Wayland display and chooses no SDL
    // driver.
    const HostRun r = run({}, [](const std::string& e) {
        return e.rfind("DISPLAY=", 0) != 0 && e.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
               e.rfind("SDL_VIDEODRIVER=", 0) != 0;
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST_F(ShowcaseHostTest, BadFlagsAreRefusedAndHelpListsThem) {
    // Status 2 sets unreadable flags apart from a run that failed, which gives 1.
    HostRun r = run({"--size", "big"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--size takes WIDTHxHEIGHT"), std::string::npos) << r.err;
    EXPECT_EQ(run({"--help"}).status, 0);
}

}  // namespace

namespace {

TEST_F(ShowcaseHostTest, LanguageAndSeedFlagsReachTheApplication) {
    // Each call overwrites f.json, but the label's text is returned by value, so the results of
    // several runs can be compared.
    auto facts = [&](std::vector<std::string> flags) {
        flags.insert(flags.begin(), {"--headless", "--dump", path("f.json")});
        EXPECT_EQ(run(flags).status, 0);
        return withText(parse(path("f.json")), "Language:")["text"].asString();
    };
    const std::string first = facts({"--seed", "7", "--lang", "zh"});
    EXPECT_EQ(first.rfind("Language: zh", 0), 0u) << first;
    EXPECT_EQ(facts({"--seed", "7", "--lang", "zh"}), first);  // the same seed draws the same
    const std::string other = facts({"--seed", "8", "--lang", "en"});
    EXPECT_EQ(other.rfind("Language: en", 0), 0u) << other;
    // "Language: en" and "Language: zh" are both 12 characters long, so substr(12) leaves what
    // follows the language, which must differ between the two runs.
    EXPECT_NE(other.substr(12), first.substr(12));
}

}  // namespace

namespace {

TEST_F(ShowcaseHostTest, SameScriptAndSeedGiveTheSameRunByteForByte) {
    const std::string script =
        "tapnode text=Move\nwait 1.3\ndrag 320 120 320 260 0.4\nwait 0.7\ntapnode text=Play\n";
    for (const char* name : {"one.json", "two.json"}) {
        ASSERT_EQ(runScript(script, {"--seed", "3", "--dump", path(name)}).status, 0);
    }
    const std::string one = qe::fileText(path("one.json"));
    // Two empty texts would compare equal as well, so this check gives the next one its meaning.
    EXPECT_FALSE(one.empty());
    EXPECT_EQ(one, qe::fileText(path("two.json")));
}

}  // namespace
