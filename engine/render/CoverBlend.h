// A translucent colour blended over kept pixels exactly as SDL's software renderer blends a
// fill of that colour over them, but in one pass of table look-ups.
//
// The software renderer blends each byte of a 32-bit pixel on its own (the same colour and
// opacity over a byte of 0 to 255 always gives the same byte), so the tables are learnt from
// the renderer itself: one blended fill over a row of 256 pixels whose bytes count up gives
// every answer. Where every byte comes out as SDL's usual blend arithmetic would give it
// (checked against those answers), the pass computes it four pixels at a time (SSE2) instead.
// Main thread only (it draws through SDL).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "base/Geometry.h"

namespace qe {

class CoverBlend {
public:
    CoverBlend() = default;
    ~CoverBlend();
    CoverBlend(const CoverBlend&) = delete;
    CoverBlend& operator=(const CoverBlend&) = delete;

    // Learns how `color` blends over pixels of `format` (an SDL pixel format of 4 bytes); a
    // repeat of the last colour and format costs nothing. False, with nothing learnt, when
    // the format is not of 4 bytes or SDL cannot draw the row.
    bool learn(Uint32 format, Color4B color);
    // Writes `count` pixels to `to`: those of `from` with the colour learnt blended over.
    // `from` and `to` may be the same.
    void blend(const std::uint32_t* from, std::uint32_t* to, std::size_t count) const;

private:
    SDL_Surface* row_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Uint32 format_ = SDL_PIXELFORMAT_UNKNOWN;
    Color4B color_;
    bool learnt_ = false;
    // byte_[k][v]: byte k (from the lowest) of a pixel whose byte k was v.
    std::uint32_t byte_[4][256] = {};
    // Byte k comes out as v * times_[k] / 255 (rounded down) + plus_[k], for every v; the
    // vector pass is used only while `arithmetic_`.
    std::uint16_t times_[4] = {}, plus_[4] = {};
    bool arithmetic_ = false;
    // The vector pass over `count` pixels; the scalar pass does the rest.
    std::size_t blendVector(const std::uint32_t* from, std::uint32_t* to, std::size_t count) const;
};

}  // namespace qe
