// Pictures drawn in a window that is not at the view's size: resampled once to the window's
// scale (the resampler's rules), then drawn at their own size as plain copies, texel for
// pixel, whole pictures and nine-slice parts alike.
#include "render/PictureScaler.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/RefPtr.h"
#include "render/OffscreenRenderer.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "tests/render/RenderFixture.h"
#include "ui/NineSlice.h"
#include "ui/Sprite.h"

using qe::Affine;
using qe::Color4B;
using qe::OffscreenRenderer;
using qe::PngPixels;
using qe::Rect;
using qe::Size;
using qe::Vec2;
using qe::testing::near;

namespace {

// Pixels of a picture in memory, ARGB8888 rows without padding.
struct Picture {
    int w, h;
    std::vector<Uint32> px;
    Color4B at(int x, int y) const {
        const Uint32 v = px[static_cast<std::size_t>(y) * w + x];
        return {static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8), static_cast<Uint8>(v),
                static_cast<Uint8>(v >> 24)};
    }
};

Uint32 argb(Color4B c) {
    return static_cast<Uint32>(c.a) << 24 | static_cast<Uint32>(c.r) << 16 | static_cast<Uint32>(c.g) << 8 |
           c.b;
}

Picture resampled(const Picture& from, int w, int h) {
    PngPixels out = qe::scalePicture(from.px.data(), from.w, from.h, from.w * 4, w, h);
    Picture p{w, h, std::vector<Uint32>(static_cast<std::size_t>(w) * h)};
    if (out.pixels)
        std::memcpy(p.px.data(), out.pixels, p.px.size() * 4);
    return p;
}

Picture rowOf(std::vector<Color4B> colours) {
    Picture p{static_cast<int>(colours.size()), 1, {}};
    for (Color4B c : colours)
        p.px.push_back(argb(c));
    return p;
}

std::vector<int> redsOf(const Picture& p) {
    std::vector<int> out;
    for (int x = 0; x < p.w; ++x)
        out.push_back(p.at(x, 0).r);
    return out;
}

Affine translate(float x, float y) {
    return Affine{1, 0, 0, 1, x, y};
}

// The window's scale in the default window (542 x 962 pixels for the 640 x 1136 view).
constexpr float kWindowScale = 542.0f / 640;

}  // namespace

TEST(PictureScalerTest, KeepsFlatColoursAndTransparencyAtAnySize) {
    const struct {
        int w, h, toW, toH;
    } sizes[] = {{10, 10, 7, 7}, {10, 10, 23, 17}, {640, 154, 542, 130}, {5, 3, 1, 1}, {3, 5, 12, 2}};
    for (Color4B c : {Color4B{250, 83, 60, 255}, Color4B{0, 0, 0, 0}, Color4B{232, 228, 216, 255}}) {
        for (const auto& s : sizes) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " to " + std::to_string(s.toW) +
                         "x" + std::to_string(s.toH) + ", alpha " + std::to_string(c.a));
            Picture flat{s.w, s.h, std::vector<Uint32>(static_cast<std::size_t>(s.w) * s.h, argb(c))};
            const Picture out = resampled(flat, s.toW, s.toH);
            for (int y = 0; y < s.toH; ++y) {
                for (int x = 0; x < s.toW; ++x)
                    ASSERT_TRUE(near(out.at(x, y), c, 0)) << x << "," << y;
            }
        }
    }
}

TEST(PictureScalerTest, ShrinkingAveragesTheAreaAndGrowingInterpolates) {
    const Color4B black{0, 0, 0, 255}, white{255, 255, 255, 255};
    // Each new pixel covers two old ones.
    EXPECT_EQ(redsOf(resampled(rowOf({black, white, black, white}), 2, 1)), (std::vector<int>{128, 128}));
    // Three old pixels to two: the middle one is split between both.
    EXPECT_EQ(redsOf(resampled(rowOf({black, white, white}), 2, 1)), (std::vector<int>{85, 255}));
    // Doubled: the edge pixels keep their colour, the ones between are weighed linearly.
    EXPECT_EQ(redsOf(resampled(rowOf({black, white}), 4, 1)), (std::vector<int>{0, 64, 191, 255}));
}

