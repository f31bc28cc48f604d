#include "render/Renderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "base/Log.h"
#include "platform/View.h"
#include "render/Texture.h"
#include "render/TintedCopy.h"

namespace qe {

namespace {

float gActivePixelsPerPoint = 1;

SDL_Color toSdl(Color4B c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b, bool& empty) {
    SDL_Rect out{0, 0, 0, 0};
    empty = SDL_IntersectRect(&a, &b, &out) == SDL_FALSE;
    return out;
}

// The output pixel edge nearest to `p`: shapes that share an edge in points share it in
// pixels too, wherever the edge falls.
int pixelEdge(float p) {
    return static_cast<int>(std::lround(p));
}

// Whether `m` turns by a quarter (or three quarters), which SDL's rectangle detection
// would squash.
bool isQuarterTurn(const Affine& m) {
    constexpr float kEps = 1e-6f;
    return std::fabs(m.a) < kEps && std::fabs(m.d) < kEps;
}

// Edges of a picture in whole texels, inside it and in order, so each texel belongs to one
// part.
void toTexels(const float (&edges)[4], int size, int (&out)[4]) {
    int low = 0;
    for (int i = 0; i < 4; ++i) {
        out[i] = std::clamp(pixelEdge(edges[i]), low, size);
        low = out[i];
    }
}

// A resampled upload drawn within a pixel of its own size is copied texel for pixel: edges
// that rounding puts a pixel nearer or further apart would resample it once more, blurring
// it. Keeps the lower edge and the direction (mirrored when `from` > `to`).
void snapToTexels(int& from, int& to, float exactFrom, float exactTo, int texels) {
    if (std::fabs(std::fabs(exactTo - exactFrom) - static_cast<float>(texels)) >= 1)
        return;
    const int low = std::min(from, to);
    if (from <= to) {
        from = low;
        to = low + texels;
    } else {
        to = low;
        from = low + texels;
    }
}

// The same for the edges of a picture cut in three along one axis (`edges` in output
// pixels, `exact` before rounding, `texels` the parts' source edges): the parts drawn at
// their own size keep it, a stretched middle takes what is left, and neighbours still share
// their edges.
void snapSlicesToTexels(int (&edges)[4], const float (&exact)[4], const int (&texels)[4]) {
    bool natural[3];
    for (int c = 0; c < 3; ++c) {
        natural[c] =
            std::fabs(std::fabs(exact[c + 1] - exact[c]) - static_cast<float>(texels[c + 1] - texels[c])) < 1;
    }
    const int dir = edges[3] >= edges[0] ? 1 : -1;
    int snapped[4] = {edges[0], edges[1], edges[2], edges[3]};
    if (natural[0] && natural[1] && natural[2]) {
        for (int c = 0; c < 3; ++c)
            snapped[c + 1] = snapped[c] + dir * (texels[c + 1] - texels[c]);
    } else {
        if (natural[0])
            snapped[1] = snapped[0] + dir * (texels[1] - texels[0]);
        if (natural[2])
            snapped[2] = snapped[3] - dir * (texels[3] - texels[2]);
    }
    if (dir * (snapped[2] - snapped[1]) < 0)
        return;  // corners that would overlap are left as they fall
    std::copy(std::begin(snapped), std::end(snapped), std::begin(edges));
}

}  // namespace

float Renderer::activePixelsPerPoint() {
    return gActivePixelsPerPoint;
}

Renderer::Renderer(SDL_Renderer* renderer, Size viewSize) : renderer_(renderer), viewSize_(viewSize) {
    detectSoftware();
    assert(viewSize.width > 0 && viewSize.height > 0 && "the view needs a positive size");
    updateViewport();
    gActivePixelsPerPoint = scale_;
}

Renderer::~Renderer() {
    releaseUploads();
}

void Renderer::attach(SDL_Renderer* renderer) {
    renderer_ = renderer;
    detectSoftware();
    updateViewport();
    gActivePixelsPerPoint = scale_;
}

void Renderer::releaseUploads() {
    vertices_.clear();
    indices_.clear();
    batchUpload_ = {};
    frame_.clear();
    last_.clear();
    wholeNext_ = true;
    under_.clear();
    underLast_.clear();
    coveredLast_ = false;
    // forgetUpload() calls back into textureDropped(), so walk a copy.
    const auto uploads = uploads_;
    uploads_.clear();
    for (const Texture* texture : uploads)
        texture->forgetUpload(*this);
}

void Renderer::surfaceLost() {
    releaseUploads();
    clips_.clear();
    wholeNext_ = true;
    triangles_ = drawCalls_ = 0;
    updateViewport();
}

void Renderer::detectSoftware() {
    SDL_RendererInfo info{};
    software_ =
        renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void Renderer::textureUploaded(const Texture* texture) {
    uploads_.insert(texture);
}

void Renderer::textureChanging(const Texture* texture) {
    // Queued triangles and kept draws may still name the upload as it stands.
    if (!vertices_.empty())
        flush();
    if (!sendingNow_ && uses(texture))
        sendKeptNow();
}

void Renderer::textureDropped(const Texture* texture) {
    textureChanging(texture);
    uploads_.erase(texture);
}

bool Renderer::uses(const Texture* texture) const {
    const std::uint64_t version = texture->uploadVersion();
    return version != 0 && std::any_of(frame_.draws.begin(), frame_.draws.end(),
                                       [&](const Draw& d) { return d.upload.version == version; });
}

void Renderer::setViewSize(Size size) {
    assert(size.width > 0 && size.height > 0 && "the view needs a positive size");
    viewSize_ = size;
    updateViewport();
}

SDL_Point Renderer::outputPixelSize() const {
    SDL_Point size{0, 0};
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_, &size.x, &size.y);
    return size;
}

void Renderer::updateViewport() {
    const SDL_Point out = outputPixelSize();
    const View::Fit fit = View::fit(viewSize_, Size(static_cast<float>(out.x), static_cast<float>(out.y)));
    scale_ = fit.scale;
    viewport_ = {fit.x, fit.y, fit.width, fit.height};
}

void Renderer::beginFrame() {
    if (!renderer_)
        return;
    updateViewport();
    gActivePixelsPerPoint = scale_;
    vertices_.clear();
    indices_.clear();
    batchUpload_ = {};
    triangles_ = drawCalls_ = 0;
    clips_.clear();
    frame_.clear();
    scrolledDepth_ = 0;
    frame_.output = outputPixelSize();
    frame_.viewport = viewport_;
    frame_.clearColor = clearColor_;
    sendingNow_ = false;
    // Nothing may spill into the letterbox bars.
    clips_.push_back({viewport_, viewport_.w <= 0 || viewport_.h <= 0});
}

void Renderer::beginScrolledContent() {
    if (++scrolledDepth_ > 1 || !renderer_ || pixelArea(frame_.layer.clip) > 0 || clips_.empty() ||
        clips_.back().empty)
        return;
    flush();
    frame_.layer.first = frame_.draws.size();
    frame_.layer.end = frame_.draws.size();
    frame_.layer.clip = clips_.back().pixels;
    frame_.layer.open = true;
}

void Renderer::endScrolledContent() {
    scrolledDepth_ = std::max(0, scrolledDepth_ - 1);
    if (scrolledDepth_ > 0 || !frame_.layer.open)
        return;
    flush();
    frame_.layer.end = frame_.draws.size();
    frame_.layer.open = false;
}

bool Renderer::movePixels(const PixelMove& move) {
    SDL_Surface* surface = drawnSurface();
    if (!surface || SDL_RenderFlush(renderer_) != 0)
        return false;
    const SDL_Rect all{0, 0, surface->w, surface->h};
    if (!rectContains(all, move.to) || (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0))
        return false;
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    const int bytes = surface->format->BytesPerPixel;
    const auto rowBytes = static_cast<std::size_t>(move.to.w) * static_cast<std::size_t>(bytes);
    // Rows are taken in the order that reads each before it is written over.
    for (int k = 0; k < move.to.h; ++k) {
        const int y = move.dy > 0 ? move.to.y + move.to.h - 1 - k : move.to.y + k;
        std::uint8_t* to = pixels + y * surface->pitch + move.to.x * bytes;
        const std::uint8_t* from = pixels + (y - move.dy) * surface->pitch + (move.to.x - move.dx) * bytes;
        std::memmove(to, from, rowBytes);
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return true;
}

void Renderer::endFrame() {
    flush();
    scrolledDepth_ = 1;
    endScrolledContent();
    trianglesLastFrame_ = triangles_;
    drawCallsLastFrame_ = drawCalls_;
    moved_ = {0, 0, 0, 0};
    if (!renderer_)
        return;
    std::vector<SDL_Rect>& regions = redrawn_;
    if (blankStartFrames_ > 0) {
        --blankStartFrames_;
        if (frame_.draws.empty()) {
            pixelsRedrawnLastFrame_ = 0;
            regions.clear();
            return;
        }
        blankStartFrames_ = 0;
    }
    const SDL_Rect whole{0, 0, frame_.output.x, frame_.output.y};
    PixelMove move;
    bool covered = false;
    if (sendingNow_) {
        pixelsRedrawnLastFrame_ = pixelArea(whole);
        regions.assign(1, whole);
    } else if (wholeNext_ || !partialRedraw() ||
               !changedRegions(frame_, last_, regions, drawnSurface() ? &move : nullptr) ||
               (move.any() && !movePixels(move))) {
        covered = endCoveredFrame();
        if (!covered) {
            sendWhole(frame_);
            regions.assign(1, whole);
        }
    } else {
        if (move.any())
            moved_ = move.to;
        pixelsRedrawnLastFrame_ = 0;
        for (const SDL_Rect& region : regions) {
            pixelsRedrawnLastFrame_ += pixelArea(region);
            redrawRegion(frame_, region);
        }
    }
    coveredLast_ = covered;
    wholeNext_ = false;
    std::swap(last_, frame_);
    // Until the next beginFrame() no frame is being drawn: a texture that changes or goes
    // meanwhile must not send the one before last again (textureChanging()).
    frame_.clear();
}

bool Renderer::showsLastFrame(Color4F clearColor) const {
    if (!renderer_ || !partialRedraw() || wholeNext_ || blankStartFrames_ > 0 || sendingNow_)
        return false;
    const SDL_Point out = outputPixelSize();
    return out.x > 0 && out.x == last_.output.x && out.y == last_.output.y &&
           SDL_RectEquals(&viewport_, &last_.viewport) && clearColor.r == last_.clearColor.r &&
           clearColor.g == last_.clearColor.g && clearColor.b == last_.clearColor.b &&
           clearColor.a == last_.clearColor.a;
}

void Renderer::repeatLastFrame() {
    pixelsRedrawnLastFrame_ = 0;
    redrawn_.clear();
    moved_ = {0, 0, 0, 0};
}

void Renderer::redrawRegion(const Frame& frame, const SDL_Rect& region) {
    SDL_RenderSetClipRect(renderer_, &region);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, toByte(frame.clearColor.r), toByte(frame.clearColor.g),
                           toByte(frame.clearColor.b), toByte(frame.clearColor.a));
    SDL_RenderFillRect(renderer_, &region);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const Draw& d : frame.draws) {
        if (!SDL_HasIntersection(&d.reach, &region))
            continue;
        bool outside = false;
        const SDL_Rect clip = intersect(d.clip, region, outside);
        if (!outside)
            send(d, frame, clip);
    }
}

