// What a software renderer keeps of a frame, and where two such frames differ.
//
// A software back end keeps its pixels from frame to frame, so a frame need only redraw the
// output pixels where its draws differ from the last frame's. Renderer records each SDL draw
// of a frame here (KeptFrame), compares the frame with the last one (changedRegions) and
// sends only the draws that reach into the changed regions.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Geometry.h"

namespace qe {

// An SDL upload and the version of its pixels (Texture::uploadVersion).
struct KeptUpload {
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;
};

// One SDL draw of a frame, kept until the frame ends.
struct KeptDraw {
    enum class Kind : std::uint8_t { Copy, Fill, Triangles };
    Kind kind = Kind::Fill;
    KeptUpload upload;
    SDL_Rect clip{};
    SDL_Rect src{};   // Copy: texels
    SDL_FRect dst{};  // Copy, Fill: output pixels
    int flip = 0;     // Copy
    Color4B color;    // Copy (tint), Fill
    std::size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // Triangles
    // The output pixels it may change, within its clip: the output rectangle of a fill or an
    // unmirrored copy in whole pixels (what Renderer sends), else a pixel more on every side.
    SDL_Rect reach{};
};

// The draws of one frame with the triangles they name and the output they went to.
struct KeptFrame {
    std::vector<KeptDraw> draws;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Point output{0, 0};
    SDL_Rect viewport{0, 0, 0, 0};
    Color4F clearColor;

    // Forgets the draws (the output, viewport and clear colour stay).
    void clear();
    // Appends `draw` (its clip set; a Triangles draw's vertices already in `vertices`) with
    // its reach computed here; false, and nothing kept, when its clip leaves it no pixel.
    bool add(KeptDraw draw);
};

// Pixels in `r`; 0 for an empty rectangle.
std::size_t pixelArea(const SDL_Rect& r);

// The regions of `now`'s output, apart from each other and inside its viewport, where its
// draws differ from `last`'s, grown until every draw that reaches into a region lies
// wholly inside it, but for fills and copies of one texel a pixel, which come out the same
// however a region cuts them; empty when nothing changed. False when the frame must be drawn
// whole: the output, viewport or clear colour changed, or the change covers more than half
// the view.
bool changedRegions(const KeptFrame& now, const KeptFrame& last, std::vector<SDL_Rect>& regions);

}  // namespace qe
