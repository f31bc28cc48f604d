/*
 * Draws into a memory surface through SDL's software renderer and reads the result back as colours
 * or a PNG. The base class starts without a renderer; the constructor makes the surface, then a
 * renderer on it, and attaches that. Either step may fail, which leaves a null for the readers to
 * check.
 */
#include "render/OffscreenRenderer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/Log.h"
#include "platform/AtomicFile.h"
#include "render/PngFile.h"

namespace qe {

namespace {

SDL_Surface* makeSurface(int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        log("renderer: cannot make a %dx%d offscreen surface: %s", w, h, SDL_GetError());
    return surface;
}

SDL_Renderer* makeRenderer(SDL_Surface* surface) {
    if (!surface)
        return nullptr;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer)
        log("renderer: cannot make a software renderer: %s", SDL_GetError());
    return renderer;
}

// Rounds to the nearest pixel but never below 1, so a tiny view still gets a surface: 0.3 points
// at scale 1 rounds to 0 and becomes 1.
int pixels(float points, float scale) {
    return std::max(1, static_cast<int>(std::lround(points * scale)));
}

}  // namespace

OffscreenRenderer::OffscreenRenderer(Size viewSize, float pixelsPerPoint)
    : OffscreenRenderer(pixels(viewSize.width, pixelsPerPoint), pixels(viewSize.height, pixelsPerPoint),
                        viewSize) {}

OffscreenRenderer::OffscreenRenderer(int pixelWidth, int pixelHeight, Size viewSize)
    : Renderer(nullptr, viewSize) {
    surface_ = makeSurface(pixelWidth, pixelHeight);
    attach(makeRenderer(surface_));
}

OffscreenRenderer::~OffscreenRenderer() {
    // Uploads go first, while their renderer still exists; the base destructor then finds none
    // left. The surface goes last because the renderer draws into it.
    releaseUploads();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
}

Color4B OffscreenRenderer::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h)
        return {0, 0, 0, 0};
    // Rows are stepped by pitch, which may exceed width * 4.
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + x * 4, 4);
    Color4B c;
    SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

Color4B OffscreenRenderer::pixelAt(Vec2 world) const {
    const Vec2 p = worldToPixel(world);
    // Floor, not a plain cast: -0.5 becomes -1 and reads as outside, where a cast would give 0 and
    // return the edge pixel.
    return pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

bool OffscreenRenderer::savePng(const std::string& path) const {
    if (!surface_) {
        log("renderer: nothing to save to %s", path.c_str());
        return false;
    }
    return writeFileAtomically(path, [&](std::FILE* file) {
        const bool encoded = writePngFile(surface_, file, path);
        // A PNG is never empty: nothing written means the encoder's writes were lost.
        return encoded && std::fflush(file) == 0 && std::ftell(file) > 0;
    });
}

}  // namespace qe
