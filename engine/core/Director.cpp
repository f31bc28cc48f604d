#include "core/Director.h"

#include <algorithm>

#include "base/Log.h"
#include "base/ReleasePool.h"
#include "input/Touch.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/FadeTransition.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace qe {

Director& Director::shared() {
    // Never destroyed: nodes released during exit still reach their director.
    static Director* director = new Director();
    return *director;
}

// ---- Pages -----------------------------------------------------------------------------

Scene* Director::unwrap(Scene* scene) {
    if (auto* fade = dynamic_cast<FadeTransition*>(scene)) {
        pendingFade_ = fade;
        return fade->incoming();
    }
    // A plain page also drops a fade stored by an earlier edit in the same frame, so the last edit
    // decides how the stage changes.
    pendingFade_.reset();
    return scene;
}

Scene* Director::topScene() const {
    return stack_.empty() ? nullptr : stack_.back().get();
}

bool Director::inStack(const Scene* scene) const {
    return std::any_of(stack_.begin(), stack_.end(), [&](const auto& s) { return s.get() == scene; });
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director: runWithScene needs a page");
        return;
    }
    if (!stack_.empty()) {
        log("Director: runWithScene while pages run; use replaceScene or pushScene");
        return;
    }
    // A director that has ended can run again. A leftover end request would take the new page down
    // at the next page change.
    ended_ = false;
    endRequested_ = false;
    stack_.emplace_back(unwrap(scene));
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director: pushScene needs a page");
        return;
    }
    Scene* page = unwrap(scene);
    // unwrap has already stored the fade by the time the duplicate is found, so refusing the page
    // must drop the fade too.
    if (inStack(page)) {
        log("Director: pushScene of a page already on the stack ignored");
        pendingFade_.reset();
        return;
    }
    stack_.emplace_back(page);
}

void Director::popScene() {
    if (stack_.empty()) {
        log("Director: popScene with no page");
        return;
    }
    pendingFade_.reset();
    // retired_ takes its reference before pop_back gives up the stack's, so the page stays alive
    // until its cleanup.
    retire(stack_.back().get());
    stack_.pop_back();
    if (stack_.empty())
        end();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director: replaceScene needs a page");
        return;
    }
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    Scene* page = unwrap(scene);
    // Replacing the top page with itself is no change: going on would retire a page that is still
    // on the stack.
    if (page == stack_.back().get()) {
        pendingFade_.reset();
        return;
    }
    retire(stack_.back().get());
    stack_.back() = page;
}

void Director::retire(Scene* scene) {
    // A page that left the stack is cleaned up once it is off stage (now, or at the next
    // page change when it is the running one).
    retired_.emplace_back(scene);
}

void Director::applyPageChange() {
    // Ending does not wait for a fade: the host is leaving.
    if (endRequested_) {
        takeDownAll();
        return;
    }
    // A running fade holds back later page changes. They wait in stack_, so several edits during
    // one fade lead to a single move, straight to the page that is on top when it ends.
    if (transition_)
        return;
    Scene* next = topScene();
    if (next && next != running_.get()) {
        RefPtr<Scene> outgoing = running_;
        // Taken out of the member before page callbacks run, since one of them may push another
        // page and store a fade of its own.
        RefPtr<FadeTransition> fade = pendingFade_;
        pendingFade_.reset();
        if (fade && fade->incoming() != next)
            fade.reset();
        // A touch held across a page change would end on a page that never saw it begin.
        cancelActiveTouches();
        if (outgoing)
            outgoing->onExitTransitionDidStart();
        // With a fade, the incoming page enters while running_ is still the outgoing one, and both
        // stay on stage until finishTransition. A fade without duration is finished here; a longer
        // one first advances in the next frame, because mainLoop calls advance() before this
        // method.
        if (fade) {
            next->onEnter();
            transition_ = fade;
            incoming_ = next;
            fade->begin(outgoing.get());
            if (fade->duration() <= 0)
                finishTransition();
        } else {
            if (outgoing)
                outgoing->onExit();
            // Set before onEnter, so runningScene() already returns the new page inside its own
            // callbacks.
            running_ = next;
            next->onEnter();
            next->onEnterTransitionDidFinish();
        }
    }
    // Pages that left the stack and are off stage now lose their actions and timers.
    std::vector<RefPtr<Scene>> keep;
    for (auto& scene : std::exchange(retired_, {})) {
        // A page on stage but off the stack is kept for a later pass. One that is back on the
        // stack is forgotten without cleanup: popping a page and pushing it again within one frame
        // leaves its actions and timers alone.
        if (scene == running_ || scene == incoming_ || inStack(scene.get())) {
            if (!inStack(scene.get()))
                keep.push_back(scene);
            continue;
        }
        scene->cleanup();
    }
    retired_ = std::move(keep);
}

