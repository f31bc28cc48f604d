#include "devtools/ScriptRunner.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "base/Log.h"
#include "testing/LogCapture.h"

namespace {

// Records what the runner asks for as lines, with game time in frames.
class FakeTarget : public qe::ScriptTarget {
public:
    void stepFrame(float dt) override {
        EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
        ++frames;
    }
    bool changingPage() const override { return frames < pageChangeUntil; }
    void touchDown(qe::Vec2 p) override {
        record("down", p);
        // A tapped tile that flies somewhere else (a vacancy), still showing its letter.
        for (auto& [letter, points] : tiles) {
            for (qe::Vec2& at : points) {
                const auto move = movesOnTap.find({at.x, at.y});
                if (at.distance(p) < 0.5f && move != movesOnTap.end()) {
                    at = move->second;
                    return;
                }
            }
        }
    }
    void touchMove(qe::Vec2 p) override { record("move", p); }
    void touchUp(qe::Vec2 p) override { record("up", p); }
    void turnWheel(qe::Vec2 p, float lines) override { record(lines > 0 ? "wheel+" : "wheel-", p); }
    void pressKey(const std::string& name) override { events.push_back("key " + name); }
    void changeFocus(bool gained) override {
        events.push_back(std::string(gained ? "focus gained" : "focus lost") + " @" + std::to_string(frames));
    }
    void typeKey(char ch) override {
        events.push_back(std::string("typed ") + ch + " @" + std::to_string(frames));
    }
    std::vector<qe::Vec2> locate(const qe::NodeSelector& s) override {
        qe::NodeSelector first = s;
        first.index = 0;
        first.indexWritten = false;
        return nodes[first.toString()];
    }
    // Each tile is one element of `tiles`: its address tells it apart wherever it moves.
    std::vector<TileSpot> locateTile(const std::string& text) override {
        std::vector<TileSpot> out;
        for (const qe::Vec2& p : tiles[text])
            out.push_back({p, &p, frames < growingUntil[text]});
        return out;
    }
    bool screenshot(const std::string& path) override {
        events.push_back("shot " + path);
        return path != "unwritable.png";
    }
    bool dump(const std::string& path) override {
        events.push_back("dump " + path);
        return true;
    }

    void record(const char* what, qe::Vec2 p) {
        events.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                         std::to_string(static_cast<int>(p.y)) + " @" + std::to_string(frames));
    }

    int frames = 0;
    int pageChangeUntil = 0;  // a page change runs until this frame
    std::vector<std::string> events;
    std::map<std::string, std::vector<qe::Vec2>> nodes;
    std::map<std::string, std::vector<qe::Vec2>> tiles;
    std::map<std::pair<float, float>, qe::Vec2> movesOnTap;
    std::map<std::string, int> growingUntil;  // the letter's tiles grow in until this frame
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    bool run(const std::string& source) { return runner_.run(qe::InputScript::parse(source)); }

    qe::LogCapture logCapture_;
    qe::MemoryLogSink* log_ = &logCapture_.sink();
    FakeTarget target_;
    qe::ScriptRunner runner_{target_};
};

TEST_F(ScriptRunnerTest, WaitStepsWholeFramesOfGameTime) {
    EXPECT_TRUE(run("wait 1\nwait 0.5\nwait 0\n"));
    EXPECT_EQ(target_.frames, 90);
}

TEST_F(ScriptRunnerTest, KeysAndFocusChangesEachRunAFrame) {
    EXPECT_TRUE(run("key space\nkey left\nkey right\nfocus lost\nfocus gained\n"));
    EXPECT_EQ(target_.events, (std::vector<std::string>{"key space", "key left", "key right", "focus lost @3",
                                                        "focus gained @4"}));
    EXPECT_EQ(target_.frames, 5);
}

