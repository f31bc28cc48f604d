#include "render/PictureScaler.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qe {

namespace {

// For each new pixel along one axis, the run of old pixels it is made of and their weights,
// which add up to 1.
struct Taps {
    std::vector<int> first;
    std::vector<float> weights;  // `stride` a pixel, zero past its run
    int stride = 1;

    Taps(int from, int to) : first(static_cast<std::size_t>(to)) {
        const double ratio = static_cast<double>(from) / to;
        // A new pixel covers `ratio` old ones when shrinking; growing, it takes one old
        // pixel's width around its centre, which weighs its two neighbours linearly.
        const double reach = std::max(1.0, ratio);
        stride = static_cast<int>(std::ceil(reach)) + 1;
        weights.assign(static_cast<std::size_t>(to) * stride, 0);
        for (int i = 0; i < to; ++i) {
            const double centre = (i + 0.5) * ratio;
            // Beyond the picture's edges there is nothing: the edge pixels weigh alone.
            const double lo = std::max(0.0, centre - reach / 2);
            const double hi = std::min(static_cast<double>(from), centre + reach / 2);
            const int j0 = std::min(from - 1, static_cast<int>(std::floor(lo)));
            const int j1 = std::min(std::max(j0 + 1, static_cast<int>(std::ceil(hi))), j0 + stride);
            first[static_cast<std::size_t>(i)] = j0;
            float* w = &weights[static_cast<std::size_t>(i) * stride];
            double total = 0;
            for (int j = j0; j < j1; ++j)
                total += std::max(0.0, std::min(hi, j + 1.0) - std::max(lo, 1.0 * j));
            for (int j = j0; j < j1; ++j) {
                const double part = std::max(0.0, std::min(hi, j + 1.0) - std::max(lo, 1.0 * j));
                w[j - j0] = static_cast<float>(total > 0 ? part / total : (j == j0 ? 1.0 : 0.0));
            }
        }
    }
};

}  // namespace

int scaledSide(int pixels, float scale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(pixels) * scale)));
}

namespace {

// Four channels of one pixel in one register (SSE2, NEON): the compiler's vector type, in
// floating point, which both multiply four lanes at once in one instruction.
using Pixel = float __attribute__((vector_size(16)));

// One pixel's four bytes to four floats, and back (rounded, clamped to 0..255). SSE2 has
// single instructions for the widening, the conversions and the saturating narrowing, which
// the compiler does not find by itself.
#if defined(__SSE2__)
inline Pixel toPixel(const std::uint8_t* bytes) {
    std::int32_t word;
    std::memcpy(&word, bytes, 4);
    const __m128i zero = _mm_setzero_si128();
    const __m128i lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero);
    return reinterpret_cast<Pixel>(_mm_cvtepi32_ps(lanes));
}
inline void toBytes(Pixel p, std::uint8_t* bytes) {
    const __m128i lanes = _mm_cvtps_epi32(reinterpret_cast<__m128>(p));
    const __m128i narrow = _mm_packus_epi16(_mm_packs_epi32(lanes, lanes), lanes);
    const std::int32_t word = _mm_cvtsi128_si32(narrow);
    std::memcpy(bytes, &word, 4);
}
#else
inline Pixel toPixel(const std::uint8_t* bytes) {
    return Pixel{static_cast<float>(bytes[0]), static_cast<float>(bytes[1]), static_cast<float>(bytes[2]),
                 static_cast<float>(bytes[3])};
}
inline void toBytes(Pixel p, std::uint8_t* bytes) {
    for (int c = 0; c < 4; ++c)
        bytes[c] = static_cast<std::uint8_t>(std::lround(std::clamp(p[c], 0.0f, 255.0f)));
}
#endif

// Filters old rows across into `out` (premultiplied, `toWidth` pixels); `Count` taps a
// pixel (0: any number). The weights come spread over four lanes, ready to multiply.
template <int Count>
void filterAcross(const Pixel* premultiplied, const Taps& across, const Pixel* spread, int toWidth,
                  Pixel* out) {
    const int stride = Count > 0 ? Count : across.stride;
    for (int i = 0; i < toWidth; ++i) {
        const Pixel* w = spread + static_cast<std::size_t>(i) * stride;
        const Pixel* run = premultiplied + across.first[static_cast<std::size_t>(i)];
        Pixel sum = w[0] * run[0];
        for (int t = 1; t < stride; ++t)
            sum += w[t] * run[t];
        out[i] = sum;
    }
}