void Director::finishTransition() {
    // Locals keep both pages alive while the members are cleared. Clearing them before the
    // callbacks means that onExit and onEnterTransitionDidFinish find isInTransition() false.
    RefPtr<Scene> outgoing = running_;
    RefPtr<Scene> incoming = incoming_;
    transition_.reset();
    incoming_.reset();
    if (outgoing)
        outgoing->onExit();
    running_ = incoming;
    if (incoming)
        incoming->onEnterTransitionDidFinish();
    // The outgoing page is off stage now; clean it up if it left the stack.
    std::vector<RefPtr<Scene>> keep;
    // Settles the outgoing page alone. Other retired pages stay listed for applyPageChange, whose
    // own pass follows in the same frame.
    for (auto& scene : std::exchange(retired_, {})) {
        if (scene == outgoing && !inStack(scene.get())) {
            scene->cleanup();
        } else {
            keep.push_back(scene);
        }
    }
    retired_ = std::move(keep);
}

void Director::takeDownAll() {
    // A fading outgoing page heard onExitTransitionDidStart already.
    const bool fading = transition_.get() != nullptr;
    // The incoming page has had onEnter but is not running_ yet, so it needs its onExit here; the
    // outgoing page gets its own below.
    if (transition_) {
        RefPtr<Scene> incoming = incoming_;
        transition_.reset();
        incoming_.reset();
        if (incoming && incoming != running_) {
            incoming->onExit();
            incoming->cleanup();
        }
    }
    if (running_) {
        if (!fading)
            running_->onExitTransitionDidStart();
        running_->onExit();
    }
    cancelActiveTouches();
    // These references keep the pages alive after the members are emptied, so cleanup() runs on a
    // director that already has no pages. A page can be listed more than once, as the running one
    // is usually on the stack too, and is then cleaned up once per entry.
    std::vector<RefPtr<Scene>> pages = std::move(retired_);
    for (auto& s : stack_)
        pages.push_back(s);
    if (running_)
        pages.push_back(running_);
    stack_.clear();
    retired_.clear();
    running_.reset();
    pendingFade_.reset();
    for (auto& page : pages)
        page->cleanup();
    endRequested_ = false;
    ended_ = true;
}

// ---- Loop ------------------------------------------------------------------------------

