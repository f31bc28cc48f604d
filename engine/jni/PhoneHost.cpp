/*
 * Runs the engine for a host that supplies the surface, the frame times and the input. The first
 * accepted surface makes the renderer, the application and the run loop; a later one replaces the
 * renderer and keeps the other two. After launch, calls pass checkCall() first, which holds them
 * to the thread that launched. Frames then go to the run loop, touches and keys to the director,
 * and pixels are read back from the in-memory renderer. A refused call returns false or an empty
 * string.
 */
#include "jni/PhoneHost.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "core/Director.h"
#include "core/RunLoop.h"
#include "devtools/NodeInspector.h"
#include "platform/Application.h"
#include "platform/View.h"
#include "render/OffscreenRenderer.h"
#include "scene/Scene.h"

namespace qe {

namespace {

constexpr const char* kComeToForeground = "event_come_to_foreground";
// The largest surface drawn: the desktop's limit a side, and a pixel buffer within 2 GiB.
constexpr int kMaxSurfaceSide = 8192;
// Widened before the shift, because 2 << 30 is 2147483648, one more than a 32-bit int holds.
constexpr std::uint64_t kMaxSurfaceBytes = std::uint64_t{2} << 30;

// The renderer a surface of `width` x `height` pixels is drawn by: the software renderer
// into memory, the design letterboxed into it as the view fits it.
std::unique_ptr<Renderer> makeSurfaceRenderer(int width, int height) {
    auto renderer = std::make_unique<OffscreenRenderer>(width, height, View::shared().designSize());
    // A renderer that failed to set itself up is dropped here, so callers need only test for null.
    if (!renderer->ok())
        return nullptr;
    return renderer;
}

}  // namespace

PhoneHost& PhoneHost::shared() {
    // Never destroyed: the engine's singletons it drives live until the process ends.
    static PhoneHost* host = new PhoneHost();
    return *host;
}

PhoneHost::PhoneHost() = default;
PhoneHost::~PhoneHost() = default;

bool PhoneHost::checkCall(const char* call) const {
    if (!isLaunched()) {
        log("phone host: %s before the first surface ready; refused", call);
        return false;
    }
    if (std::this_thread::get_id() != mainThread_) {
        log("phone host: %s called off the engine's main thread; refused", call);
        return false;
    }
    return true;
}

bool PhoneHost::surfaceReady(int width, int height) {
    // Before launch there is no main thread to compare with, so the first call may come on any
    // thread; launch() then makes that thread the main one.
    if (isLaunched() && !checkCall("surface ready"))
        return false;
    if (width <= 0 || height <= 0) {
        log("phone host: surface ready with a size of %d x %d pixels; refused", width, height);
        return false;
    }
    // Multiplied in 64 bits so that a huge size cannot wrap round and pass the limit: even two
    // sides of 2147483647 at 4 bytes a pixel stay just below 2^64. The sizes must already be
    // positive, since a negative one would convert to a huge value.
    const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * sizeof(std::uint32_t);
    if (width > kMaxSurfaceSide || height > kMaxSurfaceSide || bytes > kMaxSurfaceBytes) {
        log("phone host: surface ready with a size of %d x %d pixels, over %d a side or 2 GiB of pixels; "
            "refused",
            width, height, kMaxSurfaceSide);
        return false;
    }
    if (!isLaunched())
        return launch(width, height);
    reload(width, height);
    return true;
}

bool PhoneHost::launch(int width, int height) {
    if (!factory_) {
        log("phone host: no application to launch (the library registered none)");
        return false;
    }
    if (!makeRenderer(width, height))
        return false;
    View::shared().setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    app_ = factory_();
    if (!app_) {
        log("phone host: the application factory made nothing");
        return false;
    }
    // Set before the loop starts, as checkCall() compares later callers with this thread.
    mainThread_ = std::this_thread::get_id();
    loop_ = std::make_unique<RunLoop>(*app_);
    return loop_->start();
}

void PhoneHost::reload(int width, int height) {
    // The old surface went with everything drawn into it: a new one of the size now given
    // (a surface may come back with another size, which the view must then fit).
    if (width != width_ || height != height_)
        View::shared().setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    // Not fatal: the application and loop carry on without a renderer, and the next surface tries
    // again. The failure leaves the stored size at 0 x 0, so that next surface also sets the
    // view's frame size anew.
    if (!makeRenderer(width, height))
        log("phone host: the surface came back without a renderer; nothing is drawn");
    loop_->surfaceRecreated();
    // Posted last, so observers run when the loop already knows of the new surface.
    NotificationCenter::shared().post(kComeToForeground);
}

bool PhoneHost::makeRenderer(int width, int height) {
    auto& director = Director::shared();
    // The director holds a plain pointer, so it must let go before the renderer is destroyed. The
    // old renderer is freed before the new one is made, so two pixel buffers need not fit in
    // memory at once.
    director.setRenderer(nullptr);
    renderer_.reset();
    width_ = height_ = 0;
    renderer_ = makeSurfaceRenderer(width, height);
    if (!renderer_) {
        log("phone host: cannot make a renderer for a %d x %d surface", width, height);
        return false;
    }
    // Stored only on success: a non-zero size means that a renderer of that size exists.
    width_ = width;
    height_ = height;
    director.setRenderer(renderer_.get());
    return true;
}

bool PhoneHost::frame(float seconds) {
    if (!checkCall("frame"))
        return false;
    // A NaN, infinite, negative or zero time becomes 0, so the frame still runs but no time passes
    // in it.
    loop_->frame(std::isfinite(seconds) && seconds > 0 ? seconds : 0);
    return true;
}

bool PhoneHost::touch(TouchPhase phase, int id, Vec2 pixel) {
    // Indexed by the phase's value, so the order must match TouchPhase: Began is 0 and Cancelled
    // is 3.
    static constexpr const char* kCalls[] = {"touch down", "touch move", "touch up", "touch cancel"};
    if (!checkCall(kCalls[static_cast<int>(phase)]))
        return false;
    // Input is queued for the next frame; one sent in the background would act after resume
    // on a page the player no longer had in mind.
    if (loop_->isPaused()) {
        if (!pausedTouchLogged_)
            log("phone host: touches while the app is in the background are dropped");
        // One log line for each stay in the background; pause() clears the flag for the next.
        pausedTouchLogged_ = true;
        return false;
    }
    auto& director = Director::shared();
    const Vec2 point = View::shared().frameToView(pixel);
    switch (phase) {
        case TouchPhase::Began:
            director.dispatchTouchBegan(id, point);
            break;
        case TouchPhase::Moved:
            director.dispatchTouchMoved(id, point);
            break;
        case TouchPhase::Ended:
            director.dispatchTouchEnded(id, point);
            break;
        case TouchPhase::Cancelled:
            director.dispatchTouchCancelled(id, point);
            break;
    }
    return true;
}

bool PhoneHost::keyBack() {
    if (!checkCall("back key"))
        return false;
    Director::shared().dispatchKeyBack();
    return true;
}

bool PhoneHost::keyMenu() {
    if (!checkCall("menu key"))
        return false;
    Director::shared().dispatchKeyMenu();
    return true;
}

bool PhoneHost::pause() {
    if (!checkCall("pause"))
        return false;
    loop_->pause();
    pausedTouchLogged_ = false;
    return true;
}

bool PhoneHost::resume() {
    if (!checkCall("resume"))
        return false;
    loop_->resume();
    return true;
}

bool PhoneHost::readPixels(std::uint32_t* argb, std::size_t count) {
    if (!checkCall("read pixels"))
        return false;
    // The app can be running without a renderer after reload() failed to make one.
    if (!renderer_ || !renderer_->sdlRenderer()) {
        log("phone host: read pixels without a renderer; refused");
        return false;
    }
    // The count is in pixels and must match exactly: a 1080 x 1920 surface needs 2073600.
    if (!argb || count != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
        log("phone host: read pixels into %zu pixels, the surface has %d x %d; refused", argb ? count : 0,
            width_, height_);
        return false;
    }
    const SDL_Rect whole{0, 0, width_, height_};
    // The last argument is the length of a row in bytes, 4320 for a width of 1080. Rows therefore
    // follow each other without gaps and fill the buffer checked above.
    if (SDL_RenderReadPixels(renderer_->sdlRenderer(), &whole, SDL_PIXELFORMAT_ARGB8888, argb,
                             width_ * static_cast<int>(sizeof(std::uint32_t))) != 0) {
        log("phone host: cannot read the surface back: %s", SDL_GetError());
        return false;
    }
    return true;
}

std::string PhoneHost::dumpPage() {
    if (!checkCall("dump page"))
        return {};
    return NodeInspector::dumpJson(Director::shared().runningScene());
}

}  // namespace qe
