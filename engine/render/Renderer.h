// Draws the scene: world points (y up, origin bottom-left of the view) mapped to the
// output's pixels (y down), every shape sent as triangles through SDL's geometry call so
// any affine transform, tint and opacity comes out exact.
//
// The logical view (the app's design size, AppIdentity, by default) is scaled uniformly to fit the output
// and centred; the bars around it are black. Colours are straight (not premultiplied)
// alpha throughout: textures, tints and fills.
//
// Two back ends share all of this: WindowRenderer (an SDL_Window) and OffscreenRenderer
// (a software renderer on a surface, for tests, screenshots and headless runs).
//
// Frame: beginFrame(), draws, endFrame() (submits; presents on a window). The draws of a
// frame are kept and sent at endFrame(). A software back end keeps its pixels from frame to
// frame, so there a frame sends only the draws over the region where its draws differ from
// the last frame's (partial redraw); pixels come out as a whole frame would draw them. A
// frame under a translucent cover whose colour changes (a page fade) keeps the pixels under
// the cover apart and blends the cover anew over them, drawing only what changed beneath.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "base/Geometry.h"
#include "render/CoverBlend.h"
#include "render/FrameDiff.h"

namespace qe {

class Texture;

class Renderer {
public:
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts a frame: resets the clips and the draws kept. The frame clears the output (the
    // bars black, the view in the clear colour) under what it draws.
    void beginFrame();
    // Submits what was drawn; the window back end presents it.
    virtual void endFrame();

    // Whether the output still shows the last frame as a frame drawn now from the same draws
    // would draw it: a back end that keeps its pixels, nothing asked for a whole frame, and
    // the output, the view and `clearColor` as they were then.
    bool showsLastFrame(Color4F clearColor) const;
    // Ends a frame that would draw what the last one drew (showsLastFrame(), and nothing
    // drawn changed): nothing is compared, drawn or presented, and the frame counts as one
    // that redrew no pixel.
    virtual void repeatLastFrame();

    // Partial redraw on (the default on software back ends, which keep their pixels) or off.
    void setPartialRedraw(bool on) { partialRedraw_ = on; }
    bool partialRedraw() const { return partialRedraw_ && software_; }
    // The next frame is drawn whole: the output's pixels were lost or changed elsewhere.
    void invalidate() { wholeNext_ = true; }
    // Output pixels the last frame cleared and drew over (all of them for a whole frame, 0
    // when nothing differed from the frame before).
    std::size_t pixelsRedrawnLastFrame() const { return pixelsRedrawnLastFrame_; }
    // The output rectangles (pixels, apart from each other) the last frame cleared and drew
    // over: the whole output for a whole frame, none when nothing differed.
    const std::vector<SDL_Rect>& regionsRedrawnLastFrame() const { return redrawn_; }
    // Whether the last frame blended a cover anew over the pixels kept under it.
    bool coverBlendedLastFrame() const { return coveredLast_; }
    // Frees the pixels kept under the last translucent cover (an output's worth); the next
    // frame under a changing cover draws them again whole. For a host at rest.
    void releaseCoveredPixels();
    // Where the last frame moved pixels of the frame before instead of drawing them again
    // (before it redrew its regions, which may lie inside); empty when it moved none.
    const SDL_Rect& movedLastFrame() const { return moved_; }

    // The draws from here to endScrolledContent() are content that moves as one piece inside
    // the clip in force (a scroll view's): where most of it moved by the same whole pixels
    // since the last frame, a partial redraw moves the drawn pixels and draws only what
    // scrolled in, what moved otherwise and what lies over it. One run a frame; a second
    // (a scroll view inside another) is drawn as ever.
    void beginScrolledContent();
    void endScrolledContent();

    void setClearColor(Color4F color) { clearColor_ = color; }
    Color4F clearColor() const { return clearColor_; }

    // Fills `local` (node points) transformed by `nodeToWorld`.
    void fillRect(const Affine& nodeToWorld, const Rect& local, Color4B color);
    // Draws `sourcePixels` of `texture` (pixels, y down from its top-left) onto `local`
    // (node points, y up), modulated by `tint` (colour and opacity).
    void drawTexture(const Affine& nodeToWorld, const Rect& local, const Texture& texture,
                     const Rect& sourcePixels, Color4B tint);
    // One axis of a picture cut in three for drawTextureSliced(): its four edges in the
    // picture (pixels from its left or top) and where each lands on the node (points).
    struct SliceEdges {
        float source[4];
        float local[4];
    };
    // Draws `texture` cut into nine parts by `columns` and `rows`, each part onto its place.
    // Neighbouring parts meet on one shared edge at any transform (no gap, no overlap), and
    // each part shows only its own texels; source edges are taken to whole texels.
    void drawTextureSliced(const Affine& nodeToWorld, const Texture& texture, const SliceEdges& columns,
                           const SliceEdges& rows, Color4B tint);
    // Restricts drawing to `worldRect` intersected with the clip in force, until popClip().
    void pushClip(const Rect& worldRect);
    void popClip();
    // The clip in force, in world points (the whole view when none).
    Rect currentClip() const;

    // The logical view, in points.
    Size viewSize() const { return viewSize_; }
    void setViewSize(Size size);
    // Output pixels per view point (the letterbox scale).
    float pixelsPerPoint() const { return scale_; }
    // Where the view lies in the output, in pixels (y down).
    SDL_Rect viewportPixels() const { return viewport_; }
    // The output's size in pixels.
    SDL_Point outputPixelSize() const;

    // World point to output pixel, and back.
    Vec2 worldToPixel(Vec2 world) const;
    Vec2 pixelToWorld(Vec2 pixel) const;
    // Output pixel to view coordinates (points, y down from the view's top-left).
    Vec2 pixelToView(Vec2 pixel) const;
    // Shifts the translation of `nodeToWorld` so that local point `anchor` lands on a
    // pixel corner when the transform neither scales nor rotates (text stays sharp).
    Affine snappedToPixels(const Affine& nodeToWorld, Vec2 anchor) const;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // On SDL's software renderer, upright quads go through its rectangle copy, which is
    // several times faster than its triangles; true sends everything as triangles.
    void setGeometryOnly(bool geometryOnly) { geometryOnly_ = geometryOnly; }
    bool isGeometryOnly() const { return geometryOnly_; }

    // On a software back end, tinted and faded copies of one texel a pixel are blended here
    // (TintedCopy), to the same pixels as SDL's blit and several times faster; false leaves
    // them to SDL (for comparisons).
    void setOwnTintedCopies(bool own) { ownTintedCopies_ = own; }
    // Whether the output is drawn by SDL's software renderer (textures are then made so their
    // texels can be read).
    bool isSoftware() const { return software_; }

    // Triangles and SDL draw calls of the last finished frame (for benchmarks).
    std::size_t trianglesLastFrame() const { return trianglesLastFrame_; }
    std::size_t drawCallsLastFrame() const { return drawCallsLastFrame_; }

    // The scale of the renderer that was created or drew last: labels lay out text at it
    // before they are first drawn. 1 when there is no renderer.
    static float activePixelsPerPoint();

    // The drawing surface was lost with everything uploaded to it: forgets every upload
    // (each texture uploads again from its pixels at its next draw) and the batch, clip
    // and viewport state; the next frame sets them up afresh.
    void surfaceLost();

    // Texture bookkeeping, for Texture only. textureChanging() comes before an upload's
    // pixels or filtering change, textureDropped() before it is destroyed.
    void textureUploaded(const Texture* texture);
    void textureChanging(const Texture* texture);
    void textureDropped(const Texture* texture);

protected:
    // Takes over `renderer` (may be null when creation failed; every draw is then a no-op).
    Renderer(SDL_Renderer* renderer, Size viewSize);
    // The surface a software back end draws into, whose pixels a frame may move; null where
    // they cannot be reached.
    virtual SDL_Surface* drawnSurface() const { return nullptr; }
    // Takes over `renderer` when the subclass could only make it after construction.
    void attach(SDL_Renderer* renderer);
    // Sends the queued triangles.
    void flush();
    void updateViewport();
    // Detaches every uploaded texture; subclasses call it before destroying the renderer.
    void releaseUploads();
    // Up to `frames` frames that draw nothing, before the first that draws, clear and send
    // nothing (pixelsRedrawnLastFrame() is 0): a window then shows its first page as its
    // first picture, not the clear colour a moment before it.
    void holdBlankStartFrames(int frames) { blankStartFrames_ = frames; }

    SDL_Renderer* renderer_ = nullptr;

private:
    struct Clip {
        SDL_Rect pixels;
        bool empty;
    };
    using Upload = KeptUpload;
    using Draw = KeptDraw;
    using Frame = KeptFrame;
    // `sourcePixels` are the upload's texels; `resampled` says the upload is the picture
    // resampled to the output's scale, so a draw at about its size is copied texel for pixel.
    void queueQuad(const Affine& nodeToWorld, const Rect& local, Upload upload, const Rect* sourcePixels,
                   const float* uv, Color4B color, bool resampled = false);
    // Queues one quad by its output corners (bottom-left, bottom-right, top-right, top-left
    // of the local rectangle) with their texture coordinates.
    void queueCorners(const Vec2 (&corners)[4], Upload upload, const float* uv, Color4B color,
                      bool quarterTurn);
    // Whether `local` under `nodeToWorld` lands wholly outside the clip, so drawing it changes
    // no pixel: its picture then needs no upload.
    bool outsideClip(const Affine& nodeToWorld, const Rect& local) const;
    // Whether the rectangle copy draws what `nodeToWorld` maps: software, upright, allowed.
    bool copiesUpright(const Affine& nodeToWorld) const;
    // Draws an unrotated quad with one rectangle copy or fill; false when it is turned.
    bool copyUpright(const Affine& nodeToWorld, const Rect& local, Upload upload, const Rect* sourcePixels,
                     Color4B color, bool resampled);
    // Copies source texels [sx0, sx1) x [sy0, sy1) onto output pixels between the columns
    // px0, px1 and the rows py0, py1 (y down), mirrored where px0 > px1 or py0 > py1.
    void copyPixels(Upload upload, const int (&source)[4], const int (&pixels)[4], Color4B color);
    void detectSoftware();
    // Keeps `draw` (its reach computed here) for endFrame(), or sends it at once when the
    // frame could not be kept.
    void keep(Draw& draw);
    void send(const Draw& draw, const Frame& frame, const SDL_Rect& clip);
    // Blends a copy `draw` within `clip` into the drawn surface itself; false, nothing done,
    // when it is not a tinted copy of one texel a pixel that TintedCopy draws as SDL would.
    bool sendTintedCopy(const Draw& draw, const SDL_Rect& clip);
    // Clears the output as a whole frame does and sends every draw of `frame`.
    void sendWhole(const Frame& frame);
    // Clears `region` (output pixels) and sends the draws of `frame` that reach into it.
    void redrawRegion(const Frame& frame, const SDL_Rect& region);
    // Ends a frame whose draws end in a translucent fill over at least half the output (the
    // cover) and the draws over it, where the last frame had another cover: draws the
    // regions where the draws under the cover changed, keeps those pixels in under_, blends
    // the cover over under_ and draws what lies over it. False, with nothing drawn, for a
    // frame without such a cover or a surface it cannot reach.
    bool endCoveredFrame();
    // Moves the output's pixels as `move` says; false when the surface cannot be reached.
    bool movePixels(const PixelMove& move);
    // Sends what was kept so far and draws the rest of the frame as it comes: a kept draw
    // names an upload that is about to change or go.
    void sendKeptNow();
    bool uses(const Texture* texture) const;

    Size viewSize_;
    bool software_ = false;
    bool geometryOnly_ = false;
    bool ownTintedCopies_ = true;
    float scale_ = 1;
    SDL_Rect viewport_{0, 0, 0, 0};
    Color4F clearColor_{0, 0, 0, 1};
    std::vector<Clip> clips_;

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    Upload batchUpload_;
    Frame frame_, last_;
    bool partialRedraw_ = true;
    bool wholeNext_ = true;
    bool sendingNow_ = false;  // the frame's draws go out as they come
    int blankStartFrames_ = 0;
    std::size_t pixelsRedrawnLastFrame_ = 0;
    std::vector<SDL_Rect> redrawn_;
    SDL_Rect moved_{0, 0, 0, 0};
    int scrolledDepth_ = 0;  // beginScrolledContent() calls not yet ended
    std::size_t triangles_ = 0, drawCalls_ = 0;
    std::size_t trianglesLastFrame_ = 0, drawCallsLastFrame_ = 0;

    std::unordered_set<const Texture*> uploads_;

    // The output's pixels as the draws under the last cover left them (underLast_), one row
    // of the output after another; empty while unknown.
    std::vector<std::uint32_t> under_;
    Frame underLast_;
    // The last frame ended in endCoveredFrame(), which wrote the output in composedLast_.
    bool coveredLast_ = false;
    SDL_Rect composedLast_{0, 0, 0, 0};
    CoverBlend coverBlend_;
};

}  // namespace qe
