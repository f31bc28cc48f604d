#include "WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "FramePacer.h"
#include "HostSession.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/RunLoop.h"
#include "devtools/EngineDriver.h"
#include "net/HttpClient.h"
#include "platform/FileUtils.h"
#include "platform/HostServices.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBox.h"
#include "render/PictureScaler.h"
#include "render/PngFile.h"
#include "render/TextureCache.h"
#include "render/WindowRenderer.h"
#include "util/LocalizedString.h"

namespace {

// The mouse's one finger.
constexpr int kMouseFinger = 1;
// Held by the window game of a data folder while it runs: one window game per folder.
constexpr const char* kWindowLockName = "window.lock";
// Room left for the title bar and panels when sizing the window to the screen.
constexpr float kScreenMargin = 0.94f;
// The desktop entry's name (packaging/org.quorble.Quorble.desktop) and the icon drawn like it.
constexpr const char* kWindowClass = "org.quorble.Quorble";
constexpr const char* kWindowIcon = "c/splash/splash_icon_1.png";
constexpr int kWindowIconSide = 128;

SDL_Point fittedWindowSize(const HostOptions& o) {
    if (o.windowWidth > 0)
        return {o.windowWidth, o.windowHeight};
    SDL_Rect usable{0, 0, static_cast<int>(o.viewWidth), static_cast<int>(o.viewHeight)};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return {usable.w, usable.h};
    const float scale =
        std::min(usable.h * kScreenMargin / o.viewHeight, usable.w * kScreenMargin / o.viewWidth);
    return {std::max(1, static_cast<int>(o.viewWidth * scale)),
            std::max(1, static_cast<int>(o.viewHeight * scale))};
}

// The view's frame is the window's drawable in pixels (more than its size in window
// coordinates on a high-density display).
void takeFrameSize(const qe::Renderer& renderer) {
    const SDL_Point out = renderer.outputPixelSize();
    if (out.x > 0 && out.y > 0)
        qe::Director::shared().view().setFrameSize({static_cast<float>(out.x), static_cast<float>(out.y)});
}

class WindowLoop {
public:
    // `afterFirstFrame` runs once the first frame that shows a page is on screen: start-up
    // work the player does not see in it.
    WindowLoop(qe::WindowRenderer& renderer, HostSession& session, std::function<void()> afterFirstFrame)
        : renderer_(renderer), session_(session), afterFirstFrame_(std::move(afterFirstFrame)) {}

    void run() {
        auto& director = qe::Director::shared();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        auto now = [frequency] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };
        FramePacer pacer;
        while (!session_.leaveRequested() && !director.isEnded()) {
            SDL_Event event;
            // Idle, nothing can change until something happens: sleep in the event wait, which
            // has no timeout, as input, window events and HTTP answers (which push an event of
            // their own) are the only things that bring work. While frames come (timers and
            // actions keep them coming), sleep until the next one is due and take the events
            // once, just before it: the director hands input on at the frame anyway, and each
            // look at SDL's queue costs round trips to the window system (an event wait with a
            // timeout looks three times).
            const int sleep = pacer.sleepMs(now(), wantsFrame());
            if (sleep < 0 && SDL_WaitEvent(&event) != 0)
                handle(event);
            else if (sleep > 0)
                SDL_Delay(static_cast<Uint32>(sleep));
            while (SDL_PollEvent(&event))
                handle(event);
            if (session_.leaveRequested() || director.isEnded())
                break;
            if (!wantsFrame()) {
                pacer.idle();
                if (pacer.restReached(now()))
                    rest();
                continue;
            }
            const double t = now();
            if (!pacer.due(t))
                continue;
            const double interval =
                director.animationInterval() > 0 ? director.animationInterval() : 1.0 / 60;
            redraw_ = false;
            loop().frame(static_cast<float>(pacer.beginFrame(t, interval)));
            if (!shownFirstFrame_ && pacer.startFrameShown(renderer_.drawCallsLastFrame() > 0)) {
                // Start-up measurements wait for this line: the first frame that shows a page.
                qe::log("host: first frame shown");
                shownFirstFrame_ = true;
                if (afterFirstFrame_)
                    std::exchange(afterFirstFrame_, nullptr)();
            }
        }
    }

private:
    qe::RunLoop& loop() const { return *session_.loop(); }