void Renderer::sendWhole(const Frame& frame) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // One pass over the output: the letterbox bars take the clear colour too, so a window
    // of another shape shows the page's colour beside the view, not black.
    const SDL_Point out = frame.output;
    SDL_SetRenderDrawColor(renderer_, toByte(frame.clearColor.r), toByte(frame.clearColor.g),
                           toByte(frame.clearColor.b), toByte(frame.clearColor.a));
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const Draw& d : frame.draws)
        send(d, frame, d.clip);
    pixelsRedrawnLastFrame_ = pixelArea({0, 0, out.x, out.y});
}

void Renderer::releaseCoveredPixels() {
    std::vector<std::uint32_t>().swap(under_);
    underLast_ = Frame{};
}

bool Renderer::endCoveredFrame() {
    SDL_Surface* surface = drawnSurface();
    const SDL_Point out = frame_.output;
    if (!partialRedraw() || sendingNow_ || !surface || surface->w != out.x || surface->h != out.y ||
        surface->format->BytesPerPixel != 4)
        return false;
    const SDL_Rect whole{0, 0, out.x, out.y};
    // The cover: the last translucent fill over at least half the output. A fill's reach is
    // exactly the pixels SDL blends.
    auto isCover = [&](const Draw& d) {
        return d.kind == Draw::Kind::Fill && d.color.a > 0 && d.color.a < 255 &&
               2 * pixelArea(d.reach) >= pixelArea(whole);
    };
    std::size_t end = frame_.draws.size();
    while (end > 0 && !isCover(frame_.draws[end - 1]))
        --end;
    if (end == 0)
        return false;
    const std::size_t c = end - 1;
    const Draw& cover = frame_.draws[c];
    if (!coverBlend_.learn(surface->format->format, cover.color))
        return false;

    Frame under = frame_;
    under.draws.resize(c);
    if (under.layer.end > c)
        under.layer = {};
    const std::size_t pixels = static_cast<std::size_t>(out.x) * static_cast<std::size_t>(out.y);
    std::vector<SDL_Rect> changed;
    if (wholeNext_ || under_.size() != pixels || !changedRegions(under, underLast_, changed))
        changed.assign(1, whole);
    if (under_.size() != pixels)
        under_.assign(pixels, 0);

    // Where this frame writes the output: wherever the cover, what changed under it or what
    // lies over it reaches, now or in the last frame.
    SDL_Rect composed = coveredLast_ ? composedLast_ : whole;
    auto include = [&](const SDL_Rect& r) {
        if (pixelArea(r) > 0)
            SDL_UnionRect(&composed, &r, &composed);
    };
    include(cover.reach);
    for (const SDL_Rect& r : changed)
        include(r);
    for (std::size_t i = c + 1; i < frame_.draws.size(); ++i)
        include(frame_.draws[i].reach);
    bool outside = false;
    composed = intersect(composed, whole, outside);

    // The pixels under the cover where they changed, drawn by SDL and kept.
    for (const SDL_Rect& region : changed)
        redrawRegion(under, region);
    if (SDL_RenderFlush(renderer_) != 0 || (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)) {
        under_.clear();
        return false;
    }
    auto row = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                static_cast<std::size_t>(y) * surface->pitch);
    };
    auto kept = [&](int y) { return under_.data() + static_cast<std::size_t>(y) * out.x; };
    for (const SDL_Rect& r : changed) {
        for (int y = r.y; y < r.y + r.h; ++y)
            std::memcpy(kept(y) + r.x, row(y) + r.x, static_cast<std::size_t>(r.w) * 4);
    }
    // The kept pixels, with the cover blended over them where it lies.
    const SDL_Rect& blended = cover.reach;
    for (int y = composed.y; y < composed.y + composed.h; ++y) {
        std::uint32_t* to = row(y);
        const std::uint32_t* from = kept(y);
        const bool crossed = y >= blended.y && y < blended.y + blended.h;
        const int x0 = composed.x, x3 = composed.x + composed.w;
        const int x1 = crossed ? std::clamp(blended.x, x0, x3) : x3;
        const int x2 = crossed ? std::clamp(blended.x + blended.w, x1, x3) : x3;
        std::memcpy(to + x0, from + x0, static_cast<std::size_t>(x1 - x0) * 4);
        coverBlend_.blend(from + x1, to + x1, static_cast<std::size_t>(x2 - x1));
        std::memcpy(to + x2, from + x2, static_cast<std::size_t>(x3 - x2) * 4);
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    // What lies over the cover, drawn again over the blend.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (std::size_t i = c + 1; i < frame_.draws.size(); ++i) {
        const Draw& d = frame_.draws[i];
        bool clippedAway = false;
        const SDL_Rect clip = intersect(d.clip, composed, clippedAway);
        if (!clippedAway)
            send(d, frame_, clip);
    }
    SDL_RenderFlush(renderer_);

    underLast_ = std::move(under);
    composedLast_ = composed;
    pixelsRedrawnLastFrame_ = pixelArea(composed);
    redrawn_.assign(1, composed);
    return true;
}