TEST_F(ScriptRunnerTest, TapIsDownAndUpAFrameApart) {
    EXPECT_TRUE(run("tap 10 20\n"));
    EXPECT_EQ(target_.events, (std::vector<std::string>{"down 10,20 @0", "up 10,20 @1"}));
    EXPECT_EQ(target_.frames, 2);
}

TEST_F(ScriptRunnerTest, WheelTurnsOverItsPointThenRunsAFrame) {
    EXPECT_TRUE(run("wheel 10 20 -3\nwheel 5 6 1\n"));
    EXPECT_EQ(target_.events, (std::vector<std::string>{"wheel- 10,20 @0", "wheel+ 5,6 @1"}));
    EXPECT_EQ(target_.frames, 2);
}

TEST_F(ScriptRunnerTest, DragMovesEveryFrameAndEndsWhereItWasSent) {
    EXPECT_TRUE(run("drag 0 0 60 120 0.05\n"));  // three frames of moves
    EXPECT_EQ(target_.events, (std::vector<std::string>{"down 0,0 @0", "move 20,40 @1", "move 40,80 @2",
                                                        "move 60,120 @3", "up 60,120 @4"}));
}

TEST_F(ScriptRunnerTest, TapNodeTapsTheCentreOfTheChosenMatch) {
    target_.nodes["class=Tile"] = {{1, 1}, {2, 2}, {3, 3}};
    EXPECT_TRUE(run("tapnode class=Tile#2\ntapnode class=Tile\n"));
    EXPECT_EQ(target_.events[0], "down 3,3 @0");
    EXPECT_EQ(target_.events[2], "down 1,1 @2");
}

TEST_F(ScriptRunnerTest, TypePrefersTilesNotTappedYet) {
    target_.tiles["l"] = {{10, 0}, {20, 0}};
    target_.tiles["o"] = {{30, 0}};
    EXPECT_TRUE(run("type lol\n"));
    std::vector<std::string> downs;
    for (const auto& e : target_.events) {
        if (e.rfind("down", 0) == 0)
            downs.push_back(e.substr(0, e.find(" @")));
    }
    EXPECT_EQ(downs, (std::vector<std::string>{"down 10,0", "down 30,0", "down 20,0"}));
}

// "type here" on tiles h, e, r, e: the first e flies to a vacancy when tapped and still
// shows its letter there; the second e must be the other tile, not the first one again
// (which would send it home).
TEST_F(ScriptRunnerTest, TypeTellsATappedTileThatMovedFromTheOthers) {
    target_.tiles["h"] = {{10, 0}};
    target_.tiles["e"] = {{20, 0}, {30, 0}};
    target_.tiles["r"] = {{40, 0}};
    target_.movesOnTap[{20, 0}] = {200, 100};
    EXPECT_TRUE(run("type here\n"));
    std::vector<std::string> downs;
    for (const auto& e : target_.events) {
        if (e.rfind("down", 0) == 0)
            downs.push_back(e.substr(0, e.find(" @")));
    }
    EXPECT_EQ(downs, (std::vector<std::string>{"down 10,0", "down 20,0", "down 40,0", "down 30,0"}));
}

TEST_F(ScriptRunnerTest, TypeReusesATileWhenTheLetterHasOnlyOne) {
    target_.tiles["p"] = {{5, 5}};
    EXPECT_TRUE(run("type pp\n"));
    EXPECT_EQ(target_.events[0].substr(0, 8), "down 5,5");
    EXPECT_EQ(target_.events[2].substr(0, 8), "down 5,5");
}

// A word just dealt: its tiles grow in one by one, and a tap before a tile has grown lands
// beside it. "type" waits for each, but not for ever.
TEST_F(ScriptRunnerTest, TypeWaitsForATileStillGrowingIn) {
    target_.tiles["p"] = {{5, 5}};
    target_.tiles["i"] = {{6, 6}};
    target_.tiles["e"] = {{7, 7}};
    target_.growingUntil["i"] = 24;
    target_.growingUntil["e"] = 100000;
    EXPECT_TRUE(run("type pie\n"));
    EXPECT_EQ(target_.events[0], "down 5,5 @0");
    EXPECT_EQ(target_.events[2], "down 6,6 @24") << "the quarter second after p, then until i has grown";
    EXPECT_EQ(target_.events[4], "down 7,7 @101") << "a tile that never grows is tapped after a second";
}

