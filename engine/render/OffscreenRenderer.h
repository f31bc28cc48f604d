// The offscreen back end: SDL's software renderer drawing into an RGBA surface in memory.
// Needs no display; the pixels can be read back and saved as PNG.
#pragma once

#include <string>

#include "base/AppIdentity.h"
#include "render/Renderer.h"

namespace qe {

class OffscreenRenderer : public Renderer {
public:
    // An output of `viewSize` points at `pixelsPerPoint` pixels each.
    explicit OffscreenRenderer(Size viewSize = appIdentity().designSize, float pixelsPerPoint = 1);
    // An output of exactly `pixelWidth` x `pixelHeight`, the view letterboxed into it.
    OffscreenRenderer(int pixelWidth, int pixelHeight, Size viewSize);
    ~OffscreenRenderer() override;

    bool ok() const { return renderer_ != nullptr; }
    // The colour at output pixel (x, y), y down; transparent black outside the output.
    Color4B pixel(int x, int y) const;
    // The colour under world point `world` (points, y up).
    Color4B pixelAt(Vec2 world) const;
    // Writes the output as a PNG file; false, with a log line, when that fails.
    bool savePng(const std::string& path) const;
    // The output surface (RGBA); owned by the renderer.
    SDL_Surface* surface() const { return surface_; }

protected:
    SDL_Surface* drawnSurface() const override { return surface_; }

private:
    SDL_Surface* surface_ = nullptr;
};

}  // namespace qe
