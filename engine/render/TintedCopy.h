// A tinted or faded copy of a picture's texels onto the pixels of a software output, one
// texel a pixel, coming out exactly as SDL's software blit makes it.
//
// SDL blends such a copy (its colour or alpha modulated, blended over the output) in a
// generic loop that tests the blit's flags at every pixel, several times slower than its
// plain blended copy; a blinking or fading text is drawn that way at every frame. This one
// does the same arithmetic per channel (modulate, premultiply, blend, each a product divided
// by 255 and truncated), with the flags settled once and the texels that come out fully
// transparent passed over, as they leave the output as it is.
// Pure computation on the pixels given: safe on any thread, for pixels no other thread writes.
#pragma once

#include <SDL.h>

#include "base/Geometry.h"

namespace qe {

// 32-bit pixels in memory, rows `pitch` bytes apart.
struct PixelBlock {
    void* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

// The output formats tintedCopy() writes.
enum class CopyTarget { Argb8888, Rgb888 };

// Whether tintedCopy() draws a copy into a surface of `format` as SDL would: a format above
// and a tint that modulates (with a white, opaque tint SDL takes another path).
bool copiesTinted(Uint32 format, Color4B tint);

// Blends `from` (texels of `source`, ARGB8888, straight alpha) onto `target` with its top-left
// at `at`, modulated by `tint`, as SDL_BlitSurface does with that colour and alpha
// modulation and blending: `from` is first cut to `source`, then the copy to `clip` (which
// must lie inside `target`).
void tintedCopy(const PixelBlock& source, const SDL_Rect& from, const PixelBlock& target, CopyTarget format,
                SDL_Point at, const SDL_Rect& clip, Color4B tint);

}  // namespace qe
