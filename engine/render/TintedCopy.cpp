#include "render/TintedCopy.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qe {

namespace {

// One row of the copy. `Alpha` says the output keeps an alpha channel (ARGB8888); without,
// its top byte comes out 0, as SDL writes an RGB888 pixel.
template <bool Alpha>
void blendRow(const std::uint32_t* src, std::uint32_t* dst, int count, Color4B tint) {
    const std::uint32_t mr = tint.r, mg = tint.g, mb = tint.b, ma = tint.a;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t s = src[i];
        // A modulation by 255 leaves a channel as it is, so modulating every channel gives
        // what SDL gives when it skips the channels it does not modulate.
        const std::uint32_t a = (s >> 24) * ma / 255;
        if (a == 0) {
            // Adds nothing and keeps all of the output's colour.
            if constexpr (!Alpha)
                dst[i] &= 0xffffff;
            continue;
        }
        std::uint32_t r = ((s >> 16) & 0xff) * mr / 255;
        std::uint32_t g = ((s >> 8) & 0xff) * mg / 255;
        std::uint32_t b = (s & 0xff) * mb / 255;
        if (a < 255) {
            r = r * a / 255;
            g = g * a / 255;
            b = b * a / 255;
        }
        const std::uint32_t keep = 255 - a;
        const std::uint32_t d = dst[i];
        const std::uint32_t outR = r + keep * ((d >> 16) & 0xff) / 255;
        const std::uint32_t outG = g + keep * ((d >> 8) & 0xff) / 255;
        const std::uint32_t outB = b + keep * (d & 0xff) / 255;
        std::uint32_t out = (outR << 16) | (outG << 8) | outB;
        if constexpr (Alpha)
            out |= (a + keep * (d >> 24) / 255) << 24;
        dst[i] = out;
    }
}

#if defined(__SSE2__)
// floor(x / 255) in each 16-bit lane, exact for every lane value (x * 0x8081 >> 23).
__m128i div255(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Two pixels (eight 16-bit lanes: blue, green, red, alpha of each) of the texels, modulated
// in `mod`, over two of the output in `out`: the same products and truncations as the
// scalar row, lane by lane.
__m128i blendTwo(__m128i texels, __m128i out, __m128i mod, __m128i alphaLanes) {
    const __m128i s = div255(_mm_mullo_epi16(texels, mod));
    const __m128i a =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    // Premultiplied colour; the alpha lane keeps the alpha. A product with 255 divided by
    // 255 is the value itself, so an opaque texel needs no case of its own.
    const __m128i pre = _mm_or_si128(_mm_and_si128(alphaLanes, s),
                                     _mm_andnot_si128(alphaLanes, div255(_mm_mullo_epi16(s, a))));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(pre, div255(_mm_mullo_epi16(keep, out)));
}

// Four pixels at a time, the rest by the scalar row.
template <bool Alpha>
void blendRowWide(const std::uint32_t* src, std::uint32_t* dst, int count, Color4B tint) {
    const __m128i mod = _mm_setr_epi16(tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a);
    const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i* to = reinterpret_cast<__m128i*>(dst + i);
        const __m128i d = _mm_loadu_si128(to);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaBytes), zero)) == 0xffff) {
            // Four transparent texels leave the output's colour as it is.
            if constexpr (!Alpha)
                _mm_storeu_si128(to, _mm_andnot_si128(alphaBytes, d));
            continue;
        }
        const __m128i low = blendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), mod, alphaLanes);
        const __m128i high =
            blendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), mod, alphaLanes);
        __m128i out = _mm_packus_epi16(low, high);
        if constexpr (!Alpha)
            out = _mm_andnot_si128(alphaBytes, out);
        _mm_storeu_si128(to, out);
    }
    blendRow<Alpha>(src + i, dst + i, count - i, tint);
}
#endif

template <bool Alpha>
void blendAny(const std::uint32_t* src, std::uint32_t* dst, int count, Color4B tint) {
#if defined(__SSE2__)
    blendRowWide<Alpha>(src, dst, count, tint);
#else
    blendRow<Alpha>(src, dst, count, tint);
#endif
}

}  // namespace

bool copiesTinted(Uint32 format, Color4B tint) {
    return (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) &&
           ((tint.r & tint.g & tint.b) != 255 || tint.a != 255);
}

void tintedCopy(const PixelBlock& source, const SDL_Rect& from, const PixelBlock& target, CopyTarget format,
                SDL_Point at, const SDL_Rect& clip, Color4B tint) {
    // The cuts SDL_BlitSurface makes: the source rectangle to the picture, then the copy to
    // the clip, each moving the other side along.
    int sx = from.x, sy = from.y, w = from.w, h = from.h;
    if (sx < 0) {
        w += sx;
        at.x -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        at.y -= sy;
        sy = 0;
    }
    w = std::min(w, source.width - sx);
    h = std::min(h, source.height - sy);
    if (const int cut = clip.x - at.x; cut > 0) {
        w -= cut;
        at.x += cut;
        sx += cut;
    }
    if (const int cut = clip.y - at.y; cut > 0) {
        h -= cut;
        at.y += cut;
        sy += cut;
    }
    w = std::min(w, clip.x + clip.w - at.x);
    h = std::min(h, clip.y + clip.h - at.y);
    if (w <= 0 || h <= 0)
        return;
    const auto* srcRow = static_cast<const std::uint8_t*>(source.pixels) + sy * source.pitch + sx * 4;
    auto* dstRow = static_cast<std::uint8_t*>(target.pixels) + at.y * target.pitch + at.x * 4;
    for (int y = 0; y < h; ++y, srcRow += source.pitch, dstRow += target.pitch) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(srcRow);
        auto* dst = reinterpret_cast<std::uint32_t*>(dstRow);
        if (format == CopyTarget::Argb8888)
            blendAny<true>(src, dst, w, tint);
        else
            blendAny<false>(src, dst, w, tint);
    }
}

}  // namespace qe
