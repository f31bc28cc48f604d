#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/RefPtr.h"

#include "render/OffscreenRenderer.h"
#include "render/PngFile.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "render/WindowRenderer.h"
#include "tests/render/RenderFixture.h"

using qe::Affine;
using qe::Color4B;
using qe::OffscreenRenderer;
using qe::Rect;
using qe::Size;
using qe::Vec2;
using qe::testing::kBlue;
using qe::testing::kGreen;
using qe::testing::kRed;
using qe::testing::kWhite;
using qe::testing::near;
using qe::testing::Patch;

namespace {

const Color4B kBlack{0, 0, 0, 255};

Affine translate(float x, float y) {
    return Affine{1, 0, 0, 1, x, y};
}

// Rotation by `degrees` clockwise (the engine's convention) about the origin.
Affine rotate(float degrees) {
    const float r = -degrees * 3.14159265f / 180;
    return Affine{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

class RendererTest : public qe::testing::RenderFixture {
protected:
    // A 4x4 picture: red top-left, green top-right, blue bottom-left, white bottom-right
    // (quadrants of 2x2 pixels), so orientation mistakes show.
    qe::Texture* quadrants() {
        writePicture("quad.png", 4, 4, kWhite,
                     {{0, 0, 2, 2, kRed}, {2, 0, 2, 2, kGreen}, {0, 2, 2, 2, kBlue}});
        return qe::TextureCache::shared().get("quad.png");
    }
};

}  // namespace

TEST_F(RendererTest, ClearsTheViewAndTheLetterboxBarsInTheClearColour) {
    for (bool geometryOnly : {false, true}) {
        SCOPED_TRACE(geometryOnly ? "triangles only" : "upright copies");
        // A 100 x 100 view in a 200 x 100 output: scale 1, bars of 50 pixels left and right.
        OffscreenRenderer r(200, 100, Size(100, 100));
        r.setGeometryOnly(geometryOnly);
        ASSERT_TRUE(r.ok());
        r.setClearColor({232 / 255.f, 228 / 255.f, 216 / 255.f, 1});
        r.beginFrame();
        r.fillRect(Affine::identity(), Rect(-1000, -1000, 3000, 3000), kRed);  // cannot spill into the bars
        r.endFrame();
        EXPECT_FLOAT_EQ(r.pixelsPerPoint(), 1);
        EXPECT_EQ(r.viewportPixels().x, 50);
        const Color4B page{232, 228, 216, 255};
        EXPECT_TRUE(near(r.pixel(10, 50), page));
        EXPECT_TRUE(near(r.pixel(190, 50), page));
        EXPECT_TRUE(near(r.pixel(100, 50), kRed));

        r.beginFrame();
        r.endFrame();
        EXPECT_TRUE(near(r.pixel(100, 50), Color4B{232, 228, 216, 255}));
    }
}

TEST_F(RendererTest, AFillOverTheWholeFittedViewReachesEveryEdgeOfTheOutput) {
    // 640 x 1136 points fitted into 542 x 962 pixels end 0.03 pixels short of the right
    // edge; a fade or a dimming cover over the view must still cover the last column and
    // the last row, as the pictures beside it do (upright copies: the window's path).
    OffscreenRenderer r(542, 962, Size(640, 1136));
    ASSERT_TRUE(r.ok());
    r.setClearColor({1, 1, 1, 1});
    r.beginFrame();
    r.fillRect(Affine::identity(), Rect(0, 0, 640, 1136), kBlue);
    r.endFrame();
    for (const auto& [x, y] : {std::pair{0, 0}, {541, 0}, {541, 480}, {0, 961}, {541, 961}})
        EXPECT_TRUE(near(r.pixel(x, y), kBlue)) << x << "," << y;
}

TEST_F(RendererTest, MapsWorldPointsYUpToPixelsYDown) {
    struct Case {
        int outW, outH;
        Size view;
        Vec2 world;
        Vec2 pixel;
    };
    const Case cases[] = {
        {100, 200, {100, 200}, {0, 0}, {0, 200}},      // bottom-left of the view
        {100, 200, {100, 200}, {100, 200}, {100, 0}},  // top-right
        {200, 400, {100, 200}, {10, 20}, {20, 360}},   // two pixels per point
        {300, 200, {100, 200}, {0, 200}, {100, 0}},    // bars beside the view
        {100, 400, {100, 200}, {50, 100}, {50, 200}},  // bars above and below
    };
    for (const Case& c : cases) {
        OffscreenRenderer r(c.outW, c.outH, c.view);
        const Vec2 p = r.worldToPixel(c.world);
        EXPECT_NEAR(p.x, c.pixel.x, 1e-3) << c.outW << "x" << c.outH;
        EXPECT_NEAR(p.y, c.pixel.y, 1e-3) << c.outW << "x" << c.outH;
        const Vec2 back = r.pixelToWorld(p);
        EXPECT_NEAR(back.x, c.world.x, 1e-3);
        EXPECT_NEAR(back.y, c.world.y, 1e-3);
    }
}

TEST_F(RendererTest, FillsRotatedRectanglesExactly) {
    for (bool geometryOnly : {false, true}) {
        SCOPED_TRACE(geometryOnly ? "triangles only" : "upright copies");
        OffscreenRenderer r(Size(200, 200));
        r.setGeometryOnly(geometryOnly);
        r.beginFrame();
        // A 100-point square centred on (100, 100), turned 45 degrees: a diamond whose tips
        // reach 70.7 points from the centre.
        const Affine m = translate(100, 100) * rotate(45);
        r.fillRect(m, Rect(-50, -50, 100, 100), kGreen);
        r.endFrame();
        EXPECT_TRUE(near(r.pixelAt({100, 100}), kGreen));
        EXPECT_TRUE(near(r.pixelAt({100, 165}), kGreen));  // inside, near the top tip
        EXPECT_TRUE(near(r.pixelAt({165, 100}), kGreen));
        EXPECT_TRUE(near(r.pixelAt({145, 145}), kBlack));  // the unrotated square's corner
        EXPECT_TRUE(near(r.pixelAt({55, 55}), kBlack));
    }
}

TEST_F(RendererTest, BlendsByOpacityWithStraightAlpha) {
    for (bool geometryOnly : {false, true}) {
        SCOPED_TRACE(geometryOnly ? "triangles only" : "upright copies");
        OffscreenRenderer r(Size(10, 10));
        r.setGeometryOnly(geometryOnly);
        r.setClearColor({1, 1, 1, 1});
        r.beginFrame();
        r.fillRect(Affine::identity(), Rect(0, 0, 5, 10), Color4B{255, 0, 0, 128});
        r.fillRect(Affine::identity(), Rect(5, 0, 5, 10), Color4B{0, 0, 255, 0});
        r.endFrame();
        EXPECT_TRUE(near(r.pixelAt({2, 5}), Color4B{255, 127, 127, 255}));
        EXPECT_TRUE(near(r.pixelAt({7, 5}), kWhite));
    }
}

TEST_F(RendererTest, DrawsTexturesUprightTintedAndFaded) {
    for (bool geometryOnly : {false, true}) {
        SCOPED_TRACE(geometryOnly ? "triangles only" : "upright copies");
        qe::Texture* tex = quadrants();
        ASSERT_NE(tex, nullptr);
        tex->setSmooth(false);
        OffscreenRenderer r(Size(100, 100));
        r.setGeometryOnly(geometryOnly);
        r.setClearColor({0, 0, 0, 1});
        r.beginFrame();
        const Rect whole(0, 0, 4, 4);
        r.drawTexture(translate(0, 50), Rect(0, 0, 40, 40), *tex, whole, kWhite);
        // Green tint: red becomes black, white becomes green.
        r.drawTexture(translate(50, 50), Rect(0, 0, 40, 40), *tex, whole, kGreen);
        // Half opacity over black.
        r.drawTexture(translate(0, 0), Rect(0, 0, 40, 40), *tex, whole, Color4B{255, 255, 255, 128});
        // Only the source's top-right quadrant (green), stretched.
        r.drawTexture(translate(50, 0), Rect(0, 0, 40, 40), *tex, Rect(2, 0, 2, 2), kWhite);
        r.endFrame();
        savePng(r, "textures.png");

        EXPECT_TRUE(near(r.pixelAt({10, 80}), kRed));  // top-left of the picture on top-left
        EXPECT_TRUE(near(r.pixelAt({30, 80}), kGreen));
        EXPECT_TRUE(near(r.pixelAt({10, 60}), kBlue));
        EXPECT_TRUE(near(r.pixelAt({30, 60}), kWhite));
        EXPECT_TRUE(near(r.pixelAt({60, 80}), kBlack));  // red x green tint
        EXPECT_TRUE(near(r.pixelAt({80, 60}), kGreen));  // white x green tint
        EXPECT_TRUE(near(r.pixelAt({10, 30}), Color4B{128, 0, 0, 255}, 3));
        EXPECT_TRUE(near(r.pixelAt({60, 10}), kGreen));
        EXPECT_TRUE(near(r.pixelAt({80, 30}), kGreen));
    }
}

TEST_F(RendererTest, ClipsNestIntersectAndPop) {
    for (bool geometryOnly : {false, true}) {
        SCOPED_TRACE(geometryOnly ? "triangles only" : "upright copies");
        OffscreenRenderer r(Size(100, 100));
        r.setGeometryOnly(geometryOnly);
        r.beginFrame();
        r.pushClip(Rect(10, 10, 50, 50));
        r.pushClip(Rect(40, 40, 50, 50));  // leaves 40..60 on both axes
        EXPECT_EQ(r.currentClip(), Rect(40, 40, 20, 20));
        r.fillRect(Affine::identity(), Rect(0, 0, 100, 100), kRed);
        r.popClip();
        r.fillRect(Affine::identity(), Rect(0, 0, 30, 30), kGreen);  // clipped to 10..30
        r.pushClip(Rect(70, 70, 10, 10));
        r.pushClip(Rect(0, 0, 5, 5));  // disjoint: nothing draws
        r.fillRect(Affine::identity(), Rect(0, 0, 100, 100), kBlue);
        r.popClip();
        r.popClip();
        r.popClip();
        r.popClip();  // one too many: logged, harmless
        r.endFrame();
        EXPECT_TRUE(near(r.pixelAt({50, 50}), kRed));
        EXPECT_TRUE(near(r.pixelAt({35, 35}), kBlack));
        EXPECT_TRUE(near(r.pixelAt({65, 65}), kBlack));
        EXPECT_TRUE(near(r.pixelAt({20, 20}), kGreen));
        EXPECT_TRUE(near(r.pixelAt({5, 5}), kBlack));
        EXPECT_TRUE(near(r.pixelAt({2, 2}), kBlack));
        EXPECT_TRUE(near(r.pixelAt({75, 75}), kBlack));
        EXPECT_TRUE(log_->contains("popClip() without a matching pushClip()"));
    }
}

TEST_F(RendererTest, TexturesUploadAgainAfterTheRendererIsSwapped) {
    qe::Texture* tex = quadrants();
    ASSERT_NE(tex, nullptr);
    for (int round = 0; round < 2; ++round) {
        auto r = std::make_unique<OffscreenRenderer>(Size(8, 8));
        r->beginFrame();
        r->drawTexture(Affine::identity(), Rect(0, 0, 8, 8), *tex, Rect(0, 0, 4, 4), kWhite);
        r->endFrame();
        EXPECT_TRUE(near(r->pixelAt({1, 7}), kRed)) << "round " << round;
    }
    // Two renderers alive at once take turns with the same texture.
    OffscreenRenderer a(Size(8, 8)), b(Size(8, 8));
    for (OffscreenRenderer* r : {&a, &b, &a}) {
        r->beginFrame();
        r->drawTexture(Affine::identity(), Rect(0, 0, 8, 8), *tex, Rect(0, 0, 4, 4), kWhite);
        r->endFrame();
        EXPECT_TRUE(near(r->pixelAt({7, 1}), kWhite));
    }
}

// A picture read from a file is held only by the renderer's upload; another renderer gets
// it from the file again. Pixels given in memory are kept.
TEST_F(RendererTest, APictureFromAFileIsHeldOnceAndReadAgainWhenAnotherRendererNeedsIt) {
    writePicture("file.png", 2, 2, kRed);
    qe::Texture* tex = qe::TextureCache::shared().get("file.png");
    ASSERT_NE(tex, nullptr);
    const auto draw = [&](OffscreenRenderer& r) {
        r.beginFrame();
        r.drawTexture(Affine::identity(), Rect(0, 0, 4, 4), *tex, Rect(0, 0, 2, 2), kWhite);
        r.endFrame();
        return r.pixelAt({2, 2});
    };
    EXPECT_NE(tex->surface(), nullptr);  // the background decode, taken over
    EXPECT_TRUE(tex->holdsPixels());     // and not yet uploaded
    OffscreenRenderer a(Size(4, 4)), b(Size(4, 4));
    EXPECT_TRUE(near(draw(a), kRed));
    EXPECT_FALSE(tex->holdsPixels());
    EXPECT_TRUE(near(draw(b), kRed));  // read from the file again for b
    EXPECT_FALSE(tex->holdsPixels());
    EXPECT_TRUE(near(draw(a), kRed));

    // The file gone: a new renderer draws nothing of it, with a log line, and nothing breaks.
    std::filesystem::remove(root_ / "file.png");
    OffscreenRenderer c(Size(4, 4));
    EXPECT_FALSE(near(draw(c), kRed));
    EXPECT_TRUE(log_->contains("cannot read"));
    EXPECT_EQ(tex->surface(), nullptr);

    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, 0, 0, 255, 255));
    qe::Texture* memory = qe::Texture::createWithSurface(pixels, "memory");
    ASSERT_NE(memory, nullptr);
    OffscreenRenderer d(Size(4, 4));
    d.beginFrame();
    d.drawTexture(Affine::identity(), Rect(0, 0, 4, 4), *memory, Rect(0, 0, 2, 2), kWhite);
    d.endFrame();
    EXPECT_TRUE(memory->holdsPixels());
}