void Director::setAnimationInterval(float seconds) {
    if (seconds <= 0) {
        log("Director: animation interval %.4f ignored; it must be positive", seconds);
        return;
    }
    animationInterval_ = seconds;
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::startAnimation() {
    // Starting a loop that already runs must not set nextDtZero_, which would swallow the time of
    // one frame.
    if (animating_)
        return;
    animating_ = true;
    nextDtZero_ = true;
}

void Director::end() {
    endRequested_ = true;
}

bool Director::needsRedraw() const {
    // The comparison of topScene() with running_ catches stack edits that no frame has applied
    // yet. A hook added without hasWork runs in each frame but cannot ask for one.
    return !input_.empty() || transition_ || endRequested_ || topScene() != running_.get() ||
           actionManager_.hasActiveActions() || scheduler_.hasActiveCallbacks() || Node::anyChanged() ||
           std::any_of(hooks_.begin(), hooks_.end(),
                       [](const FrameHook& h) { return h.hasWork && h.hasWork(); });
}

int Director::addFrameHook(std::function<void()> hook, std::function<bool()> hasWork) {
    // Ids count up and are not handed out again, even after reset(), so a stale id cannot remove a
    // newer hook.
    const int id = nextHookId_++;
    hooks_.push_back({id, std::move(hook), std::move(hasWork)});
    return id;
}

void Director::removeFrameHook(int id) {
    std::erase_if(hooks_, [&](const FrameHook& h) { return h.id == id; });
}

void Director::mainLoop(float dt) {
    if (!animating_)
        return;
    if (nextDtZero_ || dt < 0)
        dt = 0;
    nextDtZero_ = false;
    lastDt_ = dt;
    ++frames_;

    deliverInput();
    const std::vector<FrameHook> hooks = hooks_;
    for (const auto& hook : hooks) {
        if (hook.fn)
            hook.fn();
    }
    actionManager_.update(dt);
    scheduler_.update(dt);
    if (transition_ && transition_->advance(dt))
        finishTransition();
    applyPageChange();
    ReleasePool::shared().drain();
    if (renderer_) {
        // A tick that changed nothing that shows (the timed page's bars grow by less than a
        // pixel over several) needs neither the walk of the page nor the comparison: the
        // output still shows what they would draw.
        const bool still = !Node::anyChanged() && drawnInto_ == renderer_ && drawnAtFrame_ + 1 == frames_ &&
                           drawnTextures_ == Texture::pixelChanges() &&
                           renderer_->showsLastFrame(clearColor_);
        if (still) {
            renderer_->repeatLastFrame();
            drawnAtFrame_ = frames_;
        } else {
            drawScene(*renderer_);
        }
    }
    // Without a renderer (headless) the frame still counts as shown.
    Node::clearChanged();
}

void Director::drawScene(Renderer& renderer) {
    renderer.setClearColor(clearColor_);
    renderer.beginFrame();
    if (transition_) {
        transition_->visit(renderer, Affine::identity());
    } else if (running_) {
        running_->visit(renderer, Affine::identity());
    }
    renderer.endFrame();
    Node::clearChanged();
    drawnInto_ = &renderer;
    drawnAtFrame_ = frames_;
    // Drawing may render texts into their textures; that is part of what was drawn.
    drawnTextures_ = Texture::pixelChanges();
}

// ---- Input -----------------------------------------------------------------------------

void Director::dispatchTouchBegan(int id, Vec2 viewPoint) {
    input_.push_back({InputEvent::Kind::Touch, TouchPhase::Began, id, viewPoint});
}

void Director::dispatchTouchMoved(int id, Vec2 viewPoint) {
    input_.push_back({InputEvent::Kind::Touch, TouchPhase::Moved, id, viewPoint});
}

void Director::dispatchTouchEnded(int id, Vec2 viewPoint) {
    input_.push_back({InputEvent::Kind::Touch, TouchPhase::Ended, id, viewPoint});
}

void Director::dispatchTouchCancelled(int id, Vec2 viewPoint) {
    input_.push_back({InputEvent::Kind::Touch, TouchPhase::Cancelled, id, viewPoint});
}

void Director::dispatchKeyBack() {
    // Key events carry a phase, id and point merely as fillers; deliverInput reads just key and
    // typed from them.
    input_.push_back({InputEvent::Kind::Key, TouchPhase::Began, 0, {}, Key::Back});
}

void Director::dispatchKeyMenu() {
    input_.push_back({InputEvent::Kind::Key, TouchPhase::Began, 0, {}, Key::Menu});
}

void Director::dispatchKeyBackspace() {
    input_.push_back({InputEvent::Kind::Key, TouchPhase::Began, 0, {}, Key::Backspace});
}

void Director::dispatchKeyEnter() {
    input_.push_back({InputEvent::Kind::Key, TouchPhase::Began, 0, {}, Key::Enter});
}

void Director::dispatchKey(Key key) {
    if (key == Key::Typed)
        return;
    input_.push_back({InputEvent::Kind::Key, TouchPhase::Began, 0, {}, key});
}

void Director::dispatchKeyTyped(char ch) {
    if (!isTypedKey(ch))
        return;
    input_.push_back({InputEvent::Kind::Key, TouchPhase::Began, 0, {}, Key::Typed, ch});
}

void Director::dispatchWheel(Vec2 viewPoint, float lines) {
    InputEvent event{InputEvent::Kind::Wheel, TouchPhase::Began, 0, viewPoint};
    event.lines = lines;
    input_.push_back(event);
}

namespace {

// Offers the wheel to `node`'s shown subtree, the last drawn first.
bool offerWheel(Node& node, Vec2 world, float lines) {
    // A hidden node hides its whole subtree from the wheel, whatever its children's own
    // visibility.
    if (!node.isVisible())
        return false;
    const std::vector<Node*>& children = node.children();
    // Children are asked before the node itself, and the first taker ends the search at all
    // levels.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (offerWheel(**it, world, lines))
            return true;
    }
    return node.wheelTurned(world, lines);
}

}  // namespace

