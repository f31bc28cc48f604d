#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace artgen {

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundedRect(cairo_t* cr, Box b, double radius) {
    const double r = std::min({radius, b.w / 2, b.h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.x + b.w - r, b.y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, b.x + b.w - r, b.y + b.h - r, r, 0, M_PI / 2);
    cairo_arc(cr, b.x + r, b.y + b.h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, b.x + r, b.y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

Box drawBody(cairo_t* cr, Box outer, const BodyStyle& style) {
    const double press = style.pressed ? 1 : 0;
    const Rgb face = style.pressed ? shade(style.face, 0.88) : style.face;
    const Rgb edge = shade(face, 0.72);
    // The lower edge is the whole body in the edge colour; the face covers all of it but
    // the bottom `depth` pixels. Pressed, the face sinks one pixel into the edge.
    Box base{outer.x, outer.y + press, outer.w, outer.h - press};
    setColor(cr, edge);
    roundedRect(cr, base, style.radius);
    cairo_fill(cr);
    Box faceBox{outer.x, outer.y + press, outer.w, outer.h - style.depth};
    setColor(cr, face);
    roundedRect(cr, faceBox, style.radius);
    cairo_fill(cr);
    // A faint light rim along the top edge of the face gives the flat body a soft bevel.
    cairo_save(cr);
    roundedRect(cr, faceBox, style.radius);
    cairo_clip(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, faceBox.y, 0, faceBox.y + faceBox.h);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    return faceBox;
}

void drawSlot(cairo_t* cr, Box b, double radius, Rgb fill) {
    setColor(cr, shade(fill, 0.86));
    roundedRect(cr, b, radius);
    cairo_fill(cr);
    setColor(cr, fill);
    roundedRect(cr, Box{b.x, b.y + 4, b.w, b.h - 4}, radius);
    cairo_fill(cr);
}

}  // namespace artgen
