// The engine set up for one test the way the game runs it, with everything a test needs
// to own: a manual clock, a temporary writable directory, the language and the random
// seed, and recorders in place of the log, the sound, the host and the plug-ins.
//
//   qe::EngineHarness h;                      // or h({.language = qe::Language::Chinese})
//   h.runScene(MyPage::scene());
//   h.tapNode("text=START");
//   h.advance(1.2);
//   EXPECT_TRUE(h.find("class=SpellResultPage"));
//   EXPECT_EQ(h.audio().calls().back(), "playEffect c/music/spl_btn.mp3");
//
// Pitfall: the engine's services are process-wide singletons, so only one harness may
// exist at a time (a second one throws std::logic_error); its destructor puts every
// service back to a quiet default.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Log.h"
#include "devtools/EngineDriver.h"
#include "devtools/NodeInspector.h"
#include "devtools/NodeSelector.h"
#include "devtools/ScriptRunner.h"
#include "platform/Language.h"
#include "plugin/PluginRegistry.h"
#include "testing/LogCapture.h"
#include "testing/ScratchDir.h"

namespace qe {

class Node;
class Scene;
class OffscreenRenderer;
class RecordingAudioBackend;
class RecordingHostServices;

class EngineHarness {
public:
    struct Options {
        Size viewSize{640, 1136};
        Language language = Language::English;
        long seed = 1;
        // Asset root; empty keeps the build's generated assets.
        std::string assetRoot;
        // Output pixels per point of the offscreen renderer.
        float pixelsPerPoint = 1;
        // Whether advance() draws every frame it runs. Off, it draws only its last one:
        // a minute of game time then costs little, and what a test can see afterwards is
        // the same. step() and the input calls always draw.
        bool drawEveryFrame = false;
        // Game time of the frame each input call (tap, touchDown, drag, key, type's taps)
        // and runScene run. 0 makes them take no time, so now() is exactly the time waited.
        float inputFrame = ScriptRunner::kFrame;
    };

    EngineHarness() : EngineHarness(Options{}) {}
    explicit EngineHarness(const Options& options);
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    // ---- Clock (game time; nothing here reads the wall clock) ---------------------------
    static constexpr float kFrame = ScriptRunner::kFrame;
    // One frame of `dt` seconds, drawn.
    void step(float dt = kFrame);
    // `frames` frames of `dt` seconds each, every one drawn.
    void step(float dt, int frames);
    // Whole 1/60-s frames, then one frame of the remainder, so the total is exact. Only
    // the last is drawn unless Options::drawEveryFrame.
    void advance(double seconds);
    // Runs frames until `done()` holds (checked after each) or `maxSeconds` of game time
    // have passed; returns whether it held. The last frame is drawn.
    bool advanceUntil(const std::function<bool()>& done, double maxSeconds);
    // Runs `seconds - now()` more (nothing when that is not positive), like advance().
    void advanceTo(double seconds);
    // Game seconds run since runScene() put the first page on stage; its first frame is 0.
    double now() const { return driver_.gameTime() - clockStart_; }
    // Runs the first page (asserts when a page already runs) and one input frame.
    void runScene(Scene* scene);

    // ---- Input (world points, y up; each call runs the frames it needs) -----------------
    void tap(Vec2 world);
    void touchDown(Vec2 world);
    void touchMove(Vec2 world);
    void touchUp(Vec2 world);
    void drag(Vec2 from, Vec2 to, float seconds);
    // The mouse wheel over `world`, `lines` notches (positive: away from the player).
    void wheel(Vec2 world, float lines);
    // Taps the centre of the node `selector` names; false (and a log line) when none shows.
    bool tapNode(const std::string& selector);
    bool tapNode(const Node* node);
    // "back", "menu", "backspace", "enter", "space", "left" or "right", then an input frame.
    void key(const std::string& name);
    // The window losing (false) or gaining (true) the focus, then an input frame: the
    // handler set with driver().setFocusHandler(), else the director stops or starts.
    void focus(bool gained);
    // Types each character on the keyboard (letters and digits), one frame after each.
    void typeKeys(const std::string& text);
    // Taps the letter tiles showing each character; false when one is missing.
    bool type(const std::string& text);
    // Plays a script (see InputScript.h); false when it had errors (they are in the log).
    bool runScript(const std::string& source);

    // ---- Looking (shown nodes of the running page, in drawing order) --------------------
    Node* find(const std::string& selector);
    std::vector<Node*> findAll(const std::string& selector);
    template <class T>
    T* find(const std::string& selector) {
        return dynamic_cast<T*>(find(selector));
    }
    // Every shown node of C++ type T (or derived), in drawing order.
    template <class T>
    std::vector<T*> findAllOf() {
        std::vector<T*> out;
        NodeInspector::forEachInDrawingOrder(runningScene(), true, [&out](Node& n) {
            if (T* t = dynamic_cast<T*>(&n))
                out.push_back(t);
        });
        return out;
    }
    // Text of a label or titled button; empty when it has none.
    static std::string textOf(const Node* node);
    Node* runningScene() const;
    std::string dumpJson() const;
    // The colour under `world` in the last drawn frame.
    Color4B pixelAt(Vec2 world) const;
    // Writes the last drawn frame as PNG; false with a log line.
    bool screenshot(const std::string& path) const;

    // ---- What the engine did ----------------------------------------------------------
    MemoryLogSink& log() { return log_.sink(); }
    RecordingAudioBackend& audio() { return *audio_; }
    RecordingHostServices& host() { return *host_; }
    // The offscreen output, holding the last drawn frame.
    OffscreenRenderer& renderer() { return *renderer_; }
    EngineDriver& driver() { return driver_; }
    // Makes `name` loadable through the plug-in registry as a new P (a recording plug-in).
    template <class P>
    void providePlugin(const std::string& name) {
        providedPlugins_.push_back(name);
        PluginRegistry::shared().registerFactory(name, [] { return std::make_unique<P>(); });
    }
    // The lines a loaded recording plug-in has recorded; empty when it is not loaded.
    std::vector<std::string> pluginCalls(const std::string& name) const;

    // The writable directory, a fresh scratch directory (ends with '/'), removed by the
    // destructor.
    const std::string& writableDir() const { return writableDir_; }

private:
    // Claims the one-harness slot for the harness's lifetime; first member, so a second
    // harness throws before it touches any service.
    struct OneAtATime {
        OneAtATime();
        ~OneAtATime();
        OneAtATime(const OneAtATime&) = delete;
        OneAtATime& operator=(const OneAtATime&) = delete;
    };

    OneAtATime slot_;
    ScratchDir scratch_{"harness"};
    LogCapture log_;
    std::string writableDir_;
    std::string previousWritableDir_;
    std::string previousAssetRoot_;
    RecordingAudioBackend* audio_ = nullptr;
    RecordingHostServices* host_ = nullptr;
    std::unique_ptr<OffscreenRenderer> renderer_;
    EngineDriver driver_;
    ScriptRunner runner_;
    std::vector<std::string> providedPlugins_;
    bool drawEveryFrame_ = false;
    float inputFrame_ = ScriptRunner::kFrame;
    double clockStart_ = 0;
};

}  // namespace qe
