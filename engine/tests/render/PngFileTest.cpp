/*
 * Checks PNG writing and reading by sending a small picture through a scratch directory and
 * comparing pixels, then by feeding the reader damaged copies of a good file. The same damaged
 * files also go through texture creation, with and without decoding ahead, because a texture may
 * find the damage later than the direct reader does. A captured log is cleared between cases so
 * that each expected message belongs to the file under test.
 */
#include "render/PngFile.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "render/Texture.h"
#include "testing/LogCapture.h"
#include "testing/ScratchDir.h"

namespace {

using qe::readPngFile;
using qe::writePngFile;

class PngFileTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (dir_.path() / name).string(); }

    std::string bytesOf(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete before anyone reads it.
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    // A 3x2 picture with opaque, translucent and clear pixels, in the given format.
    static SDL_Surface* sample(Uint32 format) {
        // The caller owns the surface and frees it.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, format);
        // The clear and nearly clear pixels carry colour too. Multiplying {200, 100, 50, 1} by its
        // alpha would round it to about {1, 0, 0}, so such a loss shows in the comparison.
        const Uint8 rgba[6][4] = {{255, 0, 0, 255}, {0, 255, 0, 128},     {0, 0, 255, 0},
                                  {10, 20, 30, 40}, {255, 255, 255, 255}, {200, 100, 50, 1}};
        for (int i = 0; i < 6; ++i) {
            const Uint32 v = SDL_MapRGBA(s->format, rgba[i][0], rgba[i][1], rgba[i][2], rgba[i][3]);
            // Index i runs along the rows: 4 lands in row 1, column 1. Rows are stepped by pitch,
            // which may be larger than the width in bytes.
            auto* row = static_cast<Uint8*>(s->pixels) + (i / 3) * s->pitch;
            std::memcpy(row + (i % 3) * 4, &v, 4);
        }
        return s;
    }

    // The writer leaves the file open whether it succeeds or fails, so closing is done here. That
    // also flushes the data before the test reads it back.
    bool save(SDL_Surface* s, const std::string& name) const {
        std::FILE* file = std::fopen(path(name).c_str(), "wb");
        const bool ok = writePngFile(s, file, name);
        std::fclose(file);
        return ok;
    }

    qe::ScratchDir dir_{"png"};
    qe::LogCapture log_;
};

TEST_F(PngFileTest, RoundTripKeepsEveryPixelAndGivesArgb) {
    // Three channel orders go in, and the reader must give ARGB8888 for each of them.
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGBA8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SDL_Surface* original = sample(format);
        ASSERT_TRUE(save(original, "round.png"));
        SDL_Surface* read = readPngFile(path("round.png"));
        ASSERT_NE(read, nullptr);
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
        EXPECT_EQ(read->format->format, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_EQ(read->w, 3);
        ASSERT_EQ(read->h, 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                Uint32 a = 0, b = 0;
                std::memcpy(&a, static_cast<Uint8*>(original->pixels) + y * original->pitch + x * 4, 4);
                std::memcpy(&b, static_cast<Uint8*>(argb->pixels) + y * argb->pitch + x * 4, 4);
                // The two surfaces may order their channels differently, so the raw 32-bit values
                // cannot be compared; each is unpacked with its own format first.
                Uint8 r1, g1, b1, a1, r2, g2, b2, a2;
                SDL_GetRGBA(a, original->format, &r1, &g1, &b1, &a1);
                SDL_GetRGBA(b, argb->format, &r2, &g2, &b2, &a2);
                // Straight alpha: the colour of a translucent pixel survives unscaled.
                EXPECT_EQ(std::make_tuple(r1, g1, b1, a1), std::make_tuple(r2, g2, b2, a2)) << x << "," << y;
            }
        }
        SDL_FreeSurface(argb);
        SDL_FreeSurface(read);
        SDL_FreeSurface(original);
    }
}