void Renderer::sendKeptNow() {
    sendWhole(frame_);
    sendingNow_ = true;
}

void Renderer::keep(Draw& draw) {
    if (clips_.empty() || clips_.back().empty)
        return;
    draw.clip = clips_.back().pixels;
    if (frame_.add(draw) && sendingNow_)
        send(frame_.draws.back(), frame_, draw.clip);
}

void Renderer::send(const Draw& d, const Frame& frame, const SDL_Rect& clip) {
    SDL_RenderSetClipRect(renderer_, &clip);
    switch (d.kind) {
        case Draw::Kind::Copy:
            if (sendTintedCopy(d, clip))
                break;
            SDL_SetTextureColorMod(d.upload.texture, d.color.r, d.color.g, d.color.b);
            SDL_SetTextureAlphaMod(d.upload.texture, d.color.a);
            SDL_RenderCopyExF(renderer_, d.upload.texture, &d.src, &d.dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(d.flip));
            // The copy took the tint with it; leave none behind for other users of the texture.
            SDL_SetTextureColorMod(d.upload.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(d.upload.texture, 255);
            break;
        case Draw::Kind::Fill: {
            SDL_SetRenderDrawColor(renderer_, d.color.r, d.color.g, d.color.b, d.color.a);
            // An opaque fill blends to itself; the software renderer's plain fill is many
            // times faster than its blended one, which matters for full-page backgrounds.
            const bool opaque = d.color.a == 255;
            if (opaque)
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRectF(renderer_, &d.dst);
            if (opaque)
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            break;
        }
        case Draw::Kind::Triangles:
            if (SDL_RenderGeometry(renderer_, d.upload.texture, &frame.vertices[d.firstVertex],
                                   static_cast<int>(d.vertexCount), &frame.indices[d.firstIndex],
                                   static_cast<int>(d.indexCount)) != 0) {
                static bool logged = false;
                if (!logged) {
                    logged = true;
                    log("renderer: drawing failed: %s", SDL_GetError());
                }
            }
            break;
    }
}

bool Renderer::sendTintedCopy(const Draw& d, const SDL_Rect& clip) {
    if (!ownTintedCopies_ || !software_ || d.flip != 0 || d.src.w != static_cast<int>(d.dst.w) ||
        d.src.h != static_cast<int>(d.dst.h) || d.dst.x != std::floor(d.dst.x) ||
        d.dst.y != std::floor(d.dst.y))
        return false;
    SDL_Surface* out = drawnSurface();
    if (!out || !copiesTinted(out->format->format, d.color))
        return false;
    Uint32 format = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    int width = 0, height = 0;
    if (SDL_QueryTexture(d.upload.texture, &format, nullptr, &width, &height) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888 || SDL_GetTextureBlendMode(d.upload.texture, &blend) != 0 ||
        blend != SDL_BLENDMODE_BLEND)
        return false;
    // What SDL has queued goes under this copy.
    if (SDL_RenderFlush(renderer_) != 0)
        return false;
    PixelBlock texels{nullptr, 0, width, height};
    if (SDL_LockTexture(d.upload.texture, nullptr, &texels.pixels, &texels.pitch) != 0)
        return false;  // not made to be read (not a software upload)
    if (!SDL_MUSTLOCK(out) || SDL_LockSurface(out) == 0) {
        bool outside = false;
        const SDL_Rect within = intersect(clip, SDL_Rect{0, 0, out->w, out->h}, outside);
        if (!outside) {
            const PixelBlock target{out->pixels, out->pitch, out->w, out->h};
            tintedCopy(
                texels, d.src, target,
                out->format->format == SDL_PIXELFORMAT_ARGB8888 ? CopyTarget::Argb8888 : CopyTarget::Rgb888,
                {static_cast<int>(d.dst.x), static_cast<int>(d.dst.y)}, within, d.color);
        }
        if (SDL_MUSTLOCK(out))
            SDL_UnlockSurface(out);
    }
    SDL_UnlockTexture(d.upload.texture);
    return true;
}

Vec2 Renderer::worldToPixel(Vec2 world) const {
    return {static_cast<float>(viewport_.x) + world.x * scale_,
            static_cast<float>(viewport_.y) + (viewSize_.height - world.y) * scale_};
}

Vec2 Renderer::pixelToWorld(Vec2 pixel) const {
    return {(pixel.x - static_cast<float>(viewport_.x)) / scale_,
            viewSize_.height - (pixel.y - static_cast<float>(viewport_.y)) / scale_};
}

Vec2 Renderer::pixelToView(Vec2 pixel) const {
    return {(pixel.x - static_cast<float>(viewport_.x)) / scale_,
            (pixel.y - static_cast<float>(viewport_.y)) / scale_};
}

Affine Renderer::snappedToPixels(const Affine& nodeToWorld, Vec2 anchor) const {
    constexpr float kEps = 1e-4f;
    if (std::fabs(nodeToWorld.a - 1) > kEps || std::fabs(nodeToWorld.d - 1) > kEps ||
        std::fabs(nodeToWorld.b) > kEps || std::fabs(nodeToWorld.c) > kEps) {
        return nodeToWorld;
    }
    const Vec2 p = worldToPixel(nodeToWorld.apply(anchor));
    const Vec2 snapped{std::round(p.x), std::round(p.y)};
    Affine out = nodeToWorld;
    out.tx += (snapped.x - p.x) / scale_;
    out.ty -= (snapped.y - p.y) / scale_;
    return out;
}

void Renderer::pushClip(const Rect& worldRect) {
    flush();
    const Vec2 p0 = worldToPixel({worldRect.minX(), worldRect.maxY()});
    const Vec2 p1 = worldToPixel({worldRect.maxX(), worldRect.minY()});
    const int x0 = static_cast<int>(std::lround(p0.x)), y0 = static_cast<int>(std::lround(p0.y));
    const int x1 = static_cast<int>(std::lround(p1.x)), y1 = static_cast<int>(std::lround(p1.y));
    SDL_Rect wanted{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    Clip clip{wanted, wanted.w == 0 || wanted.h == 0};
    if (!clips_.empty()) {
        bool empty = false;
        clip.pixels = intersect(clips_.back().pixels, wanted, empty);
        clip.empty = clip.empty || empty || clips_.back().empty;
    }
    clips_.push_back(clip);
}

void Renderer::popClip() {
    // The first entry is the view itself, pushed by beginFrame().
    if (clips_.size() <= 1) {
        log("renderer: popClip() without a matching pushClip()");
        return;
    }
    flush();
    clips_.pop_back();
}

Rect Renderer::currentClip() const {
    if (clips_.empty() || clips_.back().empty) {
        return clips_.empty() ? Rect(0, 0, viewSize_.width, viewSize_.height) : Rect();
    }
    const SDL_Rect& r = clips_.back().pixels;
    const Vec2 topLeft = pixelToWorld({static_cast<float>(r.x), static_cast<float>(r.y)});
    return {topLeft.x, topLeft.y - r.h / scale_, r.w / scale_, r.h / scale_};
}

void Renderer::fillRect(const Affine& nodeToWorld, const Rect& local, Color4B color) {
    if (color.a == 0)
        return;
    static const float kNoUv[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    queueQuad(nodeToWorld, local, Upload{}, nullptr, kNoUv, color);
}

void Renderer::drawTexture(const Affine& nodeToWorld, const Rect& local, const Texture& texture,
                           const Rect& sourcePixels, Color4B tint) {
    if (tint.a == 0 || texture.pixelWidth() == 0 || texture.pixelHeight() == 0 || !renderer_)
        return;
    if (sourcePixels.size.width <= 0 || sourcePixels.size.height <= 0)
        return;
    // A picture scrolled out of sight is not uploaded (nor decoded, when its decode was let go).
    if (outsideClip(nodeToWorld, local))
        return;
    // Output pixels a pixel of the picture covers here, along its larger axis.
    const float drawn =
        scale_ *
        std::max(std::hypot(nodeToWorld.a, nodeToWorld.b) * local.size.width / sourcePixels.size.width,
                 std::hypot(nodeToWorld.c, nodeToWorld.d) * local.size.height / sourcePixels.size.height);
    SDL_Texture* sdl = texture.sdlTextureFor(*this, std::fabs(drawn));
    if (!sdl)
        return;
    const Upload upload{sdl, texture.uploadVersion()};
    const float tw = static_cast<float>(texture.pixelWidth());
    const float th = static_cast<float>(texture.pixelHeight());
    // A source reaching beyond the picture would sample outside it: draw the part that
    // lies inside, where it would have been.
    const float sx0 = std::max(0.0f, sourcePixels.minX()), sx1 = std::min(tw, sourcePixels.maxX());
    const float sy0 = std::max(0.0f, sourcePixels.minY()), sy1 = std::min(th, sourcePixels.maxY());
    if (sx1 <= sx0 || sy1 <= sy0)
        return;
    Rect part = local;
    if (sx0 != sourcePixels.minX() || sx1 != sourcePixels.maxX() || sy0 != sourcePixels.minY() ||
        sy1 != sourcePixels.maxY()) {
        const float kx = local.size.width / sourcePixels.size.width;
        const float ky = local.size.height / sourcePixels.size.height;
        part = Rect(local.minX() + (sx0 - sourcePixels.minX()) * kx,
                    local.minY() + (sourcePixels.maxY() - sy1) * ky, (sx1 - sx0) * kx, (sy1 - sy0) * ky);
    }
    // The copy takes the source in the upload's texels, which a resampled upload has fewer or
    // more of than the picture has pixels.
    const float kx = static_cast<float>(texture.uploadWidth()) / tw;
    const float ky = static_cast<float>(texture.uploadHeight()) / th;
    const Rect texels(sx0 * kx, sy0 * ky, (sx1 - sx0) * kx, (sy1 - sy0) * ky);
    const float u0 = sx0 / tw, u1 = sx1 / tw;
    const float v0 = sy0 / th, v1 = sy1 / th;
    // Corners in the order bottom-left, bottom-right, top-right, top-left of `local`; the
    // source's top row (v0) belongs on top because local y points up.
    const float uv[8] = {u0, v1, u1, v1, u1, v0, u0, v0};
    queueQuad(nodeToWorld, part, upload, &texels, uv, tint, texture.uploadResampled());
}

void Renderer::drawTextureSliced(const Affine& nodeToWorld, const Texture& texture, const SliceEdges& columns,
                                 const SliceEdges& rows, Color4B tint) {
    if (tint.a == 0 || texture.pixelWidth() == 0 || texture.pixelHeight() == 0 || !renderer_)
        return;
    if (clips_.empty() || clips_.back().empty)
        return;
    if (outsideClip(nodeToWorld, Rect(columns.local[0], rows.local[0], columns.local[3] - columns.local[0],
                                      rows.local[3] - rows.local[0])))
        return;
    // The corners are drawn at the node's own scale.
    SDL_Texture* sdl =
        texture.sdlTextureFor(*this, scale_ * std::max(std::hypot(nodeToWorld.a, nodeToWorld.b),
                                                       std::hypot(nodeToWorld.c, nodeToWorld.d)));
    if (!sdl)
        return;
    const Upload upload{sdl, texture.uploadVersion()};
    // Source edges in the upload's texels (fewer or more than the picture's pixels when it
    // is resampled).
    const float kx = static_cast<float>(texture.uploadWidth()) / static_cast<float>(texture.pixelWidth());
    const float ky = static_cast<float>(texture.uploadHeight()) / static_cast<float>(texture.pixelHeight());
    float edgesX[4], edgesY[4];
    for (int i = 0; i < 4; ++i) {
        edgesX[i] = columns.source[i] * kx;
        edgesY[i] = rows.source[i] * ky;
    }
    int sx[4], sy[4];
    toTexels(edgesX, texture.uploadWidth(), sx);
    toTexels(edgesY, texture.uploadHeight(), sy);
    // The grid's corners in output pixels, each computed once, so neighbouring parts are
    // drawn to the very same points.
    Vec2 grid[4][4];  // [row][column]
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            grid[r][c] = worldToPixel(nodeToWorld.apply({columns.local[c], rows.local[r]}));
    }

    if (copiesUpright(nodeToWorld)) {
        flush();
        int px[4], py[4];
        float exactX[4], exactY[4];
        for (int i = 0; i < 4; ++i) {
            exactX[i] = grid[0][i].x;
            exactY[i] = grid[i][0].y;
            px[i] = pixelEdge(exactX[i]);
            py[i] = pixelEdge(exactY[i]);
        }
        if (texture.uploadResampled()) {
            snapSlicesToTexels(px, exactX, sx);
            snapSlicesToTexels(py, exactY, sy);
        }
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                copyPixels(upload, {sx[c], sy[r], sx[c + 1], sy[r + 1]}, {px[c], py[r], px[c + 1], py[r + 1]},
                           tint);
        }
        return;
    }

    // A filtering renderer blends the texels around the point it samples: the inner edges
    // sample half a texel inside their own part, so none reads its neighbour.
    const float inset = texture.smooth() ? 0.5f : 0.0f;
    const float tw = static_cast<float>(texture.uploadWidth());
    const float th = static_cast<float>(texture.uploadHeight());
    const bool quarterTurn = isQuarterTurn(nodeToWorld);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (sx[c + 1] <= sx[c] || sy[r + 1] <= sy[r])
                continue;
            if (columns.local[c + 1] == columns.local[c] || rows.local[r + 1] == rows.local[r])
                continue;
            const float u0 = (static_cast<float>(sx[c]) + (c > 0 ? inset : 0)) / tw;
            const float u1 = (static_cast<float>(sx[c + 1]) - (c < 2 ? inset : 0)) / tw;
            const float v0 = (static_cast<float>(sy[r]) + (r > 0 ? inset : 0)) / th;
            const float v1 = (static_cast<float>(sy[r + 1]) - (r < 2 ? inset : 0)) / th;
            // The part's source bottom-left, bottom-right, top-right and top-left corners.
            const Vec2 corners[4] = {grid[r + 1][c], grid[r + 1][c + 1], grid[r][c + 1], grid[r][c]};
            const float uv[8] = {u0, v1, u1, v1, u1, v0, u0, v0};
            queueCorners(corners, upload, uv, tint, quarterTurn);
        }
    }
}

