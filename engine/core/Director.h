// Runs the game: the page stack, one frame at a time, on a clock the host supplies.
//
// A frame (mainLoop(dt)): deliver the queued input, run the frame hooks, run actions and
// then timers with dt, advance a page transition, apply a pending page change, drain the
// release pool, draw into the attached renderer. The director never reads the wall clock;
// hosts pass the real dt, tests pass exact dts.
//
// Pages: runWithScene/pushScene/popScene/replaceScene change the stack at once and the
// page on stage at the next frame. Without a transition the outgoing page gets
// onExitTransitionDidStart, onExit, then the incoming page onEnter,
// onEnterTransitionDidFinish. Through a FadeTransition: outgoing onExitTransitionDidStart,
// incoming onEnter; when the fade ends, outgoing onExit, incoming
// onEnterTransitionDidFinish. A page that leaves the stack is cleaned up (its actions and
// timers dropped); a page pushed over only leaves the stage until it is on top again.
// Touches and keys are not delivered while a transition runs.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "actions/ActionManager.h"
#include "base/Geometry.h"
#include "base/RefPtr.h"
#include "core/Scheduler.h"
#include "input/KeyDispatcher.h"
#include "input/KeyHandler.h"
#include "input/TouchDispatcher.h"
#include "platform/View.h"

namespace qe {

class Renderer;
class Scene;
class Touch;
class FadeTransition;

class Director {
public:
    // The one director of the process.
    static Director& shared();

    // ---- Pages ------------------------------------------------------------------------
    // The first page; refused with a log line when a page already runs.
    void runWithScene(Scene* scene);
    // Puts `scene` (or a FadeTransition wrapping it) over the running page.
    void pushScene(Scene* scene);
    // Back to the page below; with none below, ends the director.
    void popScene();
    // Replaces the top page (the old one is cleaned up).
    void replaceScene(Scene* scene);
    // The page on stage (the outgoing one while a transition runs); null before the first.
    Scene* runningScene() const { return running_.get(); }
    // The page the stack has on top (the next one on stage).
    Scene* topScene() const;
    std::size_t sceneCount() const { return stack_.size(); }
    bool isInTransition() const { return transition_.get() != nullptr; }

    // ---- View ---------------------------------------------------------------------------
    // The view the host draws into: its frame size in pixels, set by the host, and the
    // design size the pages are laid out in.
    View& view() const { return View::shared(); }
    // The logical window in points: the view's design size (the app's, unless set).
    Size winSize() const { return view().designSize(); }
    void setWinSize(Size size) { view().setDesignSize(size); }
    Size visibleSize() const { return view().visibleSize(); }
    Vec2 visibleOrigin() const { return view().visibleOrigin(); }
    // View point (y down, points) to world point (y up).
    Vec2 viewToWorld(Vec2 viewPoint) const { return {viewPoint.x, winSize().height - viewPoint.y}; }

    // ---- Loop ---------------------------------------------------------------------------
    // Runs one frame of `dt` seconds (negative counts as 0).
    void mainLoop(float dt);
    // Seconds between frames the host should aim for (1/60 by default).
    void setAnimationInterval(float seconds);
    float animationInterval() const { return animationInterval_; }
    // While stopped, mainLoop() does nothing, so neither frames nor ticks run; the first
    // frame after startAnimation() counts as 0 s, so time spent stopped is not game time.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Asks the host to leave its loop; every page is taken down at the next frame.
    void end();
    bool isEnded() const { return ended_; }
    // True when the next frame may look different: input is queued, an action or timer
    // runs, a transition or page change is on, a node changed since the last draw, or a
    // frame hook says it has work waiting.
    bool needsRedraw() const;
    // Frames run so far and the dt of the last one.
    std::uint64_t frameCount() const { return frames_; }
    float deltaTime() const { return lastDt_; }

