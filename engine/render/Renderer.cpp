#include "render/Renderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "base/Log.h"
#include "render/Texture.h"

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
    batchTexture_ = nullptr;
    // forgetUpload() calls back into textureDropped(), so walk a copy.
    const auto uploads = uploads_;
    uploads_.clear();
    for (const Texture* texture : uploads)
        texture->forgetUpload(*this);
}

void Renderer::detectSoftware() {
    SDL_RendererInfo info{};
    software_ =
        renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void Renderer::textureUploaded(const Texture* texture) {
    uploads_.insert(texture);
}

void Renderer::textureDropped(const Texture* texture) {
    // Queued triangles may still name the texture that is about to be destroyed.
    if (!vertices_.empty())
        flush();
    uploads_.erase(texture);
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
    if (out.x <= 0 || out.y <= 0) {
        scale_ = 1;
        viewport_ = {0, 0, 0, 0};
        return;
    }
    scale_ = std::min(out.x / viewSize_.width, out.y / viewSize_.height);
    const int w = static_cast<int>(std::lround(viewSize_.width * scale_));
    const int h = static_cast<int>(std::lround(viewSize_.height * scale_));
    viewport_ = {(out.x - w) / 2, (out.y - h) / 2, w, h};
}

void Renderer::beginFrame() {
    if (!renderer_)
        return;
    updateViewport();
    gActivePixelsPerPoint = scale_;
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
    triangles_ = drawCalls_ = 0;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, toByte(clearColor_.r), toByte(clearColor_.g), toByte(clearColor_.b),
                           toByte(clearColor_.a));
    SDL_RenderFillRect(renderer_, &viewport_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Nothing may spill into the letterbox bars.
    clips_.push_back({viewport_, viewport_.w <= 0 || viewport_.h <= 0});
    applyClip();
}

void Renderer::endFrame() {
    flush();
    trianglesLastFrame_ = triangles_;
    drawCallsLastFrame_ = drawCalls_;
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

void Renderer::applyClip() {
    if (!renderer_ || clips_.empty())
        return;
    const Clip& top = clips_.back();
    if (!top.empty)
        SDL_RenderSetClipRect(renderer_, &top.pixels);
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
    applyClip();
}

void Renderer::popClip() {
    // The first entry is the view itself, pushed by beginFrame().
    if (clips_.size() <= 1) {
        log("renderer: popClip() without a matching pushClip()");
        return;
    }
    flush();
    clips_.pop_back();
    applyClip();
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
    queueQuad(nodeToWorld, local, nullptr, nullptr, kNoUv, color);
}

void Renderer::drawTexture(const Affine& nodeToWorld, const Rect& local, const Texture& texture,
                           const Rect& sourcePixels, Color4B tint) {
    if (tint.a == 0 || texture.pixelWidth() == 0 || texture.pixelHeight() == 0 || !renderer_)
        return;
    SDL_Texture* sdl = texture.sdlTextureFor(*this);
    if (!sdl)
        return;
    const float tw = static_cast<float>(texture.pixelWidth());
    const float th = static_cast<float>(texture.pixelHeight());
    if (sourcePixels.size.width <= 0 || sourcePixels.size.height <= 0)
        return;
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
    const Rect source(sx0, sy0, sx1 - sx0, sy1 - sy0);
    const float u0 = sx0 / tw, u1 = sx1 / tw;
    const float v0 = sy0 / th, v1 = sy1 / th;
    // Corners in the order bottom-left, bottom-right, top-right, top-left of `local`; the
    // source's top row (v0) belongs on top because local y points up.
    const float uv[8] = {u0, v1, u1, v1, u1, v0, u0, v0};
    queueQuad(nodeToWorld, part, sdl, &source, uv, tint);
}

bool Renderer::copyUpright(const Affine& nodeToWorld, const Rect& local, SDL_Texture* texture,
                           const Rect* sourcePixels, Color4B color) {
    constexpr float kEps = 1e-6f;
    if (std::fabs(nodeToWorld.b) > kEps || std::fabs(nodeToWorld.c) > kEps)
        return false;
    flush();
    const Vec2 p0 = worldToPixel(nodeToWorld.apply({local.minX(), local.minY()}));
    const Vec2 p1 = worldToPixel(nodeToWorld.apply({local.maxX(), local.maxY()}));
    const SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x),
                        std::fabs(p1.y - p0.y)};
    if (!texture) {
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        // An opaque fill blends to itself; the software renderer's plain fill is many times
        // faster than its blended one, which matters for full-page backgrounds.
        const bool opaque = color.a == 255;
        if (opaque)
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer_, &dst);
        if (opaque)
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else {
        const SDL_Rect src{static_cast<int>(std::lround(sourcePixels->minX())),
                           static_cast<int>(std::lround(sourcePixels->minY())),
                           static_cast<int>(std::lround(sourcePixels->size.width)),
                           static_cast<int>(std::lround(sourcePixels->size.height))};
        // Local y points up and pixel y down: upright, the local bottom lies lower on screen.
        int flip = SDL_FLIP_NONE;
        if (p0.x > p1.x)
            flip |= SDL_FLIP_HORIZONTAL;
        if (p0.y < p1.y)
            flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        // The copy took the tint with it; leave none behind for other users of the texture.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    triangles_ += 2;
    ++drawCalls_;
    return true;
}

void Renderer::queueQuad(const Affine& nodeToWorld, const Rect& local, SDL_Texture* texture,
                         const Rect* sourcePixels, const float* uv, Color4B color) {
    if (!renderer_ || clips_.empty() || clips_.back().empty)
        return;
    if (local.size.width == 0 || local.size.height == 0)
        return;
    // SDL's software renderer rasterises triangles pixel by pixel, several times slower
    // than its rectangle copy; upright quads, nearly all of a page, take the copy.
    if (software_ && !geometryOnly_ && copyUpright(nodeToWorld, local, texture, sourcePixels, color))
        return;
    if (texture != batchTexture_ && !vertices_.empty())
        flush();
    batchTexture_ = texture;
    const Vec2 corners[4] = {{local.minX(), local.minY()},
                             {local.maxX(), local.minY()},
                             {local.maxX(), local.maxY()},
                             {local.minX(), local.maxY()}};
    const int base = static_cast<int>(vertices_.size());
    const SDL_Color c = toSdl(color);
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = worldToPixel(nodeToWorld.apply(corners[i]));
        vertices_.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{uv[2 * i], uv[2 * i + 1]}});
    }
    // SDL's software renderer turns two triangles that form an upright rectangle into a
    // plain copy, which can mirror but not turn the picture: a quarter turn would come out
    // squashed instead of rotated. A fan around the centre is never taken for such a pair.
    constexpr float kEps = 1e-6f;
    const bool quarterTurn = std::fabs(nodeToWorld.a) < kEps && std::fabs(nodeToWorld.d) < kEps;
    if (texture && quarterTurn) {
        const Vec2 mid = worldToPixel(nodeToWorld.apply({local.midX(), local.midY()}));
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
    if (SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size())) != 0) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            log("renderer: drawing failed: %s", SDL_GetError());
        }
    }
    triangles_ += indices_.size() / 3;
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

}  // namespace qe