TEST_F(PngFileTest, BadFilesGiveALogLineAndNoPixels) {
    SDL_Surface* s = sample(SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(save(s, "good.png"));
    SDL_FreeSurface(s);
    const std::string good = bytesOf("good.png");

    // The header's size fields, then the header's checksum, made consistent so that only
    // the size is wrong: 100000 x 100000 pixels would be 40 GB.
    std::string huge = good;
    // PNG stores numbers with the high byte first: 0x000186A0 is 100000.
    const unsigned char side[4] = {0x00, 0x01, 0x86, 0xA0};
    huge.replace(16, 4, reinterpret_cast<const char*>(side), 4);
    huge.replace(20, 4, reinterpret_cast<const char*>(side), 4);
    // Width sits at offset 16 and height at 20. The checksum covers the four type bytes at 12 and
    // the 13 data bytes after them, 17 in all, so it is stored at 12 + 17 = 29.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(huge.data() + 12), 17);
    const unsigned char crcBytes[4] = {static_cast<unsigned char>(crc >> 24),
                                       static_cast<unsigned char>(crc >> 16),
                                       static_cast<unsigned char>(crc >> 8), static_cast<unsigned char>(crc)};
    huge.replace(29, 4, reinterpret_cast<const char*>(crcBytes), 4);

    std::string flipped = good;
    // Xor with a nonzero value is sure to change the byte, while the file keeps its length.
    flipped[flipped.size() / 2] ^= 0x5A;

    // The cuts fall at different depths. Signature and header take 33 bytes, so 40 keeps a whole
    // header and little more; dropping the last 20 removes the 12-byte end chunk and 8 bytes of
    // the chunk before it.
    const struct {
        const char* name;
        std::string bytes;
        const char* logged;
    } cases[] = {
        {"empty.png", "", "cannot read"},
        {"text.png", "not a picture at all", "cannot read"},
        {"header-only.png", good.substr(0, 40), "png: "},
        {"truncated.png", good.substr(0, good.size() - 20), "damaged"},
        {"flipped.png", flipped, "png: "},
        {"huge.png", huge, "100000x100000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.name, c.bytes);
        log_.clear();
        EXPECT_EQ(readPngFile(path(c.name)), nullptr);
        EXPECT_TRUE(log_.contains(c.name)) << "no log line names the file";
        EXPECT_TRUE(log_.contains(c.logged));
        // A texture is refused at once when the header is bad; damage past the header shows
        // when its pixels are first needed: one log line, no pixels, never read again.
        for (bool decodeAhead : {true, false}) {
            // Cleared for each mode, so the second pass cannot succeed on the first one's message.
            log_.clear();
            qe::Texture* texture = qe::Texture::createWithFile(path(c.name), decodeAhead);
            if (texture) {
                EXPECT_EQ(texture->surface(), nullptr);
                // The second request must also give null without another attempt; the count of
                // exactly one log line below would show a repeated decode.
                EXPECT_EQ(texture->surface(), nullptr);
                EXPECT_EQ(log_.count("it is not drawn"), 1u);
            }
            // Holds on both paths: the message comes from the refused creation or, at the latest,
            // from the surface request above.
            EXPECT_TRUE(log_.contains(c.logged)) << "decode ahead " << decodeAhead;
        }
    }
    log_.clear();
    EXPECT_EQ(readPngFile(path("missing.png")), nullptr);
    EXPECT_TRUE(log_.contains("missing.png"));
}

TEST_F(PngFileTest, WritingNothingOrToNoFileFails) {
    SDL_Surface* s = sample(SDL_PIXELFORMAT_ARGB8888);
    EXPECT_FALSE(writePngFile(s, nullptr, "x.png"));
    // The file is valid this time and the picture is missing, so each argument is tested as null
    // on its own.
    std::FILE* file = std::fopen(path("y.png").c_str(), "wb");
    EXPECT_FALSE(writePngFile(nullptr, file, "y.png"));
    std::fclose(file);
    EXPECT_TRUE(log_.contains("nothing to write"));
    SDL_FreeSurface(s);
}

}  // namespace