    bool wantsFrame() const { return !background_ && (redraw_ || qe::Director::shared().needsRedraw()); }

    // The window has shown no new frame for a while: pictures decoded ahead that no frame
    // drew are let go (read again when first drawn), so are the pixels a fade between pages
    // kept under its cover, and the heap's free pages go back to the system. Start-up and
    // page builds free most of what they allocate, and glibc keeps freed pages amid live
    // blocks resident; at rest the game holds what it shows.
    void rest() {
        qe::TextureCache::shared().releaseUndrawnPixels();
        renderer_.releaseCoveredPixels();
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    }

    void handle(const SDL_Event& e) {
        auto& director = qe::Director::shared();
        switch (e.type) {
            case SDL_QUIT:
                qe::HostServices::shared().leaveApp();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // A touch screen's taps arrive here too, as SDL turns them into left clicks.
                if (e.button.button == SDL_BUTTON_LEFT) {
                    const qe::Vec2 view = toView(e.button.x, e.button.y);
                    const qe::Size size = renderer_.viewSize();
                    // A press on the bars around the view is no touch.
                    if (view.x >= 0 && view.y >= 0 && view.x <= size.width && view.y <= size.height) {
                        director.dispatchTouchBegan(kMouseFinger, view);
                        fingerDown_ = true;
                    }
                }
                break;
            case SDL_MOUSEMOTION:
                if (fingerDown_)
                    director.dispatchTouchMoved(kMouseFinger, toView(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && fingerDown_) {
                    director.dispatchTouchEnded(kMouseFinger, toView(e.button.x, e.button.y));
                    fingerDown_ = false;
                }
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                const float lines =
                    static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
                if (lines != 0)
                    director.dispatchWheel(toView(x, y), lines);
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.repeat)
                    break;
                switch (e.key.keysym.sym) {
                    case SDLK_ESCAPE:
                    case SDLK_AC_BACK:
                        director.dispatchKeyBack();
                        break;
                    case SDLK_F1:
                    case SDLK_MENU:
                    case SDLK_APPLICATION:
                        director.dispatchKeyMenu();
                        break;
                    case SDLK_BACKSPACE:
                        director.dispatchKeyBackspace();
                        break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                        director.dispatchKeyEnter();
                        break;
                    case SDLK_SPACE:
                        director.dispatchKey(qe::Key::Space);
                        break;
                    case SDLK_LEFT:
                        director.dispatchKey(qe::Key::Left);
                        break;
                    case SDLK_RIGHT:
                        director.dispatchKey(qe::Key::Right);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_TEXTINPUT:
                // Text arrives as UTF-8, after the keyboard layout; the director keeps the
                // ASCII letters and digits, so bytes of other characters are dropped there.
                for (const char* c = e.text.text; *c != '\0'; ++c)
                    director.dispatchKeyTyped(*c);
                break;
            case SDL_WINDOWEVENT:
                handleWindow(e.window);
                break;
            case SDL_RENDER_DEVICE_RESET:
            case SDL_RENDER_TARGETS_RESET:
                // The graphics device lost what was uploaded to it.
                loop().surfaceRecreated();
                renderer_.invalidate();
                redraw_ = true;
                break;
            default:
                break;
        }
    }

    void handleWindow(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_FOCUS_LOST:
                enterBackground();
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                enterForeground();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                takeFrameSize(renderer_);
                [[fallthrough]];
            case SDL_WINDOWEVENT_EXPOSED:
                // The window system lost what the window showed: the next frame draws and
                // shows it whole, even where nothing changed. In the background no frame
                // runs, but the window must not show garbage: draw the stage as it stands,
                // without advancing game time.
                renderer_.invalidate();
                if (background_)
                    qe::Director::shared().drawScene(renderer_);
                else
                    redraw_ = true;
                break;
            default:
                break;
        }
    }

    void enterBackground() {
        if (background_)
            return;
        background_ = true;
        if (fingerDown_) {
            qe::Director::shared().dispatchTouchCancelled(kMouseFinger, {0, 0});
            fingerDown_ = false;
        }
        qe::log("host: entering the background");
        loop().pause();
    }

    void enterForeground() {
        if (!background_)
            return;
        background_ = false;
        qe::log("host: back in the foreground");
        loop().resume();
        renderer_.invalidate();
        redraw_ = true;
    }

