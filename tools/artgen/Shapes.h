// The shapes every picture is made of: rounded bodies with a darker lower edge.
#pragma once

#include <cairo.h>

#include "Color.h"

namespace artgen {

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
};

void setColor(cairo_t* cr, Rgb c, double alpha = 1);
void roundedRect(cairo_t* cr, Box b, double radius);

struct BodyStyle {
    Rgb face;
    double radius = 16;
    double depth = 6;      // height of the darker lower edge in pixels
    bool pressed = false;  // a shade darker and one pixel lower
};

// Draws a raised body filling `outer` (lower edge included) and returns the face, where
// glyphs and text go. A pressed body's face is one pixel lower and darker.
Box drawBody(cairo_t* cr, Box outer, const BodyStyle& style);
// A recessed slot: darker rim at the top, as if pressed into the background.
void drawSlot(cairo_t* cr, Box b, double radius, Rgb fill);

}  // namespace artgen
