/*
 * Blends a colour over 32-bit pixels by replaying what SDL's software renderer did to a sample
 * row. learn() draws one fill over a 256-pixel ramp, splits the result into a table per byte
 * position, then tests whether a multiply-and-add formula reproduces those tables. blend() lets
 * blendVector() take whole groups of four pixels when the formula held, and looks up the rest in
 * the tables. It does not check that anything was learnt, so learn() must have returned true
 * first.
 */
#include "render/CoverBlend.h"

#include <cstring>

#include "base/Log.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qe {

CoverBlend::~CoverBlend() {
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (row_)
        SDL_FreeSurface(row_);
}

bool CoverBlend::learn(Uint32 format, Color4B color) {
    if (learnt_ && format == format_ && color == color_)
        return true;
    // Cleared before any work, so a failure below cannot leave the old colour and format matching
    // on the next call.
    learnt_ = false;
    if (SDL_BYTESPERPIXEL(format) != 4)
        return false;
    if (!row_ || row_->format->format != format) {
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (row_)
            SDL_FreeSurface(row_);
        renderer_ = nullptr;
        row_ = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, format);
        renderer_ = row_ ? SDL_CreateSoftwareRenderer(row_) : nullptr;
        if (!renderer_) {
            log("renderer: cannot learn a cover's blend: %s", SDL_GetError());
            return false;
        }
    }
    auto* pixels = static_cast<std::uint32_t*>(row_->pixels);
    // The multiplication copies v into all four bytes (0x80 gives 0x80808080), so one fill answers
    // for each byte position. The ramp is rewritten every time because the previous fill overwrote
    // it.
    for (std::uint32_t v = 0; v < 256; ++v)
        pixels[v] = v * 0x01010101u;
    const SDL_Rect all{0, 0, 256, 1};
    // SDL may queue draw commands; the flush makes the fill reach the pixels before they are read
    // below.
    if (SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND) != 0 ||
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a) != 0 ||
        SDL_RenderFillRect(renderer_, &all) != 0 || SDL_RenderFlush(renderer_) != 0) {
        log("renderer: cannot learn a cover's blend: %s", SDL_GetError());
        return false;
    }
    // Each answer stays at its own byte position, so blend() can join four look-ups with OR,
    // without shifting.
    for (int k = 0; k < 4; ++k) {
        for (std::uint32_t v = 0; v < 256; ++v)
            byte_[k][v] = pixels[v] & (0xFFu << (8 * k));
    }
    format_ = format;
    color_ = color;
    learnt_ = true;
    // The arithmetic that SDL's blended fill uses: each byte keeps (255 - a) / 255 of itself
    // and gains a constant, or is one constant (a byte the format does not use). Taken only
    // where it gives every byte the answer SDL gave.
    arithmetic_ = false;
    // The answer for 0 is the constant part. With alpha 128 and a constant of 100, times is 127,
    // and a byte of 255 becomes 255 * 127 / 255 + 100 = 227.
    for (int k = 0; k < 4; ++k) {
        plus_[k] = static_cast<std::uint16_t>(byte_[k][0] >> (8 * k));
        const bool constant = (byte_[k][255] >> (8 * k)) == plus_[k];
        times_[k] = static_cast<std::uint16_t>(constant ? 0 : 255 - color.a);
    }
    std::uint32_t ramp[256], blended[256];
    for (std::uint32_t v = 0; v < 256; ++v)
        ramp[v] = v * 0x01010101u;
    // Set provisionally, since blendVector() does nothing while it is false.
    arithmetic_ = true;
    if (blendVector(ramp, blended, 256) != 256) {
        arithmetic_ = false;
        return true;
    }
    for (std::uint32_t v = 0; v < 256 && arithmetic_; ++v) {
        const std::uint32_t expected = byte_[0][v] | byte_[1][v] | byte_[2][v] | byte_[3][v];
        arithmetic_ = blended[v] == expected;
    }
    return true;
}

std::size_t CoverBlend::blendVector(const std::uint32_t* from, std::uint32_t* to, std::size_t count) const {
#if defined(__SSE2__)
    if (!arithmetic_)
        return 0;
    // Lanes of 16 bits, two pixels a register: bytes 0 to 3 of one pixel, then of the next.
    const __m128i times = _mm_setr_epi16(static_cast<short>(times_[0]), static_cast<short>(times_[1]),
                                         static_cast<short>(times_[2]), static_cast<short>(times_[3]),
                                         static_cast<short>(times_[0]), static_cast<short>(times_[1]),
                                         static_cast<short>(times_[2]), static_cast<short>(times_[3]));
    const __m128i plus = _mm_setr_epi16(static_cast<short>(plus_[0]), static_cast<short>(plus_[1]),
                                        static_cast<short>(plus_[2]), static_cast<short>(plus_[3]),
                                        static_cast<short>(plus_[0]), static_cast<short>(plus_[1]),
                                        static_cast<short>(plus_[2]), static_cast<short>(plus_[3]));
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    // x / 255 rounded down for every product x of two bytes: (x + 1 + x / 256) / 256.
    auto div255 = [&](__m128i x) {
        // The largest product, 65025, gives 65025 + 1 + 254 = 65280, which still fits 16 unsigned
        // bits and shifts down to 255.
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i lo = _mm_unpacklo_epi8(p, zero);
        const __m128i hi = _mm_unpackhi_epi8(p, zero);
        const __m128i blo = _mm_add_epi16(div255(_mm_mullo_epi16(lo, times)), plus);
        const __m128i bhi = _mm_add_epi16(div255(_mm_mullo_epi16(hi, times)), plus);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(blo, bhi));
    }
    // The number of pixels done, a multiple of four: 8 for a count of 10.
    return i;
#else
    (void)from;
    (void)to;
    (void)count;
    return 0;
#endif
}

void CoverBlend::blend(const std::uint32_t* from, std::uint32_t* to, std::size_t count) const {
    for (std::size_t i = blendVector(from, to, count); i < count; ++i) {
        const std::uint32_t p = from[i];
        to[i] =
            byte_[0][p & 0xFF] | byte_[1][(p >> 8) & 0xFF] | byte_[2][(p >> 16) & 0xFF] | byte_[3][p >> 24];
    }
}

}  // namespace qe
