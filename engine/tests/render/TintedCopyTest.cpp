// Tinted and faded copies blended by the engine against SDL's own blit: the same pixels, for
// every alpha and colour value of the texels and the output, and wherever the copy is cut.
#include "render/TintedCopy.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/RefPtr.h"
#include "render/OffscreenRenderer.h"
#include "render/Texture.h"
#include "tests/render/RenderFixture.h"

namespace qe {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface makeSurface(int w, int h, Uint32 format) {
    return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
}

std::uint32_t& at(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// 256 x 256 texels: every alpha (x) against every value of the colour channels (y, and
// mixes of both), so each column blends one alpha over every output value.
Surface everyTexel() {
    Surface s = makeSurface(256, 256, SDL_PIXELFORMAT_ARGB8888);
    for (std::uint32_t y = 0; y < 256; ++y) {
        for (std::uint32_t x = 0; x < 256; ++x)
            at(s.get(), static_cast<int>(x), static_cast<int>(y)) =
                x << 24 | y << 16 | (255 - y) << 8 | ((x * 7 + y * 3) & 255);
    }
    return s;
}

// An output of every value in each channel, down the rows, with its own alpha.
Surface everyOutput(Uint32 format, int w, int h) {
    Surface s = makeSurface(w, h, format);
    for (std::uint32_t y = 0; y < static_cast<std::uint32_t>(h); ++y) {
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(w); ++x)
            at(s.get(), static_cast<int>(x), static_cast<int>(y)) =
                ((x * 5 + y) & 255) << 24 | (y & 255) << 16 | ((x + 2 * y) & 255) << 8 |
                ((255 - y + x) & 255);
    }
    return s;
}

Surface copyOf(SDL_Surface* s) {
    Surface out = makeSurface(s->w, s->h, s->format->format);
    std::memcpy(out->pixels, s->pixels, static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(s->h));
    return out;
}

PixelBlock blockOf(SDL_Surface* s) {
    return {s->pixels, s->pitch, s->w, s->h};
}

// SDL's software copy: what its renderer does for a copy of one texel a pixel.
void sdlCopy(SDL_Surface* source, SDL_Rect from, SDL_Surface* target, SDL_Point to, const SDL_Rect& clip,
             Color4B tint) {
    SDL_SetSurfaceColorMod(source, tint.r, tint.g, tint.b);
    SDL_SetSurfaceAlphaMod(source, tint.a);
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_SetClipRect(target, &clip);
    SDL_Rect dst{to.x, to.y, from.w, from.h};
    ASSERT_EQ(SDL_BlitSurface(source, &from, target, &dst), 0) << SDL_GetError();
}

// The first pixel where the two outputs differ, or empty.
std::string firstDifference(SDL_Surface* sdl, SDL_Surface* ours) {
    for (int y = 0; y < sdl->h; ++y) {
        for (int x = 0; x < sdl->w; ++x) {
            if (at(sdl, x, y) != at(ours, x, y)) {
                char text[96];
                std::snprintf(text, sizeof text, "at (%d, %d): SDL %08x, ours %08x", x, y, at(sdl, x, y),
                              at(ours, x, y));
                return text;
            }
        }
    }
    return {};
}

struct Target {
    const char* name;
    Uint32 format;
    CopyTarget copy;
};
constexpr Target kTargets[] = {{"ARGB8888", SDL_PIXELFORMAT_ARGB8888, CopyTarget::Argb8888},
                               {"RGB888", SDL_PIXELFORMAT_RGB888, CopyTarget::Rgb888}};

std::vector<Color4B> tintsToTry() {
    // The pages' own (text grey fading, the time bars' red, a faded white) and the edges of
    // the range, then random ones.
    std::vector<Color4B> tints = {{104, 100, 94, 255},  {104, 100, 94, 37},   {255, 84, 60, 255},
                                  {255, 255, 255, 128}, {255, 255, 255, 254}, {255, 255, 254, 255},
                                  {0, 0, 0, 1},         {0, 0, 0, 255},       {1, 128, 254, 200}};
    std::mt19937 random(30);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 40; ++i)
        tints.push_back({static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random)),
                         static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random))});
    return tints;
}

