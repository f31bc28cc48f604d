// Resamples a picture to the size it is drawn at, once, so drawing it is a plain copy.
//
// Shrinking averages the area of the picture each new pixel covers (a box filter); growing
// interpolates linearly between the nearest pixels. Both work on premultiplied colour, so a
// transparent pixel lends no colour to its neighbours (no dark fringe around soft edges).
// Pure computation: safe on any thread.
#pragma once

#include "render/PngFile.h"

namespace qe {

// The side, in pixels, of a picture side of `pixels` drawn at `scale` output pixels each;
// at least 1.
int scaledSide(int pixels, float scale);

// `width` x `height` pixels at `source` (ARGB8888, straight alpha, rows `pitch` bytes apart)
// resampled to `toWidth` x `toHeight`, in the same format with rows `toWidth * 4` apart.
// Null pixels, with `error` set, when there is no memory for them.
PngPixels scalePicture(const void* source, int width, int height, int pitch, int toWidth, int toHeight);

}  // namespace qe