// A picture out of sight costs no upload; pixels decoded ahead and let go before any draw
// took them are read from the file when the picture first shows.
TEST_F(RendererTest, APictureOutOfSightIsNotUploadedAndOneLetGoIsReadWhenItShows) {
    qe::Texture* tex = quadrants();
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(qe::TextureCache::shared().releaseUndrawnPixels(), 1);
    EXPECT_EQ(qe::TextureCache::shared().releaseUndrawnPixels(), 0);
    OffscreenRenderer r(Size(20, 20));
    r.beginFrame();
    r.drawTexture(translate(30, 0), Rect(0, 0, 4, 4), *tex, Rect(0, 0, 4, 4), kWhite);  // beyond the output
    r.pushClip(Rect(0, 0, 10, 10));
    r.drawTexture(translate(14, 14), Rect(0, 0, 4, 4), *tex, Rect(0, 0, 4, 4), kWhite);  // beyond the clip
    r.popClip();
    r.endFrame();
    EXPECT_EQ(tex->uploadWidth(), 0);
    EXPECT_FALSE(tex->holdsPixels());
    r.beginFrame();
    r.drawTexture(Affine::identity(), Rect(0, 0, 4, 4), *tex, Rect(0, 0, 4, 4), kWhite);
    r.endFrame();
    EXPECT_EQ(tex->uploadWidth(), 4);
    EXPECT_TRUE(near(r.pixelAt({1, 3}), kRed));
    EXPECT_TRUE(near(r.pixelAt({3, 1}), kWhite));
}