    // Not owned; may be null (no drawing). Must outlive its attachment.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }
    void setClearColor(Color4F color) { clearColor_ = color; }
    Color4F clearColor() const { return clearColor_; }
    // Draws the stage into `renderer` now (mainLoop does it after each frame).
    void drawScene(Renderer& renderer);
    // `hook` runs at the start of every frame; returns an id for removeFrameHook().
    // `hasWork`, when given, tells needsRedraw() that the hook has something to do (work
    // that arrives from another thread), so a host that sleeps while idle runs a frame.
    int addFrameHook(std::function<void()> hook, std::function<bool()> hasWork = {});
    void removeFrameHook(int id);

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actionManager_; }
    TouchDispatcher& touchDispatcher() { return touchDispatcher_; }
    KeyDispatcher& keyDispatcher() { return keyDispatcher_; }

    // ---- Input from the host (queued; delivered at the start of the next frame) ---------
    // `viewPoint` in view points, y down. A began for an id that is still down cancels the
    // old touch first; moves and ends of unknown ids are ignored.
    void dispatchTouchBegan(int id, Vec2 viewPoint);
    void dispatchTouchMoved(int id, Vec2 viewPoint);
    void dispatchTouchEnded(int id, Vec2 viewPoint);
    void dispatchTouchCancelled(int id, Vec2 viewPoint);
    // Delivered to the key-enabled layers of the page on top only.
    void dispatchKeyBack();
    void dispatchKeyMenu();
    void dispatchKeyBackspace();
    void dispatchKeyEnter();
    // Any key but Typed (use dispatchKeyTyped), like the calls above.
    void dispatchKey(Key key);
    // One typed ASCII letter or digit; any other character is dropped here, so handlers
    // see only what a player types into a word or a menu.
    void dispatchKeyTyped(char ch);
    // The mouse wheel turned by `lines` notches (positive: away from the player) with the
    // pointer at `viewPoint`; offered to the page on top (Node::wheelTurned).
    void dispatchWheel(Vec2 viewPoint, float lines);

    // Takes every page down, drops every action, timer, handler, queued input and hook,
    // resets the view and drains the release pool: a fresh director for the next test or
    // run.
    void reset();

private:
    Director() = default;
    struct InputEvent {
        enum class Kind { Touch, Key, Wheel } kind;
        TouchPhase phase = TouchPhase::Began;
        int id = 0;
        Vec2 viewPoint;
        Key key = Key::Back;
        char typed = 0;
        float lines = 0;
    };
    struct FrameHook {
        int id;
        std::function<void()> fn;
        std::function<bool()> hasWork;
    };
    // Stack editing: takes a FadeTransition apart into its page and the fade to use.
    Scene* unwrap(Scene* scene);
    void deliverInput();
    void deliverTouch(const InputEvent& event);
    void cancelActiveTouches();
    void applyPageChange();
    void finishTransition();
    void takeDownAll();
    bool inStack(const Scene* scene) const;
    void retire(Scene* scene);

    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> running_;
    RefPtr<FadeTransition> transition_;   // the fade on stage
    RefPtr<FadeTransition> pendingFade_;  // asked for with the last push/replace
    RefPtr<Scene> incoming_;              // the page a running fade brings in
    std::vector<RefPtr<Scene>> retired_;  // left the stack, still to be cleaned up

    float animationInterval_ = 1.0f / 60;
    bool animating_ = true;
    bool nextDtZero_ = false;
    bool endRequested_ = false;
    bool ended_ = false;
    std::uint64_t frames_ = 0;
    float lastDt_ = 0;

    Renderer* renderer_ = nullptr;
    // The renderer the stage was last drawn into, the frame it was drawn at, and
    // Texture::pixelChanges() then: a frame right after, with no node or texture changed,
    // would draw the same again.
    Renderer* drawnInto_ = nullptr;
    std::uint64_t drawnAtFrame_ = 0;
    std::uint64_t drawnTextures_ = 0;
    Color4F clearColor_{0, 0, 0, 1};
    std::vector<FrameHook> hooks_;
    int nextHookId_ = 1;

    std::deque<InputEvent> input_;
    std::vector<RefPtr<Touch>> touches_;

    ActionManager actionManager_;
    Scheduler scheduler_;
    TouchDispatcher touchDispatcher_;
    KeyDispatcher keyDispatcher_;
};

}  // namespace qe
