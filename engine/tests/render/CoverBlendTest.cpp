// The cover blend must give, byte for byte, what SDL's software renderer gives for a blended
// fill of the same colour over the same pixels, in every pixel format a window or the
// offscreen renderer draws into, at every opacity.
#include "render/CoverBlend.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "testing/NamedCase.h"

namespace {

// The name from the base comes first in the braces, then the format.
struct FormatCase : qe::NamedCase {
    Uint32 format;
};

class CoverBlendTest : public ::testing::TestWithParam<FormatCase> {};

// Pixels whose every byte takes every value, in many combinations with the other bytes.
SDL_Surface* variedPixels(Uint32 format) {
    // With a width of 256, `x` alone runs through every byte value in each row.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 64, 32, format);
    for (int y = 0; y < s->h; ++y) {
        // `pitch` counts bytes and may exceed the width, so the row is found by byte arithmetic
        // before the cast.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // In each row every one of the four bytes takes all 256 values: shifting, reversing or
            // multiplying by the odd 7 only reorders them modulo 256. At x = 1, y = 2 they are 1,
            // 75, 9 and 20.
            const std::uint32_t b0 = x, b1 = (x + y * 37) & 255, b2 = (x * 7 + y) & 255,
                                b3 = (255 - x + y * 11) & 255;
            row[x] = b0 | b1 << 8 | b2 << 16 | b3 << 24;
        }
    }
    return s;
}

// Copies only the visible pixels, so padding at the end of a row cannot affect a comparison.
std::vector<std::uint32_t> rows(const SDL_Surface* s) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&out[static_cast<std::size_t>(y) * s->w],
                    static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<std::size_t>(s->w) * 4);
    return out;
}

TEST_P(CoverBlendTest, GivesWhatTheSoftwareRenderersBlendedFillGives) {
    const Uint32 format = GetParam().format;
    SDL_Surface* drawn = variedPixels(format);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(drawn);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    // Kept because the renderer fills `drawn` in place; every colour has to start from these same
    // pixels.
    const std::vector<std::uint32_t> original = rows(drawn);
    qe::CoverBlend blend;
    std::vector<qe::Color4B> colors;
    // One colour at each opacity from 1 to 254; black, white and a stronger colour follow at a few
    // opacities, the two ends included.
    for (int a = 1; a < 255; ++a)
        colors.push_back({209, 206, 195, static_cast<std::uint8_t>(a)});
    for (std::uint8_t a : {1, 77, 128, 200, 254}) {
        colors.push_back({0, 0, 0, a});
        colors.push_back({255, 84, 60, a});
        colors.push_back({255, 255, 255, a});
    }
    for (const qe::Color4B& c : colors) {
        SCOPED_TRACE(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + " at " +
                     std::to_string(c.a));
        // Undoes the previous colour's fill, row by row because of `pitch`.
        for (int y = 0; y < drawn->h; ++y)
            std::memcpy(static_cast<std::uint8_t*>(drawn->pixels) + y * drawn->pitch,
                        &original[static_cast<std::size_t>(y) * drawn->w],
                        static_cast<std::size_t>(drawn->w) * 4);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(sdl, nullptr);
        // SDL may queue draw commands, so the fill must be carried out before the surface's pixels
        // are read directly.
        SDL_RenderFlush(sdl);
        // `learn` must come before `blend`, which is given neither format nor colour.
        ASSERT_TRUE(blend.learn(format, c));
        std::vector<std::uint32_t> ours(original.size());
        blend.blend(original.data(), ours.data(), original.size());
        // Whole words are compared, so the unused byte of the X formats must match as well.
        ASSERT_TRUE(ours == rows(drawn));
    }
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(drawn);
}

INSTANTIATE_TEST_SUITE_P(Formats, CoverBlendTest,
                         ::testing::Values(FormatCase{"Argb8888", SDL_PIXELFORMAT_ARGB8888},
                                           FormatCase{"Xrgb8888", SDL_PIXELFORMAT_RGB888},
                                           FormatCase{"Abgr8888", SDL_PIXELFORMAT_ABGR8888},
                                           FormatCase{"Xbgr8888", SDL_PIXELFORMAT_BGR888}),
                         qe::CaseName());

// The blend works on 32-bit words; these formats take two and three bytes a pixel.
TEST(CoverBlend, RefusesPixelsOfOtherSizes) {
    qe::CoverBlend blend;
    EXPECT_FALSE(blend.learn(SDL_PIXELFORMAT_RGB565, {0, 0, 0, 100}));
    EXPECT_FALSE(blend.learn(SDL_PIXELFORMAT_RGB24, {0, 0, 0, 100}));
}

}  // namespace
