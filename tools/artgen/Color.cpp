/*
 * Does colour arithmetic on sRGB triples. `readableUnder` ties it together, darkening with `shade`
 * until `contrast`, computed from `luminance`, is high enough.
 */
#include "Color.h"

#include <algorithm>
#include <cmath>

namespace artgen {

Rgb rgb(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}

Rgb shade(Rgb c, double f) {
    auto k = [f](double v) { return std::clamp(v * f, 0.0, 1.0); };
    return {k(c.r), k(c.g), k(c.b)};
}

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Undoes the sRGB transfer curve, since the luminance weights hold for linear light only.
static double linear(double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(Rgb c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(Rgb a, Rgb b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// Gives up after 200 steps, with the channels at about 13% of their start, and returns that shade
// even if the contrast is still too low.
Rgb readableUnder(Rgb face, Rgb text, double minContrast) {
    Rgb c = face;
    // Small steps keep the result the lightest shade that qualifies.
    for (int i = 0; i < 200 && contrast(c, text) < minContrast; ++i)
        c = shade(c, 0.99);
    return c;
}

}  // namespace artgen