TEST_F(RendererTest, ChangedTexturePixelsShowAtTheNextDraw) {
    writePicture("one.png", 2, 2, kRed);
    qe::Texture* tex = qe::TextureCache::shared().get("one.png");
    ASSERT_NE(tex, nullptr);
    OffscreenRenderer r(Size(4, 4));
    for (Color4B want : {kRed, kBlue}) {
        if (want == kBlue) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
            tex->setSurface(s);
        }
        r.beginFrame();
        r.drawTexture(Affine::identity(), Rect(0, 0, 4, 4), *tex, Rect(0, 0, 2, 2), kWhite);
        r.endFrame();
        EXPECT_TRUE(near(r.pixelAt({2, 2}), want));
    }
}

TEST_F(RendererTest, TextureCacheLoadsOnceAndLogsAMissingPictureOnce) {
    writePicture("c/a.png", 3, 5, kRed);
    writeFile("asset-aliases.txt", "c/alias.png\tc/a.png\n");
    qe::FileUtils::shared().setAssetRoot(root_.string());
    auto& cache = qe::TextureCache::shared();
    qe::Texture* a = cache.get("c/a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->pixelWidth(), 3);
    EXPECT_EQ(a->pixelHeight(), 5);
    EXPECT_EQ(cache.get("c/a.png"), a);
    EXPECT_EQ(cache.get("c/alias.png"), a);  // same file, same texture
    EXPECT_EQ(cache.size(), 1u);

    EXPECT_EQ(cache.get("c/missing.png"), nullptr);
    EXPECT_EQ(cache.get("c/missing.png"), nullptr);
    int lines = 0;
    for (const std::string& line : log_->lines())
        lines += line.find("c/missing.png") != std::string::npos;
    EXPECT_EQ(lines, 1);

    writeFile("c/broken.png", "not a picture");
    EXPECT_EQ(cache.get("c/broken.png"), nullptr);
    EXPECT_TRUE(log_->contains("c/broken.png"));
    EXPECT_EQ(cache.get(""), nullptr);
}

TEST_F(RendererTest, SavedPngReadsBackTheSamePixels) {
    OffscreenRenderer r(Size(20, 10), 2);
    r.beginFrame();
    r.fillRect(Affine::identity(), Rect(0, 0, 10, 10), kBlue);
    r.endFrame();
    const std::string path = savePng(r, "saved.png");
    SDL_Surface* loaded = qe::readPngFile(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 40);
    EXPECT_EQ(loaded->h, 20);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* px = static_cast<const Uint8*>(rgba->pixels);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[2], 255);  // blue at the top-left pixel
    const Uint8* right = px + 30 * 4;
    EXPECT_EQ(right[2], 0);  // black on the right half
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    EXPECT_FALSE(r.savePng((root_ / "no-such-dir" / "x.png").string()));
}