// Colour under a transparent pixel must not bleed into its opaque neighbour: an opaque red
// beside transparent black stays pure red where it shows, only less opaque.
TEST(PictureScalerTest, ATransparentNeighbourLendsNoColour) {
    const Color4B red{255, 0, 0, 255}, none{0, 0, 0, 0};
    for (int to : {1, 2, 3, 5, 7}) {
        SCOPED_TRACE(to);
        const Picture out = resampled(rowOf({red, red, none, none, red, none}), to, 1);
        for (int x = 0; x < to; ++x) {
            const Color4B c = out.at(x, 0);
            if (c.a > 0) {
                EXPECT_TRUE(near(c, Color4B{255, 0, 0, c.a}, 1)) << x;
            }
        }
    }
}

namespace {

class ResampledDrawTest : public qe::testing::RenderFixture {
protected:
    // A picture whose every texel differs from its neighbours, written as `name`.
    Picture writePattern(const std::string& name, int w, int h) {
        Picture p{w, h, {}};
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                p.px.push_back(argb({static_cast<Uint8>(40 + x * 9), static_cast<Uint8>(y * 13),
                                     static_cast<Uint8>((x * y) % 200), 255}));
        }
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormatFrom(p.px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
        const std::string path = (root_ / name).string();
        std::FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_TRUE(qe::writePngFile(s, file, path));
        std::fclose(file);
        SDL_FreeSurface(s);
        return p;
    }

    // The output's top-left pixel of a picture drawn with its bottom-left corner at `at`.
    static SDL_Point topLeftOf(const OffscreenRenderer& r, Vec2 at, float pictureHeight) {
        const Vec2 p = r.worldToPixel({at.x, at.y + pictureHeight});
        return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
    }

    static bool showsAt(const OffscreenRenderer& r, SDL_Point topLeft, const Picture& p) {
        for (int y = 0; y < p.h; ++y) {
            for (int x = 0; x < p.w; ++x) {
                const Color4B c = r.pixel(topLeft.x + x, topLeft.y + y);
                if (!near(c, p.at(x, y), 0)) {
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << near(c, p.at(x, y), 0).message();
                    return false;
                }
            }
        }
        return true;
    }
};

}  // namespace

// The picture's decode resamples it on a worker when the renderer's scale is known before
// the picture is asked for, and the first draw does when it is not: either way, drawn at its
// own size anywhere, even between pixels, it shows the resampled picture texel for pixel.
TEST_F(ResampledDrawTest, APictureAtItsOwnSizeShowsTheResampledPixelsOneToOne) {
    const Picture picture = writePattern("card.png", 60, 33);
    const Picture expected =
        resampled(picture, qe::scaledSide(60, kWindowScale), qe::scaledSide(33, kWindowScale));
    for (bool askedBeforeTheRenderer : {false, true}) {
        SCOPED_TRACE(askedBeforeTheRenderer ? "asked for before the renderer" : "asked for after it");
        qe::TextureCache::shared().clear();
        qe::RefPtr<qe::Texture> early;
        if (askedBeforeTheRenderer) {
            OffscreenRenderer designSize(Size(200, 200), 1);  // the scale pictures are asked at
            early = qe::TextureCache::shared().get("card.png");
        }
        OffscreenRenderer r(Size(200, 200), kWindowScale);
        qe::Texture* card = qe::TextureCache::shared().get("card.png");
        ASSERT_NE(card, nullptr);
        for (float x : {10.0f, 10.3f, 10.5f, 10.77f}) {
            SCOPED_TRACE(x);
            r.beginFrame();
            r.drawTexture(translate(x, 50 + x), Rect(0, 0, 60, 33), *card, Rect(0, 0, 60, 33),
                          qe::testing::kWhite);
            r.endFrame();
            EXPECT_EQ(card->uploadWidth(), expected.w);
            EXPECT_EQ(card->uploadHeight(), expected.h);
            EXPECT_TRUE(showsAt(r, topLeftOf(r, {x, 50 + x}, 33), expected));
        }
        // The picture keeps its size in points, and only the upload holds its pixels.
        EXPECT_EQ(card->pixelWidth(), 60);
        EXPECT_FALSE(card->holdsPixels());
    }
    EXPECT_FALSE(log_->contains("png:"));
}

