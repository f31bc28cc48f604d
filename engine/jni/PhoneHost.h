// What the phone's native methods drive: the view, the application and its run loop, the
// renderer the surface shows, and the input of the host's surface view.
//
// The host's Java side (java/qe/host/EngineNative.java) calls in through the native
// methods of EngineNative.cpp, each of which is one call here. The first surfaceReady()
// makes the process's engine: the view gets the surface size, the application is made by
// the factory the library registered when it was loaded, and the run loop starts, which
// runs its launch handler. A later surfaceReady() means the surface was lost and made
// again while the process lived on: the renderer is made again, every picture is read
// again, "event_come_to_foreground" is posted, and every page, store and setting stays.
//
// The engine's main thread is the thread of the first surfaceReady(). Every call checks
// that it runs there and refuses, with a log line and a false result, a call from any other
// thread and any call but surfaceReady() before the first one.
//
// The surface is drawn by the software renderer into memory, which readPixels() copies
// out; the renderer is reached only through the engine's Renderer interface and
// SDL's read-back, so a GPU back end can take its place in makeSurfaceRenderer().
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "base/Geometry.h"
#include "input/TouchEvent.h"

namespace qe {

class Application;
class Renderer;
class RunLoop;

class PhoneHost {
public:
    using ApplicationFactory = std::function<std::unique_ptr<Application>()>;

    // The one host of the process; it lives until the process ends, like the engine.
    static PhoneHost& shared();

    // What the first surfaceReady() makes the application with (the library sets it when
    // it is loaded).
    void setApplicationFactory(ApplicationFactory factory) { factory_ = std::move(factory); }

    // The surface exists and is `width` x `height` pixels. The first call launches the
    // game; later ones take the reload branch. False when refused (a size of 0, over 8192 a
    // side, or a pixel buffer over 2 GiB, each with a log line) or when launching failed.
    bool surfaceReady(int width, int height);
    // One frame of `seconds` (what passed since the last; not a number or negative counts
    // as 0): input, actions, ticks, page changes, then the drawing into the surface.
    bool frame(float seconds);

    // A touch of `phase` with the pointer id and the point in surface pixels (y down from
    // the top). Dropped (false, one log line per pause) while the app is paused.
    bool touch(TouchPhase phase, int id, Vec2 pixel);
    bool keyBack();
    bool keyMenu();

    // The app goes to the background (the application's handler; no frames, no ticks) and
    // comes back.
    bool pause();
    bool resume();

    // The surface's size in pixels; 0 x 0 before the first surfaceReady().
    int surfaceWidth() const { return width_; }
    int surfaceHeight() const { return height_; }
    // Copies the last frame drawn into `argb` (surfaceWidth() x surfaceHeight() pixels,
    // rows top down, each 0xAARRGGBB). False, with a log line, when `count` is not that
    // size or the renderer cannot read back.
    bool readPixels(std::uint32_t* argb, std::size_t count);
    // The running page as the JSON tree of the node dump; empty when refused.
    std::string dumpPage();

    bool isLaunched() const { return loop_ != nullptr; }

    // Whether the calling thread may drive the engine now; logs why not, naming `call`.
    bool checkCall(const char* call) const;

private:
    PhoneHost();
    ~PhoneHost();
    bool launch(int width, int height);
    void reload(int width, int height);
    bool makeRenderer(int width, int height);

    ApplicationFactory factory_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<RunLoop> loop_;
    std::unique_ptr<Renderer> renderer_;
    std::thread::id mainThread_;
    int width_ = 0, height_ = 0;
    bool pausedTouchLogged_ = false;
};

}  // namespace qe
