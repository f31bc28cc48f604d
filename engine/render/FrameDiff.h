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
    // Set with the reach: it changes exactly the whole pixels of its output rectangle (a fill
    // or an unmirrored copy), and a region's edge may cut it and leave every pixel inside as
    // the whole draw colours it (a fill, or a copy of one texel a pixel).
    bool rectangle = false;
    bool cutsCleanly = false;
};

// A run of a frame's draws that moves as one piece inside a clip (a scroll view's content):
// from one frame to the next most of them move alike, and some scroll in or out.
struct KeptLayer {
    std::size_t first = 0, end = 0;  // the draws [first, end)
    SDL_Rect clip{0, 0, 0, 0};       // output pixels
    bool open = false;               // its draws are still coming
};

// The draws of one frame with the triangles they name and the output they went to.
struct KeptFrame {
    std::vector<KeptDraw> draws;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Point output{0, 0};
    SDL_Rect viewport{0, 0, 0, 0};
    Color4F clearColor;
    KeptLayer layer;  // none when its clip is empty

    // Forgets the draws and the layer (the output, viewport and clear colour stay).
    void clear();
    // Appends `draw` (its clip set; a Triangles draw's vertices already in `vertices`) with
    // its reach computed here; false, and nothing kept, when its clip leaves it no pixel.
    bool add(const KeptDraw& draw);
};

// Pixels in `r`; 0 for an empty rectangle.
std::size_t pixelArea(const SDL_Rect& r);
// Whether every pixel of `inner` lies in `outer`.
bool rectContains(const SDL_Rect& outer, const SDL_Rect& inner);

// Output pixels of the last frame that a frame moves instead of drawing again: those that
// land in `to` come from `to` shifted back by (dx, dy). None when `to` is empty.
struct PixelMove {
    SDL_Rect to{0, 0, 0, 0};
    int dx = 0, dy = 0;
    bool any() const { return to.w > 0 && to.h > 0; }
};

// The regions of `now`'s output, apart from each other and inside its viewport, where its
// draws differ from `last`'s, grown until every draw that reaches into a region lies
// wholly inside it, but for fills and copies of one texel a pixel, which come out the same
// however a region cuts them; empty when nothing changed. False when the frame must be drawn
// whole: the output, viewport or clear colour changed, or the change covers more than half
// the view.
//
// With `move`, when both frames have a layer in the same clip and most of its draws moved
// by the same whole pixels, the layer's pixels may be moved instead (`move`, else left
// empty): the regions are then where the frame differs from the last one moved, to be
// redrawn after the move (the strip the move uncovers, draws that scrolled in or out, moved
// otherwise or cut by the clip, and whatever is drawn over or, unless one fill colours all
// of it, under the layer in the clip).
bool changedRegions(const KeptFrame& now, const KeptFrame& last, std::vector<SDL_Rect>& regions,
                    PixelMove* move = nullptr);

}  // namespace qe