// A nine-slice picture at its own size is drawn exactly as the whole picture; stretched, its
// parts meet without a gap or a doubled seam, its corners still one to one.
TEST_F(ResampledDrawTest, NineSliceCornersStayOneToOneAndPartsMeet) {
    const Picture picture = writePattern("panel.png", 48, 36);
    const Picture expected =
        resampled(picture, qe::scaledSide(48, kWindowScale), qe::scaledSide(36, kWindowScale));
    OffscreenRenderer r(Size(200, 200), kWindowScale);
    auto show = [&r](qe::Node& node) {
        r.beginFrame();
        node.visit(r, Affine::identity());
        r.endFrame();
    };
    for (float x : {20.0f, 20.4f, 20.5f, 20.9f}) {
        SCOPED_TRACE(x);
        qe::RefPtr<qe::Sprite> sprite(qe::Sprite::create("panel.png"));
        qe::RefPtr<qe::NineSlice> slice(qe::NineSlice::create("panel.png", Rect(12, 10, 24, 16)));
        sprite->setPosition({x + 24, 60 + 18});
        slice->setPosition({x + 24, 60 + 18});
        const SDL_Point at = topLeftOf(r, {x, 60}, 36);
        show(*sprite);
        EXPECT_TRUE(showsAt(r, at, expected));
        show(*slice);
        EXPECT_TRUE(showsAt(r, at, expected));

        // Stretched to three times its width: the corners are the resampled picture's.
        slice->setContentSize(Size(144, 36));
        slice->setPosition({x + 72, 60 + 18});
        show(*slice);
        const int corner = static_cast<int>(std::lround(12 * kWindowScale));
        Picture left{corner, expected.h, {}}, right{corner, expected.h, {}};
        for (int y = 0; y < expected.h; ++y) {
            for (int c = 0; c < corner; ++c) {
                left.px.push_back(expected.px[static_cast<std::size_t>(y) * expected.w + c]);
                right.px.push_back(
                    expected.px[static_cast<std::size_t>(y) * expected.w + expected.w - corner + c]);
            }
        }
        const SDL_Point wideAt = topLeftOf(r, {x, 60}, 36);
        const int wide = static_cast<int>(std::lround(r.worldToPixel({x + 144, 0}).x)) - wideAt.x;
        EXPECT_TRUE(showsAt(r, wideAt, left));
        EXPECT_TRUE(showsAt(r, {wideAt.x + wide - corner, wideAt.y}, right));
        // No column of the stretched panel is left as the clear colour between two parts.
        for (int px = wideAt.x; px < wideAt.x + wide; ++px)
            EXPECT_NE(r.pixel(px, wideAt.y + 10).a, 0) << px;
        for (int px = wideAt.x; px < wideAt.x + wide; ++px)
            EXPECT_FALSE(near(r.pixel(px, wideAt.y + 10), r.pixel(wideAt.x - 2, wideAt.y + 10), 0)) << px;
    }
}

// The upload follows the scale: a renderer of another scale, or a resized view, gets the
// picture resampled again from its file, and back at one pixel a point the picture's own.
TEST_F(ResampledDrawTest, TheUploadIsMadeAgainWhenTheScaleChanges) {
    writePattern("tile.png", 50, 40);
    qe::RefPtr<qe::Texture> tile(qe::TextureCache::shared().get("tile.png"));
    ASSERT_NE(tile, nullptr);
    auto draw = [&](OffscreenRenderer& r) {
        r.beginFrame();
        r.drawTexture(translate(5, 5), Rect(0, 0, 50, 40), *tile, Rect(0, 0, 50, 40), qe::testing::kWhite);
        r.endFrame();
    };
    OffscreenRenderer window(Size(200, 200), kWindowScale);
    draw(window);
    EXPECT_EQ(tile->uploadWidth(), qe::scaledSide(50, kWindowScale));
    // The view grows to twice the size in the same output: half the scale.
    window.setViewSize(Size(400, 400));
    draw(window);
    EXPECT_EQ(tile->uploadWidth(), qe::scaledSide(50, kWindowScale / 2));
    EXPECT_EQ(tile->uploadHeight(), qe::scaledSide(40, kWindowScale / 2));
    OffscreenRenderer designSize(Size(200, 200), 1);
    draw(designSize);
    EXPECT_EQ(tile->uploadWidth(), 50);
    EXPECT_FALSE(tile->uploadResampled());
    EXPECT_FALSE(tile->holdsPixels());
    EXPECT_FALSE(log_->contains("texture:"));
}