TEST(TintedCopyTest, BlendsEveryValueAsSdlDoes) {
    const Surface texels = everyTexel();
    const SDL_Rect all{0, 0, 256, 256};
    for (const Target& target : kTargets) {
        for (const Color4B tint : tintsToTry()) {
            if (!copiesTinted(target.format, tint))
                continue;
            const Surface sdl = everyOutput(target.format, 256, 256);
            const Surface ours = copyOf(sdl.get());
            sdlCopy(texels.get(), all, sdl.get(), {0, 0}, all, tint);
            tintedCopy(blockOf(texels.get()), all, blockOf(ours.get()), target.copy, {0, 0}, all, tint);
            EXPECT_EQ(firstDifference(sdl.get(), ours.get()), "")
                << target.name << ", tint " << +tint.r << "," << +tint.g << "," << +tint.b << "," << +tint.a;
        }
    }
}

TEST(TintedCopyTest, CutsTheCopyAsSdlDoes) {
    struct Case {
        const char* name;
        SDL_Rect from;
        SDL_Point to;
        SDL_Rect clip;
    };
    // A 64 x 48 output, texels from the 256 x 256 picture.
    const Case cases[] = {
        {"inside", {10, 20, 30, 16}, {5, 7}, {0, 0, 64, 48}},
        {"part of the picture", {100, 200, 40, 40}, {12, 3}, {0, 0, 64, 48}},
        {"source before the picture", {-6, -9, 30, 30}, {4, 4}, {0, 0, 64, 48}},
        {"source past the picture", {240, 250, 30, 30}, {0, 0}, {0, 0, 64, 48}},
        {"past the output's corner", {0, 0, 40, 40}, {40, 30}, {0, 0, 64, 48}},
        {"before the output's corner", {0, 0, 40, 40}, {-15, -22}, {0, 0, 64, 48}},
        {"cut by a clip", {0, 0, 60, 44}, {2, 2}, {11, 9, 21, 13}},
        {"wholly outside the clip", {0, 0, 10, 10}, {0, 0}, {30, 30, 10, 10}},
        {"a clip of one pixel", {50, 50, 20, 20}, {20, 20}, {25, 26, 1, 1}},
    };
    const Surface texels = everyTexel();
    const Color4B tint{183, 54, 40, 170};
    for (const Target& target : kTargets) {
        for (const Case& c : cases) {
            const Surface sdl = everyOutput(target.format, 64, 48);
            const Surface ours = copyOf(sdl.get());
            sdlCopy(texels.get(), c.from, sdl.get(), c.to, c.clip, tint);
            SDL_Rect clip{};
            const SDL_Rect whole{0, 0, 64, 48};
            SDL_IntersectRect(&c.clip, &whole, &clip);
            tintedCopy(blockOf(texels.get()), c.from, blockOf(ours.get()), target.copy, c.to, clip, tint);
            EXPECT_EQ(firstDifference(sdl.get(), ours.get()), "") << target.name << ", " << c.name;
        }
    }
}

// Through the renderer: a fading, tinted picture over others, some of it clipped away, comes
// out as SDL draws it.
class TintedCopyThroughRendererTest : public testing::RenderFixture {};

TEST_F(TintedCopyThroughRendererTest, DrawsTintedCopiesAsSdl) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    std::memcpy(picture->pixels, everyTexel()->pixels, 256u * 256u * 4u);
    RefPtr<Texture> texture(Texture::createWithSurface(picture, "every texel"));
    ASSERT_TRUE(texture);
    texture->setSmooth(false);
    Surface frames[2];
    for (int own = 0; own < 2; ++own) {
        OffscreenRenderer renderer(Size(300, 300));
        ASSERT_TRUE(renderer.ok());
        renderer.setOwnTintedCopies(own == 1);
        renderer.setClearColor({232 / 255.0f, 228 / 255.0f, 216 / 255.0f, 1});
        renderer.beginFrame();
        const Affine at{1, 0, 0, 1, 20, 24};
        renderer.fillRect(Affine::identity(), Rect(0, 0, 150, 300), Color4B{20, 90, 200, 255});
        renderer.drawTexture(at, Rect(0, 0, 256, 256), *texture, Rect(0, 0, 256, 256), {104, 100, 94, 160});
        renderer.pushClip(Rect(40, 40, 100, 60));
        renderer.drawTexture(Affine{1, 0, 0, 1, 30, 30}, Rect(0, 0, 64, 64), *texture, Rect(64, 32, 64, 64),
                             {255, 255, 255, 77});
        renderer.popClip();
        renderer.endFrame();
        frames[own] = copyOf(renderer.surface());
    }
    EXPECT_EQ(firstDifference(frames[0].get(), frames[1].get()), "");
}

}  // namespace
}  // namespace qe