TEST_F(ScriptRunnerTest, RunErrorsAreLoggedWithTheLineAndTheRestStillRuns) {
    target_.tiles["a"] = {{1, 1}};
    EXPECT_FALSE(
        run("tapnode text=Nowhere\n"
            "type ab\n"
            "shot unwritable.png\n"
            "bogus\n"
            "key back\n"));
    ASSERT_EQ(runner_.errors().size(), 4u);
    EXPECT_EQ(runner_.errors()[0].line, 4);  // the bad line is reported before anything runs
    EXPECT_TRUE(log_->contains("script line 1: tapnode: no visible node matches text=Nowhere"));
    EXPECT_TRUE(log_->contains("script line 2: type: no visible letter tile shows \"b\""));
    EXPECT_TRUE(log_->contains("script line 3: shot: cannot write unwritable.png"));
    EXPECT_TRUE(log_->contains("script line 4: unknown command \"bogus\""));
    EXPECT_EQ(target_.events.back(), "key back");
}

// The message names the selector as the script wrote it, "#0" included.
TEST_F(ScriptRunnerTest, AMissedSelectorIsReportedAsWritten) {
    target_.nodes["class=Tile"] = {{1, 1}};
    EXPECT_FALSE(run("tapnode class=Tile#1\ntapnode class=Ghost#0\n"));
    EXPECT_TRUE(log_->contains("script line 1: tapnode: no visible node matches class=Tile#1"));
    EXPECT_TRUE(log_->contains("script line 2: tapnode: no visible node matches class=Ghost#0"));
}

// Numbers past a script's bounds never reach the runner; a caller in code that asks for
// more still gets a bounded run instead of a wrapped frame count.
TEST_F(ScriptRunnerTest, WaitsAreBoundedWhateverTheCallerAsks) {
    EXPECT_FALSE(run("wait 1e30\nwait 5e9\n"));
    EXPECT_EQ(target_.frames, 0);
    runner_.wait(1e30f);
    EXPECT_EQ(target_.frames, static_cast<int>(qe::kMaxScriptSeconds * 60));
}

TEST_F(ScriptRunnerTest, InputWaitsForAPageChangeToEnd) {
    target_.pageChangeUntil = 20;
    target_.nodes["text=GO"] = {{7, 7}};
    EXPECT_TRUE(run("tapnode text=GO\nkey back\n"));
    EXPECT_EQ(target_.events[0], "down 7,7 @20");
    EXPECT_EQ(target_.events[2], "key back");

    target_.pageChangeUntil = 100000;  // a page change that never ends is waited out, not forever
    target_.events.clear();
    const int before = target_.frames;
    EXPECT_TRUE(run("tap 1 1\n"));
    EXPECT_EQ(target_.frames - before, 600 + 2);
}

TEST_F(ScriptRunnerTest, KeysTypesEachCharacterAFrameApartAfterAPageChange) {
    target_.pageChangeUntil = 5;
    EXPECT_TRUE(run("keys aB3\nkey enter\n"));
    EXPECT_EQ(target_.events,
              (std::vector<std::string>{"typed a @5", "typed B @6", "typed 3 @7", "key enter"}));
    EXPECT_EQ(target_.frames, 9);
}

TEST_F(ScriptRunnerTest, QuitStopsTheScript) {
    EXPECT_TRUE(run("key menu\nquit\nkey back\n"));
    EXPECT_TRUE(runner_.quitRequested());
    EXPECT_EQ(target_.events, (std::vector<std::string>{"key menu"}));
}

}  // namespace
