/*
 * Gates the director behind the host's life cycle: frames pass to mainLoop after start(), while
 * not paused and until the director ends. Pausing also stops the director itself, so calling its
 * mainLoop directly does nothing either.
 */
#include "core/RunLoop.h"

#include "base/Log.h"
#include "core/Director.h"
#include "platform/Application.h"
#include "platform/View.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "scene/Node.h"

namespace qe {

bool RunLoop::start() {
    if (started_) {
        log("run loop: already started; the launch handler runs once");
        return false;
    }
    if (!View::shared().hasFrame()) {
        log("run loop: the view has no frame size; set it before starting the loop");
        return false;
    }
    // Set before the launch handler runs, so a nested start() is refused. It stays set when the
    // application refuses to launch, so a second attempt fails too.
    started_ = true;
    if (!app_.applicationDidFinishLaunching()) {
        log("run loop: the application refused to launch");
        return false;
    }
    return true;
}

void RunLoop::frame(float dt) {
    auto& director = Director::shared();
    if (!started_ || paused_ || director.isEnded())
        return;
    director.mainLoop(dt);
}

void RunLoop::pause() {
    if (paused_)
        return;
    paused_ = true;
    app_.applicationDidEnterBackground();
    Director::shared().stopAnimation();
}

void RunLoop::resume() {
    if (!paused_)
        return;
    paused_ = false;
    // Reverses the order of pause(): the director animates again before the application's handler
    // runs.
    Director::shared().startAnimation();
    app_.applicationWillEnterForeground();
}

int RunLoop::surfaceRecreated() {
    const int reread = TextureCache::shared().reloadAll();
    if (Renderer* renderer = Director::shared().renderer())
        renderer->surfaceLost();
    Node::markChanged();
    log("run loop: drawing surface recreated, %d pictures read again", reread);
    return reread;
}

}  // namespace qe