TEST_F(RendererTest, WindowBackEndLetterboxesAndMapsMouseToView) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no video driver: " << SDL_GetError();
    // The default software renderer and the accelerated one (software again where the
    // driver offers no other) must draw the same.
    for (bool accelerated : {false, true}) {
        SCOPED_TRACE(accelerated ? "accelerated" : "software");
        // Twice as wide as the view needs: bars left and right.
        SDL_Window* window = SDL_CreateWindow("test", 0, 0, 640, 284, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        {
            qe::WindowRenderer r(window, Size(320, 284), false, accelerated);
            ASSERT_TRUE(r.ok());
            r.setClearColor({0, 0, 1, 1});
            r.beginFrame();
            r.fillRect(Affine::identity(), Rect(0, 0, 10, 10), kRed);
            EXPECT_FLOAT_EQ(r.pixelsPerPoint(), 1);
            EXPECT_EQ(r.viewportPixels().x, 160);
            const Vec2 v = r.windowToView({160 + 5, 284 - 5});
            EXPECT_NEAR(v.x, 5, 1e-3);
            EXPECT_NEAR(v.y, 279, 1e-3);
            // Read back (the dummy driver's software renderer keeps what it presented): the bar,
            // the clear colour, the fill at the view's bottom-left corner.
            r.endFrame();
            auto readPixel = [&](int x, int y) {
                Uint8 px[4] = {0, 0, 0, 0};
                SDL_Rect one{x, y, 1, 1};
                EXPECT_EQ(SDL_RenderReadPixels(r.sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, px, 4), 0)
                    << SDL_GetError();
                return Color4B{px[0], px[1], px[2], px[3]};
            };
            EXPECT_TRUE(near(readPixel(80, 100), kBlue)) << "the bar takes the clear colour";
            EXPECT_TRUE(near(readPixel(320, 100), kBlue));
            EXPECT_TRUE(near(readPixel(165, 279), kRed));
            EXPECT_LT(r.windowToView({10, 10}).x, 0);  // a click in the bar misses the view
            SDL_SetWindowSize(window, 320, 568);       // now bars above and below, scale 1
            r.beginFrame();
            r.endFrame();
            EXPECT_EQ(r.viewportPixels().y, 142);
        }
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The software window back end sends the window system only what a frame redrew, and its
// window shows, pixel for pixel, what the offscreen back end draws of the same frames.
TEST_F(RendererTest, TheWindowPresentsOnlyWhatChangedAndShowsWhatOffscreenDraws) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no video driver: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 271, 481, SDL_WINDOW_HIDDEN);  // scaled down
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        qe::WindowRenderer onWindow(window, Size(320, 568), false, false);
        ASSERT_TRUE(onWindow.ok());
        OffscreenRenderer offscreen(271, 481, Size(320, 568));
        offscreen.setPartialRedraw(false);  // every frame whole: the reference
        // A picture each: a texture uploads to one renderer at a time.
        ASSERT_NE(quadrants(), nullptr);
        qe::RefPtr<qe::Texture> cards[2] = {
            qe::Texture::createWithFile((root_ / "quad.png").string(), false),
            qe::Texture::createWithFile((root_ / "quad.png").string(), false)};
        ASSERT_NE(cards[0].get(), nullptr);
        ASSERT_NE(cards[1].get(), nullptr);
        // A sheet scrolled by `sheetY` points in a clip at the top: stripes and a card.
        // With `veil`, a translucent colour over the whole view, as a page fade draws it.
        auto frame = [&](qe::Renderer& r, float x, float barHeight, float sheetY, Uint8 veil = 0) {
            r.setClearColor({0.9f, 0.88f, 0.85f, 1});
            r.beginFrame();
            r.fillRect(Affine::identity(), Rect(0, 0, 7, barHeight), kGreen);
            const qe::Texture& card = *cards[&r == &onWindow ? 0 : 1];
            r.drawTexture(Affine::identity(), Rect(x, 300, 40, 40), card, Rect(0, 0, 4, 4), kWhite);
            r.fillRect(Affine::identity(), Rect(200, 100, 60, 20), Color4B{200, 40, 40, 160});
            r.pushClip(Rect(20, 380, 280, 180));
            r.beginScrolledContent();
            for (int i = 0; i < 8; ++i)
                r.fillRect(translate(30, 300 + sheetY + 40 * i), Rect(0, 0, 200, 20),
                           Color4B{static_cast<Uint8>(30 * i), 90, 160, 255});
            r.drawTexture(translate(240, 420 + sheetY), Rect(0, 0, 40, 40), card, Rect(0, 0, 4, 4), kWhite);
            r.endScrolledContent();
            r.popClip();
            if (veil)
                r.fillRect(Affine::identity(), Rect(0, 0, 320, 568), Color4B{209, 206, 195, veil});
            r.endFrame();
        };
        auto pixels = [](qe::Renderer& r) {
            const SDL_Point out = r.outputPixelSize();
            std::vector<Uint8> px(static_cast<std::size_t>(out.x) * static_cast<std::size_t>(out.y) * 4);
            EXPECT_EQ(
                SDL_RenderReadPixels(r.sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), out.x * 4),
                0)
                << SDL_GetError();
            for (std::size_t i = 3; i < px.size(); i += 4)
                px[i] = 255;  // the window surface keeps no alpha
            return px;
        };
        struct Step {
            float x, barHeight, sheetY;
            bool presents, whole, moves;
            Uint8 veil = 0;
        };
        // Points that make whole pixels in this window.
        const float pixel = 320.0f / 271;
        const Step steps[] = {
            {50, 100, 0, true, true, false},            // the first frame: all of it
            {50, 100, 0, false, false, false},          // nothing changed: nothing sent
            {50, 100.1f, 0, false, false, false},       // the bar grew by less than a pixel
            {50, 103, 0, true, false, false},           // the bar grew: its strip only
            {90, 103, 0, true, false, false},           // the card moved
            {90, 103, 12 * pixel, true, false, true},   // the sheet moved: its pixels with it
            {90, 103, 7 * pixel, true, false, true},    // and back
            {90, 103, 3.3f, true, false, true},         // by a part of a pixel: most of it alike
            {90, 103, 3.3f, true, true, false, 60},     // a fade's colour comes over it all
            {90, 103, 3.3f, true, true, false, 90},     // and thickens: blended over kept pixels
            {60, 106, 3.3f, true, true, false, 130},    // while the card moves under it
            {60, 106, 3.3f, false, false, false, 130},  // nothing changed: nothing sent
            {60, 106, 3.3f, true, true, false},         // the colour has gone
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << "card at " << step.x << ", bar " << step.barHeight
                                            << ", sheet at " << step.sheetY);
            frame(onWindow, step.x, step.barHeight, step.sheetY, step.veil);
            frame(offscreen, step.x, step.barHeight, step.sheetY, step.veil);
            const std::vector<SDL_Rect>& sent = onWindow.presentedLastFrame();
            EXPECT_EQ(!sent.empty(), step.presents);
            std::size_t area = 0;
            for (const SDL_Rect& r : sent)
                area += static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h);
            EXPECT_EQ(qe::pixelArea(onWindow.movedLastFrame()) > 0, step.moves);
            EXPECT_EQ(onWindow.coverBlendedLastFrame(), step.veil > 0 && step.presents);
            if (step.presents) {
                if (step.whole) {
                    EXPECT_EQ(area, 271u * 481u);
                } else if (step.moves) {
                    EXPECT_LT(area, 271u * 481u / 3);  // about the sheet's clip, not the window
                    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [&](const SDL_Rect& r) {
                        return qe::rectContains(r, onWindow.movedLastFrame());
                    })) << "the moved pixels are sent too";
                } else {
                    EXPECT_LT(area, 271u * 481u / 10);
                }
            }
            EXPECT_TRUE(pixels(onWindow) == pixels(offscreen));
        }
        onWindow.invalidate();  // the window system lost what it showed: all again
        frame(onWindow, 90, 103, 0);
        ASSERT_EQ(onWindow.presentedLastFrame().size(), 1u);
        EXPECT_EQ(onWindow.presentedLastFrame()[0].w, 271);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A splash page that draws nothing hands the stage on in the first frames: the window
