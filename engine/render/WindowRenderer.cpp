#include "render/WindowRenderer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "base/Log.h"

namespace qe {

namespace {

// Maps the pages of the window's surface in on a thread of its own. The surface is fresh
// memory (shared with the X server), so the first frame's clear would otherwise fault
// every page in on the main thread, a few milliseconds for a phone-sized window, while
// that thread could be building the first page. Nothing is written: the pages only get
// mapped, and a frame that touches one first simply maps it itself.
std::thread mapSurfaceAhead(SDL_Window* window, bool software) {
#ifdef MADV_POPULATE_WRITE
    SDL_Surface* surface = software ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || !surface->pixels)
        return {};
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(surface->pixels) / page * page;
    const auto end = reinterpret_cast<std::uintptr_t>(surface->pixels) +
                     static_cast<std::uintptr_t>(surface->pitch) * static_cast<std::uintptr_t>(surface->h);
    // A kernel without the advice (before Linux 5.14) refuses it: the frame maps the pages.
    return std::thread(
        [begin, end] { madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE); });
#else
    (void)window;
    (void)software;
    return {};
#endif
}

SDL_Renderer* makeRenderer(SDL_Window* window, bool vsync, bool accelerated) {
    if (!window) {
        log("renderer: no window to draw into");
        return nullptr;
    }
    const Uint32 present = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* renderer = nullptr;
    if (accelerated) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | present);
        if (!renderer)
            log("renderer: no accelerated renderer (%s), drawing in software", SDL_GetError());
    }
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer)
        log("renderer: cannot create a renderer for the window: %s", SDL_GetError());
    return renderer;
}

}  // namespace

void WindowRenderer::preferSoftwareFramebuffer() {
    // Without these SDL may present the software renderer's pixels through an OpenGL
    // context, which loads the GL driver (tens of megabytes and a long start without a GPU).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
}

WindowRenderer::WindowRenderer(SDL_Window* window, Size viewSize, bool vsync, bool accelerated)
    : Renderer(makeRenderer(window, vsync, accelerated), viewSize), window_(window) {
    // SDL's software renderer on a window draws into the window's surface, and presenting
    // copies all of that surface to the window system; the regions a frame redrew are all
    // that changed there, so they are all that need sending.
    SDL_RendererInfo info{};
    presentsRegions_ =
        renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    mappingSurface_ = mapSurfaceAhead(window_, presentsRegions_);
    // A game's first frames may only hand the stage on (a splash page that draws nothing):
    // presenting them would cost a whole clear and present of the window, to show the clear
    // colour for a moment before the first page.
    holdBlankStartFrames(kBlankStartFrames);
}

WindowRenderer::~WindowRenderer() {
    if (mappingSurface_.joinable())
        mappingSurface_.join();
    releaseUploads();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
}

SDL_Surface* WindowRenderer::drawnSurface() const {
    return presentsRegions_ ? SDL_GetWindowSurface(window_) : nullptr;
}

void WindowRenderer::endFrame() {
    // Before the first frame's drawing; the surface stays the one mapped until then, as the
    // window is only resized between frames.
    if (mappingSurface_.joinable())
        mappingSurface_.join();
    Renderer::endFrame();
    presented_.clear();
    // A frame that changed no pixel leaves the window showing what it shows.
    const SDL_Rect& moved = movedLastFrame();
    if (!renderer_ || (pixelsRedrawnLastFrame() == 0 && pixelArea(moved) == 0))
        return;
    std::vector<SDL_Rect> regions = regionsRedrawnLastFrame();
    if (pixelArea(moved) > 0) {
        std::erase_if(regions, [&](const SDL_Rect& r) { return rectContains(moved, r); });
        regions.push_back(moved);
    }
    const SDL_Point out = outputPixelSize();
    const bool whole = regions.size() == 1 && regions[0].x == 0 && regions[0].y == 0 &&
                       regions[0].w == out.x && regions[0].h == out.y;
    if (presentsRegions_ && !whole) {
        // What SDL_RenderPresent does for the software renderer, limited to the regions.
        SDL_RenderFlush(renderer_);
        if (SDL_UpdateWindowSurfaceRects(window_, regions.data(), static_cast<int>(regions.size())) == 0) {
            presented_ = regions;
            return;
        }
        log("renderer: cannot present the changed regions (%s); presenting the whole window", SDL_GetError());
        presentsRegions_ = false;
    }
    SDL_RenderPresent(renderer_);
    presented_.assign(1, SDL_Rect{0, 0, out.x, out.y});
}

void WindowRenderer::repeatLastFrame() {
    Renderer::repeatLastFrame();
    presented_.clear();
}

Vec2 WindowRenderer::windowToView(Vec2 windowPoint) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const SDL_Point out = outputPixelSize();
    const float kx = ww > 0 ? static_cast<float>(out.x) / static_cast<float>(ww) : 1.0f;
    const float ky = wh > 0 ? static_cast<float>(out.y) / static_cast<float>(wh) : 1.0f;
    return pixelToView({windowPoint.x * kx, windowPoint.y * ky});
}

}  // namespace qe