bool Renderer::copiesUpright(const Affine& nodeToWorld) const {
    constexpr float kEps = 1e-6f;
    return software_ && !geometryOnly_ && std::fabs(nodeToWorld.b) <= kEps &&
           std::fabs(nodeToWorld.c) <= kEps;
}

bool Renderer::outsideClip(const Affine& nodeToWorld, const Rect& local) const {
    if (clips_.empty() || clips_.back().empty)
        return true;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const Vec2 corners[4] = {{local.minX(), local.minY()},
                             {local.maxX(), local.minY()},
                             {local.maxX(), local.maxY()},
                             {local.minX(), local.maxY()}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = worldToPixel(nodeToWorld.apply(corners[i]));
        x0 = i ? std::min(x0, p.x) : p.x;
        y0 = i ? std::min(y0, p.y) : p.y;
        x1 = i ? std::max(x1, p.x) : p.x;
        y1 = i ? std::max(y1, p.y) : p.y;
    }
    // A margin for the snapping to whole pixels and texels and the filter's reach: a draw
    // that might touch the clip's edge is drawn.
    constexpr float kMargin = 2;
    const SDL_Rect& clip = clips_.back().pixels;
    return x1 + kMargin <= static_cast<float>(clip.x) || y1 + kMargin <= static_cast<float>(clip.y) ||
           x0 - kMargin >= static_cast<float>(clip.x + clip.w) ||
           y0 - kMargin >= static_cast<float>(clip.y + clip.h);
}

