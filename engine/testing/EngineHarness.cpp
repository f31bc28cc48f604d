/*
 * Sets up the engine's singletons for a test and drives them frame by frame on a simulated clock.
 * The constructor swaps in an offscreen renderer, recording backends and a scratch directory, and
 * the destructor takes them out again. Input goes through driver_ and runner_, usually followed by
 * a short frame that lets the game react. In between, the advance calls move time on, and the
 * finders and pixel reads look at the result.
 */
#include "testing/EngineHarness.h"

#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "audio/SilentAudioBackend.h"
#include "core/Director.h"
#include "devtools/NodeInspector.h"
#include "platform/Application.h"
#include "platform/FileUtils.h"
#include "platform/HostServices.h"
#include "platform/RecordingHostServices.h"
#include "platform/Settings.h"
#include "plugin/RecordingAdsPlugin.h"
#include "plugin/RecordingAnalyticsPlugin.h"
#include "plugin/RecordingSocialPlugin.h"
#include "render/OffscreenRenderer.h"
#include "scene/Scene.h"
#include "speech/SpeechSynthesizer.h"

namespace fs = std::filesystem;

namespace qe {

namespace {

std::atomic<bool> g_harnessAlive{false};

}  // namespace

EngineHarness::OneAtATime::OneAtATime() {
    // A real check, not an assert: two harnesses would share every engine singleton and
    // the second's destructor would tear down the first's services.
    if (g_harnessAlive.exchange(true))
        throw std::logic_error("EngineHarness: only one may exist at a time");
}

// Frees the slot, so the next test can build its harness.
EngineHarness::OneAtATime::~OneAtATime() {
    g_harnessAlive = false;
}

// driver_ takes the pointer held by renderer_, and runner_ takes driver_. Members are built in the
// order the class declares them, so that order has to stay renderer_, driver_, runner_.
EngineHarness::EngineHarness(const Options& options)
    : renderer_(std::make_unique<OffscreenRenderer>(options.viewSize, options.pixelsPerPoint)),
      driver_(renderer_.get()),
      runner_(driver_),
      drawEveryFrame_(options.drawEveryFrame),
      inputFrame_(options.inputFrame) {
    runner_.setInputFrame(inputFrame_);

    auto& files = FileUtils::shared();
    // Both paths are read before anything is redirected, since the destructor puts them back.
    previousWritableDir_ = files.writablePath();
    previousAssetRoot_ = files.assetRoot();
    files.setWritableDir(scratch_.str());
    writableDir_ = files.writablePath();
    if (!options.assetRoot.empty())
        files.setAssetRoot(options.assetRoot);
    // Comes after the change of writable directory, so that the settings are reopened with the
    // scratch directory in place.
    Settings::shared().reopen();

    Application::setLanguageOverride(options.language);
    // The same seed gives the same drand48() and lrand48() sequence, so a run can be repeated.
    srand48(options.seed);

    auto audio = std::make_unique<RecordingAudioBackend>();
    // The plain pointer is taken before ownership moves to the engine. It is good only until
    // another backend is set, as the destructor does.
    audio_ = audio.get();
    AudioEngine::shared().setBackend(std::move(audio));
    // The harness's clock runs far ahead of the speech worker: each result comes in the
    // frame after its request.
    SpeechSynthesizer::shared().setWaitsInPump(true);
    auto host = std::make_unique<RecordingHostServices>();
    host_ = host.get();
    HostServices::install(std::move(host));

    auto& director = Director::shared();
    // The reset comes first; the window size and renderer are set on the cleared director.
    director.reset();
    director.setWinSize(options.viewSize);
    director.setRenderer(renderer_.get());
}

EngineHarness::~EngineHarness() {
    auto& director = Director::shared();
    director.reset();
    // The director must let go of the renderer before renderer_ is destroyed below, or it would
    // hold a dangling pointer.
    director.setRenderer(nullptr);
    director.startAnimation();
    renderer_.reset();

    auto& plugins = PluginRegistry::shared();
    plugins.end();
    // Only the factories this harness provided are removed; others stay registered. The plugins
    // have been ended by then.
    for (const auto& name : providedPlugins_)
        plugins.unregisterFactory(name);
    HostServices::install(nullptr);
    AudioEngine::shared().setBackend(std::make_unique<SilentAudioBackend>());
    // Drops queued requests and waiting results, so no speech handler of this test runs in a later
    // one.
    SpeechSynthesizer::shared().shutdown();
    SpeechSynthesizer::shared().setWaitsInPump(false);
    Application::setLanguageOverride(std::nullopt);

    auto& files = FileUtils::shared();
    files.setWritableDir(previousWritableDir_);
    files.setAssetRoot(previousAssetRoot_);
    // The scratch directory, the log capture and the one-harness slot go with the members.
}

void EngineHarness::step(float dt) {
    driver_.stepFrame(dt);
}

void EngineHarness::step(float dt, int frames) {
    for (int i = 0; i < frames; ++i)
        step(dt);
}

void EngineHarness::advance(double seconds) {
    // Written this way round so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0))
        return;
    // The small slack keeps 0.1 s from becoming 5 frames plus a 1e-9-s sliver.
    const auto frames = static_cast<long>(std::floor(seconds / kFrame + 1e-4));
    // What the whole frames leave over becomes one shorter last frame. With a frame of 1/60 s,
    // 0.11 s is 6.6 frames: 6 whole ones and a rest of 0.01 s, 7 steps in all. For 0.1 s the rest
    // is about zero, possibly just below it, and adds no step.
    const double rest = seconds - static_cast<double>(frames) * kFrame;
    const bool restFrame = rest > 1e-6;
    const long total = frames + (restFrame ? 1 : 0);
    auto& director = Director::shared();
    for (long i = 0; i < total; ++i) {
        const bool last = i == total - 1;
        // The frames in between run their logic only; drawing them would show nothing.
        if (!drawEveryFrame_ && !last)
            director.setRenderer(nullptr);
        step(restFrame && last ? static_cast<float>(rest) : kFrame);
        // Put back after each step, so the last frame is drawn and the director is left with its
        // renderer.
        director.setRenderer(renderer_.get());
    }
}

void EngineHarness::advanceTo(double seconds) {
    // A time already reached gives zero or less, and advance() then runs nothing: the clock cannot
    // go back.
    advance(seconds - now());
}

bool EngineHarness::advanceUntil(const std::function<bool()>& done, double maxSeconds) {
    auto& director = Director::shared();
    // Rounded up to whole frames: at 1/60 s, 0.11 s allows 7, while the slack keeps 0.1 s at 6.
    const auto frames = static_cast<long>(std::ceil(maxSeconds / kFrame - 1e-4));
    for (long i = 0; i < frames; ++i) {
        if (!drawEveryFrame_)
            director.setRenderer(nullptr);
        step(kFrame);
        director.setRenderer(renderer_.get());
        // Asked after each frame, not before the first, so a condition that already holds still
        // costs one frame.
        if (done()) {
            // The frames above may have run without a renderer, so the current state is drawn here
            // for pixelAt() and screenshot().
            director.drawScene(*renderer_);
            return true;
        }
    }
    director.drawScene(*renderer_);
    // Asked once more after the last frame, so `done` should bear repeated calls.
    return done();
}

void EngineHarness::runScene(Scene* scene) {
    assert(scene && "EngineHarness::runScene: null scene");
    Director::shared().runWithScene(scene);
    // The scene's first frame runs before the clock start is taken, so that frame does not count
    // in the test's time.
    step(inputFrame_);
    clockStart_ = driver_.gameTime();
}

void EngineHarness::tap(Vec2 world) {
    runner_.tap(world);
}

void EngineHarness::touchDown(Vec2 world) {
    driver_.touchDown(world);
    // The touch stays down across this frame and later ones until touchUp(), so a test can advance
    // time in between to make a long press.
    step(inputFrame_);
}

void EngineHarness::touchMove(Vec2 world) {
    driver_.touchMove(world);
    step(inputFrame_);
}

void EngineHarness::touchUp(Vec2 world) {
    driver_.touchUp(world);
    step(inputFrame_);
}

void EngineHarness::wheel(Vec2 world, float lines) {
    driver_.turnWheel(world, lines);
    step(inputFrame_);
}

void EngineHarness::drag(Vec2 from, Vec2 to, float seconds) {
    runner_.drag(from, to, seconds);
}

bool EngineHarness::tapNode(const std::string& selector) {
    std::string why;
    const auto parsed = NodeSelector::parse(selector, &why);
    if (!parsed) {
        // A selector that does not parse and one that matches nothing both return false; the log
        // line tells them apart.
        qe::log("harness: %s", why.c_str());
        return false;
    }
    if (!runner_.tapNode(*parsed)) {
        qe::log("harness: no shown node matches %s", selector.c_str());
        return false;
    }
    return true;
}

bool EngineHarness::tapNode(const Node* node) {
    const auto& d = Director::shared();
    // A null node, a hidden one and one without a tap point inside the visible area all end up as
    // an empty `at`.
    const auto at = node && NodeInspector::isShown(*node)
                        ? NodeInspector::tapPoint(*node, Rect(d.visibleOrigin(), d.visibleSize()))
                        : std::nullopt;
    if (!at) {
        qe::log("harness: the node to tap does not show on screen");
        return false;
    }
    tap(*at);
    return true;
}

void EngineHarness::key(const std::string& name) {
    // Settles the runner before the key goes in; the touch, wheel and focus calls here go straight
    // to the driver.
    runner_.settle();
    driver_.pressKey(name);
    step(inputFrame_);
}

void EngineHarness::focus(bool gained) {
    driver_.changeFocus(gained);
    step(inputFrame_);
}

void EngineHarness::typeKeys(const std::string& text) {
    runner_.typeKeys(text);
}

bool EngineHarness::type(const std::string& text) {
    std::string missing;
    if (runner_.type(text, &missing))
        return true;
    qe::log("harness: no letter tile shows \"%s\"", missing.c_str());
    return false;
}

bool EngineHarness::runScript(const std::string& source) {
    // A separate runner on the same driver: the script acts on the running game and moves its
    // clock, but the input frame set on runner_ does not carry over.
    ScriptRunner runner(driver_);
    return runner.run(InputScript::parse(source));
}

Node* EngineHarness::find(const std::string& selector) {
    std::string why;
    const auto parsed = NodeSelector::parse(selector, &why);
    if (!parsed) {
        qe::log("harness: %s", why.c_str());
        return nullptr;
    }
    return NodeInspector::find(runningScene(), *parsed);
}

std::vector<Node*> EngineHarness::findAll(const std::string& selector) {
    std::string why;
    const auto parsed = NodeSelector::parse(selector, &why);
    if (!parsed) {
        qe::log("harness: %s", why.c_str());
        return {};
    }
    return NodeInspector::findAll(runningScene(), *parsed);
}

std::string EngineHarness::textOf(const Node* node) {
    // Empty for a null node as well as for one without text.
    if (!node)
        return {};
    return NodeInspector::facts(*node).text.value_or(std::string());
}

Node* EngineHarness::runningScene() const {
    return Director::shared().runningScene();
}

std::string EngineHarness::dumpJson() const {
    return NodeInspector::dumpJson(runningScene());
}

Color4B EngineHarness::pixelAt(Vec2 world) const {
    // Reads the last picture drawn, so a change made since then shows only after another drawn
    // frame.
    return renderer_->pixelAt(world);
}

bool EngineHarness::screenshot(const std::string& path) const {
    return renderer_->savePng(path);
}

std::vector<std::string> EngineHarness::pluginCalls(const std::string& name) const {
    Plugin* plugin = PluginRegistry::shared().find(name);
    // The cast of a null plugin is null too, so an unknown name falls through to the empty list,
    // as does a plugin of another type. An empty result therefore does not prove that the plugin
    // was there and went uncalled.
    if (auto* p = dynamic_cast<RecordingAnalyticsPlugin*>(plugin))
        return p->calls();
    if (auto* p = dynamic_cast<RecordingAdsPlugin*>(plugin))
        return p->calls();
    if (auto* p = dynamic_cast<RecordingSocialPlugin*>(plugin))
        return p->calls();
    return {};
}

}  // namespace qe