void Director::deliverInput() {
    // Handlers may queue more input (a script runner); that waits for the next frame.
    std::deque<InputEvent> events = std::move(input_);
    input_.clear();
    for (const InputEvent& event : events) {
        // Touches go on even during a fade, since deliverTouch must still keep its list of active
        // touches in order.
        if (event.kind == InputEvent::Kind::Touch) {
            deliverTouch(event);
            continue;
        }
        // Keys and wheel turns are dropped here, not postponed. If two Back keys arrive in one
        // frame and the first one's handler pops the page, the second finds running_ different
        // from topScene() and is lost, so it cannot pop another page.
        if (transition_ || !running_ || running_.get() != topScene())
            continue;
        if (event.kind == InputEvent::Kind::Wheel) {
            RefPtr<Scene> page = running_;
            offerWheel(*page, viewToWorld(event.viewPoint), event.lines);
            continue;
        }
        Scene* top = running_.get();
        keyDispatcher_.dispatch(
            event.key,
            [top](KeyHandler* handler) {
                // Layers belong to a page; other handlers (tools of the host) hear every key.
                auto* layer = dynamic_cast<Layer*>(handler);
                return !layer || layer->root() == top;
            },
            event.typed);
    }
}

void Director::deliverTouch(const InputEvent& event) {
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [&](const auto& t) { return t->id() == event.id; });
    // The y axis flips: with a design height of 640, view y 100 becomes world y 540.
    const Vec2 world = viewToWorld(event.viewPoint);
    if (event.phase == TouchPhase::Began) {
        if (it != touches_.end()) {
            // The host lost the end of the previous touch with this id (focus lost, say):
            // cancel that one rather than ignore the new one.
            RefPtr<Touch> stale = *it;
            touches_.erase(it);
            if (!transition_)
                touchDispatcher_.cancel(*stale);
        }
        // A touch that begins during a fade is not recorded, so its moves and its end find no
        // entry and are ignored, even once the fade is over.
        if (transition_)
            return;
        RefPtr<Touch> touch = new Touch(event.id, event.viewPoint, world);
        touch->release();  // the RefPtr holds the one reference
        touches_.push_back(touch);
        touchDispatcher_.dispatch(TouchPhase::Began, *touch);
        return;
    }
    if (it == touches_.end())
        return;
    RefPtr<Touch> touch = *it;
    // The finished touch leaves the list before its handlers run, so cancelling the active touches
    // from a handler cannot reach it again. The local reference keeps it alive for the dispatch.
    if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled)
        touches_.erase(it);
    if (transition_)
        return;
    touch->moveTo(event.viewPoint, world);
    touchDispatcher_.dispatch(event.phase, *touch);
}

void Director::cancelActiveTouches() {
    // Its claimers hear the cancel while they are still registered; later moves and the
    // end of these touches are dropped.
    std::vector<RefPtr<Touch>> touches = std::move(touches_);
    // Emptied before any handler hears the cancel, so a nested call finds nothing left to cancel.
    touches_.clear();
    for (auto& touch : touches)
        touchDispatcher_.cancel(*touch);
}

void Director::reset() {
    takeDownAll();
    ended_ = false;
    input_.clear();
    touches_.clear();
    hooks_.clear();
    actionManager_.removeAll();
    scheduler_.clear();
    touchDispatcher_.removeAll();
    keyDispatcher_.removeAll();
    animating_ = true;
    nextDtZero_ = false;
    frames_ = 0;
    drawnInto_ = nullptr;
    lastDt_ = 0;
    view().reset();
    animationInterval_ = 1.0f / 60;
    clearColor_ = {0, 0, 0, 1};
    renderer_ = nullptr;
    ReleasePool::shared().drain();
    Node::markChanged();
}

}  // namespace qe