bool Renderer::copyUpright(const Affine& nodeToWorld, const Rect& local, Upload upload,
                           const Rect* sourcePixels, Color4B color, bool resampled) {
    if (!copiesUpright(nodeToWorld))
        return false;
    flush();
    const Vec2 p0 = worldToPixel(nodeToWorld.apply({local.minX(), local.minY()}));
    const Vec2 p1 = worldToPixel(nodeToWorld.apply({local.maxX(), local.maxY()}));
    if (!upload.texture) {
        Draw fill;
        fill.kind = Draw::Kind::Fill;
        // Kept as the whole pixels SDL's software fill covers (it truncates the corner and
        // the size, each at least one pixel): a fill that moved or grew by less than a
        // pixel then changes nothing, and the frame redraws and presents nothing for it.
        // A value a hair short of a whole pixel is on it: a view fitted to a window can end
        // that short of the window's edge (542 pixels for 640 points at 962 / 1136 is
        // 541.97), and a fill over the whole view would leave the last column out.
        auto whole = [](float v) {
            constexpr float kOnPixel = 1.0f / 16;
            const float nearest = std::round(v);
            return std::fabs(v - nearest) <= kOnPixel ? nearest : static_cast<float>(static_cast<int>(v));
        };
        fill.dst = {whole(std::min(p0.x, p1.x)), whole(std::min(p0.y, p1.y)),
                    std::max(1.0f, whole(std::fabs(p1.x - p0.x))),
                    std::max(1.0f, whole(std::fabs(p1.y - p0.y)))};
        fill.color = color;
        keep(fill);
        triangles_ += 2;
        ++drawCalls_;
    } else {
        // Local y points up and pixel y down: the source's top row goes where the local top
        // (p1) lands, its left column where the local left (p0) does.
        const int source[4] = {pixelEdge(sourcePixels->minX()), pixelEdge(sourcePixels->minY()),
                               pixelEdge(sourcePixels->maxX()), pixelEdge(sourcePixels->maxY())};
        int pixels[4] = {pixelEdge(p0.x), pixelEdge(p1.y), pixelEdge(p1.x), pixelEdge(p0.y)};
        if (resampled) {
            snapToTexels(pixels[0], pixels[2], p0.x, p1.x, source[2] - source[0]);
            snapToTexels(pixels[1], pixels[3], p1.y, p0.y, source[3] - source[1]);
        }
        copyPixels(upload, source, pixels, color);
    }
    return true;
}

