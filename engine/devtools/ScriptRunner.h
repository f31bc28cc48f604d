// Plays an InputScript against a running engine, one frame at a time. The same runner
// drives headless runs of the host and the test harness; what "a frame", "a touch" or "a
// screenshot" means is the target's business.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "devtools/InputScript.h"
#include "devtools/NodeSelector.h"

namespace qe {

class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    // Runs one frame of `dt` seconds of game time.
    virtual void stepFrame(float dt) = 0;
    // One finger, in world points.
    virtual void touchDown(Vec2 world) = 0;
    virtual void touchMove(Vec2 world) = 0;
    virtual void touchUp(Vec2 world) = 0;
    // The mouse wheel turned by `lines` notches (positive: away from the player) over `world`.
    virtual void turnWheel(Vec2 world, float lines) = 0;
    // "back", "menu", "backspace", "enter", "space", "left" or "right".
    virtual void pressKey(const std::string& name) = 0;
    // The window lost (false) or gained (true) the focus, as when the player switches away.
    virtual void changeFocus(bool gained) { (void)gained; }
    // One character of the keyboard (a letter or digit), as the window host types it.
    virtual void typeKey(char ch) = 0;
    // World centres of the visible nodes matching the selector (its index ignored), in
    // drawing order.
    virtual std::vector<Vec2> locate(const NodeSelector& selector) = 0;
    // One visible letter tile: the world point to tap, what tells it apart from the others
    // while it moves (the node; null when the target cannot tell), and whether it is still
    // growing in, drawn smaller than its own size, so that a tap at the point misses it.
    struct TileSpot {
        Vec2 point;
        const void* id = nullptr;
        bool growing = false;
    };
    // The visible letter tiles showing exactly `text`, in drawing order
    // (NodeInspector::findTiles).
    virtual std::vector<TileSpot> locateTile(const std::string& text) = 0;
    // Writes a PNG of the current frame / the node tree as JSON; false with a log line on failure.
    virtual bool screenshot(const std::string& path) = 0;
    virtual bool dump(const std::string& path) = 0;
    // True once the app has left (the rest of the script is skipped).
    virtual bool finished() const { return false; }
    // True while a page change is on, when the engine ignores input.
    virtual bool changingPage() const { return false; }
};

class ScriptRunner {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    // Pause after each typed letter, so the tile's move has started before the next tap.
    static constexpr float kTypeGap = 0.25f;
    // Longest wait for a page change to end before an input command goes ahead.
    static constexpr float kSettleLimit = 10.0f;
    // Longest wait for a letter tile still growing in before "type" taps it.
    static constexpr float kGrowLimit = 1.0f;

    explicit ScriptRunner(ScriptTarget& target) : target_(target) {}

    // Runs every command in order until the end or "quit". Errors of the script (its
    // bad lines) and of the run (no node to tap, a file not written) are logged with the
    // line number. Returns true when there were none.
    bool run(const InputScript& script);
    // Whether the script ended with "quit" or the app left before its end.
    bool quitRequested() const { return quit_; }
    const std::vector<ScriptError>& errors() const { return errors_; }

    // Game time of each frame that tap, drag and typeKeys run after an input event (kFrame unless
    // set); the test harness sets 0 for tests that want input to take no game time.
    void setInputFrame(float dt) { inputFrame_ = dt; }

    // Single commands, also used by the test harness. Each runs the frames it needs.
    void wait(float seconds);
    void tap(Vec2 world);
    void drag(Vec2 from, Vec2 to, float seconds);
    // False when no visible node matches.
    bool tapNode(const NodeSelector& selector);
    // Taps a tile showing each character, as a player would: a tile still growing in is
    // waited for (at most kGrowLimit), since a tap before it has grown lands beside it.
    // False (after tapping what it could) when some character has no tile; `missing` gets it.
    bool type(const std::string& text, std::string* missing = nullptr);
    // Types each character on the keyboard, with one frame after each.
    void typeKeys(const std::string& text);

    // Runs frames while a page change is on (at most kSettleLimit of game time), as a
    // player waits for the next page before touching it. Input commands call it first.
    void settle();

private:
    void runCommand(const ScriptCommand& command);
    void fail(int line, const std::string& message);

    ScriptTarget& target_;
    std::vector<ScriptError> errors_;
    bool quit_ = false;
    float inputFrame_ = kFrame;
};

}  // namespace qe
