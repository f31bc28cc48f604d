// Drives the shared director the way a player and a test do: frames of a given dt, one
// finger and the keys, and looks at the running page (find nodes, dump, screenshot).
// The headless host and the test harness both play scripts through it.
#pragma once

#include <functional>
#include <string>

#include "devtools/ScriptRunner.h"

namespace qe {

class Node;
class Renderer;

class EngineDriver : public ScriptTarget {
public:
    // `renderer` serves screenshots; may be null (then no screenshot). It need not be the
    // director's: a headless run draws only when a screenshot is taken.
    explicit EngineDriver(Renderer* renderer) : renderer_(renderer) {}

    void stepFrame(float dt) override;
    void touchDown(Vec2 world) override;
    void touchMove(Vec2 world) override;
    void touchUp(Vec2 world) override;
    void turnWheel(Vec2 world, float lines) override;
    void pressKey(const std::string& name) override;
    void typeKey(char ch) override;
    void changeFocus(bool gained) override;
    // What the host does when its window loses or gains the focus (the run loop's pause and
    // resume). Without one, the director stops and starts its frames.
    void setFocusHandler(std::function<void(bool gained)> handler) { focusHandler_ = std::move(handler); }
    std::vector<Vec2> locate(const NodeSelector& selector) override;
    std::vector<TileSpot> locateTile(const std::string& text) override;
    bool screenshot(const std::string& path) override;
    bool dump(const std::string& path) override;
    bool finished() const override;
    bool changingPage() const override;

    // Game seconds of every frame stepped so far.
    double gameTime() const { return gameTime_; }
    // The page the director shows, or null before the first frame.
    Node* root() const;
    // World points (y up) to view points (y down from the top-left of the view).
    Vec2 worldToView(Vec2 world) const;

    // Writes what `renderer` shows as PNG: the last frame when the director draws into it
    // (a window's is drawn again offscreen), else the stage drawn now. False with a log line.
    static bool savePng(Renderer& renderer, const std::string& path);

private:
    Renderer* renderer_;
    double gameTime_ = 0;
    bool fingerDown_ = false;
    Vec2 lastFinger_;
    std::function<void(bool)> focusHandler_;
};

}  // namespace qe