void Renderer::copyPixels(Upload upload, const int (&source)[4], const int (&pixels)[4], Color4B color) {
    const SDL_Rect src{source[0], source[1], source[2] - source[0], source[3] - source[1]};
    // Whole pixels: the software renderer cuts a fractional rectangle's corner and size
    // separately, which leaves a gap or an overlap between neighbours.
    const SDL_FRect dst{static_cast<float>(std::min(pixels[0], pixels[2])),
                        static_cast<float>(std::min(pixels[1], pixels[3])),
                        static_cast<float>(std::abs(pixels[2] - pixels[0])),
                        static_cast<float>(std::abs(pixels[3] - pixels[1]))};
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0)
        return;
    int flip = SDL_FLIP_NONE;
    if (pixels[0] > pixels[2])
        flip |= SDL_FLIP_HORIZONTAL;
    if (pixels[1] > pixels[3])
        flip |= SDL_FLIP_VERTICAL;
    Draw copy;
    copy.kind = Draw::Kind::Copy;
    copy.upload = upload;
    copy.src = src;
    copy.dst = dst;
    copy.flip = flip;
    copy.color = color;
    keep(copy);
    triangles_ += 2;
    ++drawCalls_;
}

void Renderer::queueQuad(const Affine& nodeToWorld, const Rect& local, Upload upload,
                         const Rect* sourcePixels, const float* uv, Color4B color, bool resampled) {
    if (!renderer_ || clips_.empty() || clips_.back().empty)
        return;
    if (local.size.width == 0 || local.size.height == 0)
        return;
    // SDL's software renderer rasterises triangles pixel by pixel, several times slower
    // than its rectangle copy; upright quads, nearly all of a page, take the copy.
    if (copyUpright(nodeToWorld, local, upload, sourcePixels, color, resampled))
        return;
    Vec2 corners[4] = {{local.minX(), local.minY()},
                       {local.maxX(), local.minY()},
                       {local.maxX(), local.maxY()},
                       {local.minX(), local.maxY()}};
    for (Vec2& p : corners)
        p = worldToPixel(nodeToWorld.apply(p));
    const bool quarterTurn = isQuarterTurn(nodeToWorld);
    queueCorners(corners, upload, uv, color, quarterTurn);
}

