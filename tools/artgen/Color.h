// Colours of the art: sRGB triples in 0..1 with the few operations the drawings need.
#pragma once

namespace artgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// From 8-bit channels.
Rgb rgb(int r, int g, int b);
// Multiplies every channel by f (f < 1 darkens), clamped to 0..1.
Rgb shade(Rgb c, double f);
// Linear blend in sRGB: t = 0 gives a, t = 1 gives b.
Rgb mix(Rgb a, Rgb b, double t);
// Relative luminance (WCAG), 0 for black to 1 for white.
double luminance(Rgb c);
// WCAG contrast ratio of two colours, 1 to 21.
double contrast(Rgb a, Rgb b);
// The colour darkened just enough that `text` on it reaches `minContrast`; unchanged when
// it already does. Hue is kept: a readable tile stays recognisably its theme's colour.
Rgb readableUnder(Rgb face, Rgb text, double minContrast);

}  // namespace artgen
