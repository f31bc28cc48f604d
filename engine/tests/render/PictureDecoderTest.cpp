#include "render/PictureDecoder.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/RefPtr.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "tests/render/RenderFixture.h"

using qe::Color4B;
using qe::RefPtr;
using qe::Texture;
using qe::TextureCache;
using qe::testing::kBlue;
using qe::testing::kRed;
using qe::testing::near;

namespace {

class PictureDecoderTest : public qe::testing::RenderFixture {
protected:
    static Color4B pixelOf(Texture& texture, int x, int y) {
        SDL_Surface* s = texture.surface();
        if (!s)
            return {};
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        Uint32 v = 0;
        std::memcpy(&v, row + x * 4, 4);
        Color4B c;
        SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // A colour of its own for picture `i`, so a mix-up between two decodes shows.
    static Color4B colourOf(int i) {
        return {static_cast<Uint8>(40 + i * 4), static_cast<Uint8>(250 - i * 3), static_cast<Uint8>(i * 5),
                255};
    }
};

TEST_F(PictureDecoderTest, PicturesAskedForTogetherEachGetTheirOwnPixels) {
    // More pictures than workers, of different sizes, some taken at once (decoded on the
    // asking thread or waited for) and the rest after every decode had time to finish.
    constexpr int kPictures = 40;
    for (int i = 0; i < kPictures; ++i)
        writePicture("p" + std::to_string(i) + ".png", 30 + i, 20 + 2 * i, colourOf(i),
                     {{0, 0, 1, 1, kBlue}});
    std::vector<RefPtr<Texture>> textures;
    for (int i = 0; i < kPictures; ++i) {
        Texture* t = TextureCache::shared().get("p" + std::to_string(i) + ".png");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->pixelWidth(), 30 + i);  // known from the header before any decode
        EXPECT_EQ(t->pixelHeight(), 20 + 2 * i);
        textures.emplace_back(t);
        if (i % 3 == 0) {
            EXPECT_TRUE(near(pixelOf(*t, 10, 10), colourOf(i))) << i;
        }
    }
    for (int i = 0; i < kPictures; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(pixelOf(*textures[i], 5 + i, 10 + i), colourOf(i)));
        EXPECT_TRUE(near(pixelOf(*textures[i], 0, 0), kBlue));  // the patch
    }
    EXPECT_FALSE(log_->contains("png:"));
}

TEST_F(PictureDecoderTest, PicturesLetGoBeforeTheirDecodeEndedLeaveNothingBehind) {
    for (int i = 0; i < 24; ++i) {
        writePicture("gone" + std::to_string(i) + ".png", 200, 100, colourOf(i));
        ASSERT_NE(Texture::createWithFile((root_ / ("gone" + std::to_string(i) + ".png")).string()), nullptr);
    }
    // The autoreleased textures go now, most of them with their decode queued or under way;
    // the sanitizer tree sees a leak or a use after free if a decode outlives its job badly.
    qe::ReleasePool::shared().drain();
    writePicture("after.png", 4, 4, kBlue);
    Texture* after = TextureCache::shared().get("after.png");
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(near(pixelOf(*after, 1, 1), kBlue));
}

TEST_F(PictureDecoderTest, APictureLetGoWhileItsDecodeWasQueuedIsNeverDecoded) {
    for (int i = 0; i < 6; ++i)
        writePicture("dropped" + std::to_string(i) + ".png", 300, 200, colourOf(i));
    writePicture("kept.png", 40, 30, kBlue);
    std::size_t before = 0;
    RefPtr<Texture> kept;
    {
        const qe::PictureDecoder::Hold hold;  // every job stays queued
        before = qe::PictureDecoder::decodesRun();
        for (int i = 0; i < 6; ++i)
            ASSERT_NE(Texture::createWithFile((root_ / ("dropped" + std::to_string(i) + ".png")).string()),
                      nullptr);
        kept = Texture::createWithFile((root_ / "kept.png").string());
        ASSERT_NE(kept.get(), nullptr);
        qe::ReleasePool::shared().drain();  // the six go, their jobs still queued
    }
    // The workers now meet the six dropped jobs; only the kept picture is decoded.
    qe::PictureDecoder::waitUntilIdle();
    EXPECT_EQ(qe::PictureDecoder::decodesRun() - before, 1u);
    EXPECT_TRUE(near(pixelOf(*kept, 20, 15), kBlue));
    EXPECT_EQ(qe::PictureDecoder::decodesRun() - before, 1u);
}

TEST_F(PictureDecoderTest, AFileThatChangedSizeAfterItsHeaderWasReadIsNotDrawn) {
    writePicture("later.png", 8, 8, kRed);
    RefPtr<Texture> t(Texture::createWithFile((root_ / "later.png").string(), false));
    ASSERT_NE(t.get(), nullptr);
    writePicture("later.png", 16, 4, kRed);
    log_->clear();
    qe::OffscreenRenderer r(qe::Size(8, 8));
    r.setClearColor({0, 0, 0, 255});
    r.beginFrame();
    r.drawTexture(qe::Affine::identity(), qe::Rect(0, 0, 8, 8), *t, qe::Rect(0, 0, 8, 8),
                  qe::testing::kWhite);
    r.endFrame();
    EXPECT_FALSE(near(r.pixelAt({4, 4}), kRed));
    EXPECT_TRUE(log_->contains("16x4 pixels now, not 8x8"));
    EXPECT_EQ(t->surface(), nullptr);
}

TEST_F(PictureDecoderTest, NewPixelsStandInForADecodeStillUnderWay) {
    writePicture("swap.png", 64, 64, kRed);
    Texture* t = Texture::createWithFile((root_ / "swap.png").string());
    ASSERT_NE(t, nullptr);
    SDL_Surface* blue = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(blue, nullptr, SDL_MapRGBA(blue->format, 0, 0, 255, 255));
    t->setSurface(blue);
    EXPECT_EQ(t->pixelWidth(), 2);
    EXPECT_TRUE(near(pixelOf(*t, 1, 1), kBlue));
}

}  // namespace
