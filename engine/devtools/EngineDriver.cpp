/*
 * Turns script steps into calls on the shared director and reads the stage back for the script.
 * Touches, keys and wheel turns are only queued there, so their effect shows after the next
 * stepFrame. Positions come in as world points and pass through worldToView first; nodes are
 * looked up from the page on stage and answered with points to tap inside the visible area. The
 * driver's own state is small: the finger, the focus handler, the screenshot renderer and the
 * summed time.
 */
#include "devtools/EngineDriver.h"

#include "base/Log.h"
#include "core/Director.h"
#include "devtools/NodeInspector.h"
#include "render/OffscreenRenderer.h"
#include "scene/Scene.h"

namespace qe {

namespace {

// The script's one finger; any id works as long as it stays the same.
constexpr int kFingerId = 1;

// Where to tap each node that shows on screen; nodes scrolled or moved out of sight drop out.
std::vector<Vec2> tapPoints(const std::vector<Node*>& nodes) {
    const Director& d = Director::shared();
    const Rect view(d.visibleOrigin(), d.visibleSize());
    // May end up shorter than `nodes`, so an index here does not lead back to the node at the same
    // index there.
    std::vector<Vec2> out;
    for (Node* n : nodes) {
        if (const auto p = NodeInspector::tapPoint(*n, view))
            out.push_back(*p);
    }
    return out;
}

}  // namespace

void EngineDriver::stepFrame(float dt) {
    Director::shared().mainLoop(dt);
    // Added even while the director is stopped and mainLoop does nothing, so this sums the time
    // stepped, not the time the pages saw.
    gameTime_ += dt;
}

Vec2 EngineDriver::worldToView(Vec2 world) const {
    const Director& d = Director::shared();
    const Vec2 origin = d.visibleOrigin();
    // World y grows upward and view y downward. With a visible origin of (0, 0) and a design
    // height of 320, world (50, 100) becomes view (50, 220).
    return {world.x - origin.x, d.winSize().height - (world.y - origin.y)};
}

void EngineDriver::touchDown(Vec2 world) {
    // A second down without an up would be ignored by the director; lift the finger first.
    if (fingerDown_)
        Director::shared().dispatchTouchEnded(kFingerId, worldToView(lastFinger_));
    Director::shared().dispatchTouchBegan(kFingerId, worldToView(world));
    fingerDown_ = true;
    // Needed by a second down, which lifts the finger where it last was. touchUp leaves it alone
    // because the next down sets it anew.
    lastFinger_ = world;
}

void EngineDriver::touchMove(Vec2 world) {
    if (!fingerDown_) {
        log("script: move without a finger down is ignored");
        return;
    }
    Director::shared().dispatchTouchMoved(kFingerId, worldToView(world));
    lastFinger_ = world;
}

void EngineDriver::turnWheel(Vec2 world, float lines) {
    Director::shared().dispatchWheel(worldToView(world), lines);
}

void EngineDriver::touchUp(Vec2 world) {
    if (!fingerDown_) {
        log("script: up without a finger down is ignored");
        return;
    }
    Director::shared().dispatchTouchEnded(kFingerId, worldToView(world));
    fingerDown_ = false;
}

// Names match exactly and are the same set that isKeyName in InputScript.cpp accepts. Change both
// together, or a script that parses will only log an unknown key when it runs.
void EngineDriver::pressKey(const std::string& name) {
    if (name == "back") {
        Director::shared().dispatchKeyBack();
    } else if (name == "menu") {
        Director::shared().dispatchKeyMenu();
    } else if (name == "backspace") {
        Director::shared().dispatchKeyBackspace();
    } else if (name == "enter") {
        Director::shared().dispatchKeyEnter();
    } else if (name == "space") {
        Director::shared().dispatchKey(Key::Space);
    } else if (name == "left") {
        Director::shared().dispatchKey(Key::Left);
    } else if (name == "right") {
        Director::shared().dispatchKey(Key::Right);
    } else {
        log("script: unknown key \"%s\" (back, menu, backspace, enter, space, left or right)", name.c_str());
    }
}

void EngineDriver::changeFocus(bool gained) {
    // An installed handler replaces the default completely: the director is not touched here, so
    // stopping and restarting frames is then up to the handler.
    if (focusHandler_) {
        focusHandler_(gained);
    } else if (gained) {
        Director::shared().startAnimation();
    } else {
        Director::shared().stopAnimation();
    }
}

void EngineDriver::typeKey(char ch) {
    Director::shared().dispatchKeyTyped(ch);
}

bool EngineDriver::finished() const {
    return Director::shared().isEnded();
}

bool EngineDriver::changingPage() const {
    const Director& d = Director::shared();
    // The second test covers the gap after a push, pop or replace: the stack has changed at once,
    // but the new page goes on stage only at the next frame.
    return d.isInTransition() || d.topScene() != d.runningScene();
}

Node* EngineDriver::root() const {
    return Director::shared().runningScene();
}

std::vector<Vec2> EngineDriver::locate(const NodeSelector& selector) {
    return tapPoints(NodeInspector::findAll(root(), selector));
}

std::vector<ScriptTarget::TileSpot> EngineDriver::locateTile(const std::string& text) {
    const Director& d = Director::shared();
    const Rect view(d.visibleOrigin(), d.visibleSize());
    std::vector<TileSpot> out;
    for (Node* n : NodeInspector::findTiles(root(), text)) {
        if (const auto p = NodeInspector::tapPoint(*n, view))
            out.push_back({*p, n, NodeInspector::isGrowing(*n)});
    }
    return out;
}

bool EngineDriver::screenshot(const std::string& path) {
    if (!renderer_) {
        log("screenshot: no renderer to take %s from", path.c_str());
        return false;
    }
    return savePng(*renderer_, path);
}

bool EngineDriver::dump(const std::string& path) {
    return NodeInspector::writeDump(root(), path);
}

bool EngineDriver::savePng(Renderer& renderer, const std::string& path) {
    auto& director = Director::shared();
    auto* offscreen = dynamic_cast<OffscreenRenderer*>(&renderer);
    if (offscreen) {
        // A renderer that does not draw every frame (headless runs) draws the stage now.
        if (director.renderer() != offscreen)
            director.drawScene(*offscreen);
        return offscreen->savePng(path);
    }
    // A window's back buffer is undefined after present: draw the stage again offscreen.
    OffscreenRenderer copy(renderer.viewSize(), renderer.pixelsPerPoint());
    // Giving up here comes before anything is written to `path`.
    if (!copy.ok()) {
        log("screenshot: cannot make an offscreen renderer for %s", path.c_str());
        return false;
    }
    // Draws without going through mainLoop, so taking a picture delivers no input and advances no
    // game time.
    director.drawScene(copy);
    return copy.savePng(path);
}

}  // namespace qe