// shows nothing of them, so its first picture is the first page, not a flat clear colour
// just before it. A page that never draws still shows its clear colour after a few frames.
TEST_F(RendererTest, TheWindowPresentsNoBlankFramesBeforeItsFirstPage) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no video driver: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 160, 284, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    struct Case {
        const char* name;
        int blankFrames;
        bool presentedAfter;  // the frame after the blank ones draws a page
    };
    for (const Case& c : {Case{"a page after two blank frames", 2, true},
                          Case{"a page that never draws", qe::WindowRenderer::kBlankStartFrames, false}}) {
        SCOPED_TRACE(c.name);
        qe::WindowRenderer onWindow(window, Size(320, 568), false, false);
        ASSERT_TRUE(onWindow.ok());
        auto frame = [&](bool draws) {
            onWindow.setClearColor({0.9f, 0.88f, 0.85f, 1});
            onWindow.beginFrame();
            if (draws)
                onWindow.fillRect(Affine::identity(), Rect(0, 0, 100, 100), kGreen);
            onWindow.endFrame();
        };
        for (int i = 0; i < c.blankFrames; ++i) {
            frame(false);
            EXPECT_TRUE(onWindow.presentedLastFrame().empty()) << "blank frame " << i;
            EXPECT_EQ(onWindow.pixelsRedrawnLastFrame(), 0u);
        }
        frame(c.presentedAfter);
        ASSERT_EQ(onWindow.presentedLastFrame().size(), 1u) << "the first picture, whole";
        EXPECT_EQ(onWindow.presentedLastFrame()[0].w, 160);
        EXPECT_EQ(onWindow.presentedLastFrame()[0].h, 284);
        frame(false);
        EXPECT_EQ(onWindow.presentedLastFrame().size(), c.presentedAfter ? 1u : 0u)
            << "once shown, a page that stops drawing is cleared as any frame is";
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(RendererTest, TexturesTurnByAnyAngleQuarterTurnsIncluded) {
    for (bool geometryOnly : {false, true}) {
        SCOPED_TRACE(geometryOnly ? "triangles only" : "upright copies");
        qe::Texture* tex = quadrants();
        ASSERT_NE(tex, nullptr);
        tex->setSmooth(false);
        // Which quadrant colour lands at the screen's top-left / top-right / bottom-left of a
        // 40-point picture centred on (50, 50), turned clockwise.
        struct Case {
            float degrees;
            Color4B topLeft, topRight, bottomLeft;
        };
        const Case cases[] = {
            {0, kRed, kGreen, kBlue},    {90, kBlue, kRed, kWhite},   {180, kWhite, kBlue, kGreen},
            {270, kGreen, kWhite, kRed}, {-90, kGreen, kWhite, kRed},
        };
        for (const Case& c : cases) {
            OffscreenRenderer r(Size(100, 100));
            r.setGeometryOnly(geometryOnly);
            r.beginFrame();
            r.drawTexture(translate(50, 50) * rotate(c.degrees), Rect(-20, -20, 40, 40), *tex,
                          Rect(0, 0, 4, 4), kWhite);
            r.endFrame();
            EXPECT_TRUE(near(r.pixelAt({40, 60}), c.topLeft)) << c.degrees;
            EXPECT_TRUE(near(r.pixelAt({60, 60}), c.topRight)) << c.degrees;
            EXPECT_TRUE(near(r.pixelAt({40, 40}), c.bottomLeft)) << c.degrees;
        }
    }
    // Mirrored across either axis (a flipped sprite), by both paths.
    qe::Texture* tex = quadrants();
    for (bool geometryOnly : {false, true}) {
        for (const Affine& mirror : {Affine{-1, 0, 0, 1, 0, 0}, Affine{1, 0, 0, -1, 0, 0}}) {
            OffscreenRenderer r(Size(100, 100));
            r.setGeometryOnly(geometryOnly);
            r.beginFrame();
            r.drawTexture(translate(50, 50) * mirror, Rect(-20, -20, 40, 40), *tex, Rect(0, 0, 4, 4), kWhite);
            r.endFrame();
            const bool acrossX = mirror.a < 0;
            EXPECT_TRUE(near(r.pixelAt({40, 60}), acrossX ? kGreen : kBlue)) << geometryOnly;
            EXPECT_TRUE(near(r.pixelAt({60, 40}), acrossX ? kBlue : kGreen)) << geometryOnly;
        }
    }
}

TEST_F(RendererTest, ASourceBeyondThePictureDrawsOnlyWhatLiesInside) {
    qe::Texture* tex = quadrants();
    ASSERT_NE(tex, nullptr);
    for (bool geometryOnly : {false, true}) {
        OffscreenRenderer r(Size(100, 100));
        r.setGeometryOnly(geometryOnly);
        r.beginFrame();
        // Source x 2..6 of a 4-wide picture onto 0..80: only 0..40 (its green/white half).
        r.drawTexture(Affine::identity(), Rect(0, 0, 80, 80), *tex, Rect(2, 0, 4, 4), kWhite);
        r.drawTexture(Affine::identity(), Rect(90, 90, 5, 5), *tex, Rect(10, 10, 2, 2),
                      kWhite);  // all outside
        r.endFrame();
        EXPECT_TRUE(near(r.pixelAt({20, 60}), kGreen)) << geometryOnly;
        EXPECT_TRUE(near(r.pixelAt({20, 20}), kWhite)) << geometryOnly;
        EXPECT_TRUE(near(r.pixelAt({60, 60}), kBlack)) << geometryOnly;
        EXPECT_TRUE(near(r.pixelAt({92, 92}), kBlack)) << geometryOnly;
    }
}