// Sums the rows down into straight ARGB8888 pixels at `dst`.
template <int Count>
void filterDown(const float* weights, const Pixel* const* rows, int stride, int toWidth, std::uint8_t* dst) {
    constexpr int kMost = Count > 0 ? Count : 1;
    const Pixel* row[kMost];
    float w[kMost];
    for (int t = 0; t < kMost; ++t) {
        row[t] = rows[t];
        w[t] = weights[t];
    }
    for (int i = 0; i < toWidth; ++i) {
        Pixel sum;  // premultiplied colour, and alpha times 255
        if constexpr (Count > 0) {
            sum = w[0] * row[0][i];
            for (int t = 1; t < Count; ++t)
                sum += w[t] * row[t][i];
        } else {
            sum = Pixel{0, 0, 0, 0};
            for (int t = 0; t < stride; ++t)
                sum += weights[t] * rows[t][i];
        }
        const float alpha = sum[3];
        // Back to straight colour: (colour times alpha) over alpha; nothing where nothing shows.
        const float k = alpha >= 127.5f ? 255.0f / alpha : 0.0f;
        // The alpha lane comes out as alpha itself: times 255 over 255 squared.
        toBytes(sum * Pixel{k, k, k, 1.0f / 255}, dst + 4 * static_cast<std::size_t>(i));
    }
}

}  // namespace

PngPixels scalePicture(const void* source, int width, int height, int pitch, int toWidth, int toHeight) {
    PngPixels out;
    out.width = toWidth;
    out.height = toHeight;
    const std::size_t outPitch = static_cast<std::size_t>(toWidth) * 4;
    out.pixels = SDL_malloc(outPitch * static_cast<std::size_t>(toHeight));
    if (!out.pixels) {
        out.error =
            "no memory to scale a picture to " + std::to_string(toWidth) + "x" + std::to_string(toHeight);
        return out;
    }
    const Taps across(width, toWidth), down(height, toHeight);

    // Old rows filtered across, premultiplied (colour times alpha, and alpha times 255, so
    // all four channels share one scale): a ring of the rows the next new row needs, each
    // filtered once. The premultiplied old row has room for a run reaching past its right
    // edge, and a row of zeros stands for rows past the bottom (their weights are zero).
    const int ringRows = down.stride + 1;
    const std::size_t rowPixels = static_cast<std::size_t>(toWidth);
    std::vector<Pixel> ring(rowPixels * static_cast<std::size_t>(ringRows));
    std::vector<int> ringHolds(static_cast<std::size_t>(ringRows), -1);
    std::vector<Pixel> premultiplied(static_cast<std::size_t>(width + across.stride), Pixel{0, 0, 0, 0});
    std::vector<Pixel> spread(across.weights.size());
    for (std::size_t k = 0; k < spread.size(); ++k)
        spread[k] = Pixel{0, 0, 0, 0} + across.weights[k];
    const std::vector<Pixel> zeros(rowPixels, Pixel{0, 0, 0, 0});
    auto filteredRow = [&](int y) -> const Pixel* {
        if (y >= height)
            return zeros.data();
        const std::size_t slot = static_cast<std::size_t>(y % ringRows);
        Pixel* row = &ring[slot * rowPixels];
        if (ringHolds[slot] == y)
            return row;
        ringHolds[slot] = y;
        const auto* in = static_cast<const std::uint8_t*>(source) + static_cast<std::size_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            // ARGB8888 in memory: blue, green, red, alpha.
            const float a = static_cast<float>(in[4 * x + 3]);
            premultiplied[static_cast<std::size_t>(x)] = toPixel(in + 4 * x) * Pixel{a, a, a, 255.0f};
        }
        switch (across.stride) {
            case 2:
                filterAcross<2>(premultiplied.data(), across, spread.data(), toWidth, row);
                break;
            case 3:
                filterAcross<3>(premultiplied.data(), across, spread.data(), toWidth, row);
                break;
            default:
                filterAcross<0>(premultiplied.data(), across, spread.data(), toWidth, row);
        }
        return row;
    };

    std::vector<const Pixel*> rows(static_cast<std::size_t>(down.stride));
    for (int y = 0; y < toHeight; ++y) {
        const float* w = &down.weights[static_cast<std::size_t>(y) * down.stride];
        const int first = down.first[static_cast<std::size_t>(y)];
        for (int t = 0; t < down.stride; ++t)
            rows[static_cast<std::size_t>(t)] = filteredRow(first + t);
        auto* dst = static_cast<std::uint8_t*>(out.pixels) + static_cast<std::size_t>(y) * outPitch;
        switch (down.stride) {
            case 2:
                filterDown<2>(w, rows.data(), down.stride, toWidth, dst);
                break;
            case 3:
                filterDown<3>(w, rows.data(), down.stride, toWidth, dst);
                break;
            default:
                filterDown<0>(w, rows.data(), down.stride, toWidth, dst);
        }
    }
    return out;
}

}  // namespace qe