void Renderer::queueCorners(const Vec2 (&corners)[4], Upload upload, const float* uv, Color4B color,
                            bool quarterTurn) {
    if ((upload.texture != batchUpload_.texture || upload.version != batchUpload_.version) &&
        !vertices_.empty())
        flush();
    batchUpload_ = upload;
    SDL_Texture* texture = upload.texture;
    const int base = static_cast<int>(vertices_.size());
    const SDL_Color c = toSdl(color);
    for (int i = 0; i < 4; ++i)
        vertices_.push_back(
            SDL_Vertex{SDL_FPoint{corners[i].x, corners[i].y}, c, SDL_FPoint{uv[2 * i], uv[2 * i + 1]}});
    // SDL's software renderer turns two triangles that form an upright rectangle into a
    // plain copy, which can mirror but not turn the picture: a quarter turn would come out
    // squashed instead of rotated. A fan around the centre is never taken for such a pair.
    if (texture && quarterTurn) {
        const Vec2 mid = (corners[0] + corners[2]) / 2;
        vertices_.push_back(
            SDL_Vertex{SDL_FPoint{mid.x, mid.y}, c, SDL_FPoint{(uv[0] + uv[4]) / 2, (uv[1] + uv[5]) / 2}});
        for (int k : {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4})
            indices_.push_back(base + k);
        return;
    }
    for (int k : {0, 1, 2, 0, 2, 3})
        indices_.push_back(base + k);
}

void Renderer::flush() {
    if (vertices_.empty() || !renderer_)
        return;
    Draw triangles;
    triangles.kind = Draw::Kind::Triangles;
    triangles.upload = batchUpload_;
    triangles.firstVertex = frame_.vertices.size();
    triangles.vertexCount = vertices_.size();
    triangles.firstIndex = frame_.indices.size();
    triangles.indexCount = indices_.size();
    frame_.vertices.insert(frame_.vertices.end(), vertices_.begin(), vertices_.end());
    frame_.indices.insert(frame_.indices.end(), indices_.begin(), indices_.end());
    keep(triangles);
    triangles_ += indices_.size() / 3;
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

}  // namespace qe