    qe::Vec2 toView(int x, int y) const {
        return renderer_.windowToView(qe::Vec2(static_cast<float>(x), static_cast<float>(y)));
    }

    qe::WindowRenderer& renderer_;
    HostSession& session_;
    std::function<void()> afterFirstFrame_;
    bool background_ = false;
    bool fingerDown_ = false;
    bool redraw_ = true;
    bool shownFirstFrame_ = false;
};

// An event that HTTP answers push to wake the loop from its event wait (the answer itself
// asks the director for a frame); set before the game can ask for anything, so no answer
// is missed.
void installHttpWake() {
    const Uint32 type = SDL_RegisterEvents(1);
    if (type == static_cast<Uint32>(-1))
        return;
    // Runs on the HTTP worker; SDL_PushEvent may be called from any thread.
    qe::HttpClient::shared().setWakeCallback([type] {
        SDL_Event wake{};
        wake.type = type;
        SDL_PushEvent(&wake);
    });
}

// Two costs of SDL's video start that the game does not use, cut for as long as the window
// is being made (SDL reads both then) and put back after, so the programs the host starts
// (the browser for a store link) see the user's environment:
// - the X input method parses the locale's whole Compose table (about 10 ms); the game keeps
//   only ASCII letters and digits of typed text, which need no compose sequences;
// - with no session bus address, D-Bus tries to autolaunch a bus by running a helper (a
//   few ms, and a child process), for the screensaver and input method services.
// A value the user set is left alone, and so is a bus at the standard per-user socket.
class StartupEnvironment {
public:
    StartupEnvironment() {
        setIfUnset("XCOMPOSEFILE", "/dev/null");
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        std::error_code ec;
        if (!runtime || !*runtime || !std::filesystem::exists(std::string(runtime) + "/bus", ec))
            setIfUnset("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
    ~StartupEnvironment() {
        for (const char* name : set_)
            unsetenv(name);
    }
    StartupEnvironment(const StartupEnvironment&) = delete;
    StartupEnvironment& operator=(const StartupEnvironment&) = delete;

private:
    void setIfUnset(const char* name, const char* value) {
        const char* current = std::getenv(name);
        if (current && *current)
            return;
        setenv(name, value, 1);
        set_.push_back(name);
    }

    std::vector<const char*> set_;
};

// The window's class (X11's WM_CLASS, Wayland's app id) is the desktop entry's name, so a
// dock matches the window to its menu entry and icon. Set before the video subsystem starts.
// SDL reads both from the environment; a class the caller set stays.
void nameWindowClass() {
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
}

// The game's icon on the window, for window lists and title bars that show the window's own.
// Set once the first frame is shown: a picture read on the main thread that the frame does
// not need. SDL keeps a copy for the window's life, so it is handed at most
// kWindowIconSide pixels a side: window lists and switchers show it at 16 to 96 and scale
// it themselves, and the 256-pixel picture would keep four times the memory.
void setWindowIcon(SDL_Window* window) {
    const std::string path = qe::FileUtils::shared().fullPath(kWindowIcon);
    SDL_Surface* icon = qe::readPngFile(path);
    if (icon && (icon->w > kWindowIconSide || icon->h > kWindowIconSide)) {
        const float scale =
            static_cast<float>(kWindowIconSide) / static_cast<float>(std::max(icon->w, icon->h));
        qe::PngPixels smaller =
            qe::scalePicture(icon->pixels, icon->w, icon->h, icon->pitch, qe::scaledSide(icon->w, scale),
                             qe::scaledSide(icon->h, scale));
        if (SDL_Surface* scaled = smaller.pixels ? qe::surfaceOfPixels(smaller) : nullptr) {
            SDL_FreeSurface(icon);
            icon = scaled;
        }
    }
    if (icon) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

// A script in a window plays in game time as a headless run does (1/60 s a frame, as fast as
// the machine goes), with every frame drawn and shown in the window: what a long session
// costs a real window, played in minutes. The window's events are taken at every frame, so
// none pile up, and closing the window ends the script.
class WindowScriptDriver : public qe::EngineDriver {
public:
    explicit WindowScriptDriver(qe::Renderer& renderer) : EngineDriver(&renderer) {}

    void stepFrame(float dt) override {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT)
                qe::HostServices::shared().leaveApp();
        }
        EngineDriver::stepFrame(dt);
    }
};

bool driverAsked() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && *driver;
}

bool hasDisplay() {
    if (driverAsked())
        return true;  // the caller picked one; let SDL say if it works
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// SDL falls back to a driver without a screen when the display variables name a server
// that is gone; the game would then run for ever with no window. Such a driver is only
// right when the environment asked for it (SDL_VIDEODRIVER=offscreen or dummy).
bool onRealDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver)
        return false;
    const std::string name = driver;
    return driverAsked() || (name != "offscreen" && name != "dummy");
}

std::string displayVariables() {
    std::string out;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (!out.empty())
            out += ", ";
        out += std::string(name) + (value && *value ? "=" + std::string(value) : " unset");
    }
    return out;
}

void printNoDisplay(const char* why) {
    std::fprintf(stderr,
                 "quorble: cannot open a window: %s\n"
                 "  No display can be opened here. Run without a window instead, e.g.:\n"
                 "    quorble --headless --screenshot page.png --dump page.json\n"
                 "  (--help lists the flags; headless.md in the documentation, the script language)\n",
                 why);
}

}  // namespace

int runWindow(const HostOptions& options) {
    if (!hasDisplay()) {
        printNoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return 1;
    }
    if (!options.gpu)
        qe::WindowRenderer::preferSoftwareFramebuffer();
    auto startupEnvironment = std::make_unique<StartupEnvironment>();
    nameWindowClass();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        printNoDisplay(SDL_GetError());
        return 1;
    }
    if (!onRealDisplay()) {
        printNoDisplay(("no display server answers (" + displayVariables() + ")").c_str());
        SDL_Quit();
        return 1;
    }
    int status = 0;
    {
        HostSession session(options, false);
        if (!session.assetsReady()) {
            SDL_Quit();
            return 1;
        }
        // A second window on the same data folder would play beside the first on the same
        // files: it tells the player, in the game's language, and leaves.
        const qe::InstanceLock oneWindow(qe::FileUtils::shared().writablePath() + kWindowLockName);
        if (oneWindow.state() == qe::InstanceLock::State::HeldElsewhere) {
            const std::string text = LocalizedString::sharedInstance()->getLocString("already_running");
            std::fprintf(stderr, "quorble: %s\n", text.c_str());
            qe::log("host: another window game runs on %s; leaving",
                    qe::FileUtils::shared().writablePath().c_str());
            qe::MessageBox::show(text, "Quorble");
            startupEnvironment.reset();
            SDL_Quit();
            return 0;
        }
        SDL_Point size = fittedWindowSize(options);
        SDL_Point at{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED)};
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        SDL_Rect screen;
        if (options.fullscreen && SDL_GetDisplayBounds(0, &screen) == 0) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            // Sized to the screen as well, for window systems that ignore the request.
            size = {screen.w, screen.h};
            at = {screen.x, screen.y};
        }
        SDL_Window* window = SDL_CreateWindow("Quorble", at.x, at.y, size.x, size.y, flags);
        startupEnvironment.reset();
        if (!window) {
            printNoDisplay(SDL_GetError());
            SDL_Quit();
            return 1;
        }
        {
            const qe::Size view(options.viewWidth, options.viewHeight);
            qe::WindowRenderer renderer(window, view, true, options.gpu);
            if (!renderer.ok()) {
                std::fprintf(stderr, "quorble: cannot draw into the window (see the log)\n");
                status = 1;
            } else {
                qe::MessageBox::setWindow(window);
                auto& director = qe::Director::shared();
                director.setWinSize(view);
                takeFrameSize(renderer);
                director.setRenderer(&renderer);
                installHttpWake();
                // Typed letters and digits arrive as text input events (keyboard layout applied).
                SDL_StartTextInput();
                if (!session.launch()) {
                    status = 1;
                } else if (!options.scriptPath.empty()) {
                    setWindowIcon(window);
                    WindowScriptDriver driver(renderer);
                    if (!session.playScript(driver))
                        status = 1;
                    if (!session.writeExitFiles(&renderer))
                        status = 1;
                } else {
                    WindowLoop(renderer, session, [window] { setWindowIcon(window); }).run();
                    if (!session.writeExitFiles(&renderer))
                        status = 1;
                }
                qe::HttpClient::shared().setWakeCallback({});
                director.setRenderer(nullptr);
                qe::MessageBox::setWindow(nullptr);
            }
        }
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
    return status;
}
