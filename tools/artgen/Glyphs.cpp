/*
 * Builds icon shapes as cairo paths whose coordinates are fractions of s, offset from (cx, cy)
 * with y growing downwards, so one set of numbers serves any size. Solid shapes end in softFill,
 * line shapes set a width with roundPen and stroke, and shapes with a hole go through withCut. The
 * caller chooses the source beforehand, and it is still in place afterwards. The pen settings are
 * not put back, except where withCut's group restores them. Several glyphs begin with a plain
 * move_to, so a path left pending by the caller would be painted along with them.
 */
#include "Glyphs.h"

#include <cmath>
#include <initializer_list>

namespace artgen {

namespace {

// Width, cap and join stay in the cairo context until changed, and softFill calls this too. A
// glyph that strokes after a softFill must therefore set its own width again.
void roundPen(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

// Fills the path and strokes it with a thin round pen, which rounds every corner.
void softFill(cairo_t* cr, double s) {
    roundPen(cr, 0.06 * s);
    // The path has to survive the fill because the stroke follows the same outline. Half the pen
    // lies outside it, so the shape grows by 0.03 s on each side: 3 units when s is 100.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

// Draws `shape` and then erases `cut` from it, so a cut shows what lies under the glyph.
template <typename Shape, typename Cut>
void withCut(cairo_t* cr, Shape shape, Cut cut) {
    // The extra reference keeps the caller's source alive while other sources replace it; the
    // destroy at the end releases just this reference.
    cairo_pattern_t* source = cairo_pattern_reference(cairo_get_source(cr));
    // The group is a separate transparent layer. Without it the erasing below would also remove
    // what was already on the canvas.
    cairo_push_group(cr);
    cairo_set_source(cr, source);
    shape();
    // DEST_OUT removes what is in the layer according to the alpha of what is drawn, so the opaque
    // black serves as an eraser and its colour never shows.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cut();
    // Popping restores the state saved by the push, including the normal operator and the pen, and
    // makes the layer the source. Hence the paint, and then the return to the caller's source.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_set_source(cr, source);
    cairo_pattern_destroy(source);
}

}  // namespace

void glyphHome(cairo_t* cr, double cx, double cy, double s) {
    withCut(
        cr,
        [&] {
            cairo_move_to(cr, cx, cy - 0.44 * s);
            cairo_line_to(cr, cx + 0.48 * s, cy - 0.02 * s);
            cairo_line_to(cr, cx + 0.34 * s, cy - 0.02 * s);
            cairo_line_to(cr, cx + 0.34 * s, cy + 0.40 * s);
            cairo_line_to(cr, cx - 0.34 * s, cy + 0.40 * s);
            cairo_line_to(cr, cx - 0.34 * s, cy - 0.02 * s);
            cairo_line_to(cr, cx - 0.48 * s, cy - 0.02 * s);
            cairo_close_path(cr);
            softFill(cr, s);
        },
        [&] {
            // The doorway runs to 0.44 s below the centre, past the wall's softened bottom at 0.40
            // s + 0.03 s, so no sliver is left under the door.
            cairo_rectangle(cr, cx - 0.09 * s, cy + 0.12 * s, 0.18 * s, 0.32 * s);
            cairo_fill(cr);
        });
}

void glyphReplay(cairo_t* cr, double cx, double cy, double s) {
    const double r = 0.31 * s;
    // The angles grow clockwise on screen, from about -58 to 227 degrees. That leaves a gap of 1.3
    // radians, about 74 degrees, at the top for the arrow head.
    const double a0 = -M_PI / 2 + 0.55, a1 = -M_PI / 2 + 2 * M_PI - 0.75;
    roundPen(cr, 0.13 * s);
    // Without an empty path cairo_arc would first draw a line from the current point to the start
    // of the arc.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + 0.03 * s, r, a0, a1);
    cairo_stroke(cr);
    // Arrow head at the end of the arc, pointing along its direction of travel.
    const double ex = cx + r * std::cos(a1), ey = cy + 0.03 * s + r * std::sin(a1);
    // (tx, ty) is the unit tangent in the direction of travel and (nx, ny) the outward radius. The
    // tip lies 0.2 s ahead of the arc's end, and the base corners 0.17 s to either side and 0.04 s
    // behind it, which covers the joint.
    const double tx = -std::sin(a1), ty = std::cos(a1);
    const double nx = std::cos(a1), ny = std::sin(a1);
    cairo_move_to(cr, ex + tx * 0.2 * s, ey + ty * 0.2 * s);
    cairo_line_to(cr, ex + nx * 0.17 * s - tx * 0.04 * s, ey + ny * 0.17 * s - ty * 0.04 * s);
    cairo_line_to(cr, ex - nx * 0.17 * s - tx * 0.04 * s, ey - ny * 0.17 * s - ty * 0.04 * s);
    cairo_close_path(cr);
    softFill(cr, s);
}

void glyphTrophy(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - 0.30 * s, cy - 0.40 * s);
    cairo_line_to(cr, cx + 0.30 * s, cy - 0.40 * s);
    cairo_curve_to(cr, cx + 0.30 * s, cy - 0.02 * s, cx + 0.17 * s, cy + 0.10 * s, cx, cy + 0.10 * s);
    cairo_curve_to(cr, cx - 0.17 * s, cy + 0.10 * s, cx - 0.30 * s, cy - 0.02 * s, cx - 0.30 * s,
                   cy - 0.40 * s);
    cairo_close_path(cr);
    softFill(cr, s);
    roundPen(cr, 0.075 * s);
    cairo_new_path(cr);
    // Going anticlockwise from the top, this handle bulges left through pi + 0.3 radians. The
    // right one sweeps the same angle clockwise, so the two are mirror images; change their end
    // angles together.
    cairo_arc_negative(cr, cx - 0.30 * s, cy - 0.21 * s, 0.12 * s, -M_PI / 2, M_PI / 2 - 0.3);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx + 0.30 * s, cy - 0.21 * s, 0.12 * s, -M_PI / 2, M_PI / 2 + 0.3);
    cairo_stroke(cr);
    // The stem starts at 0.06 s, above the cup's lowest point at 0.10 s, so the two overlap
    // without a seam.
    cairo_rectangle(cr, cx - 0.055 * s, cy + 0.06 * s, 0.11 * s, 0.2 * s);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 0.2 * s, cy + 0.26 * s, 0.4 * s, 0.1 * s);
    softFill(cr, s);
    cairo_rectangle(cr, cx - 0.26 * s, cy + 0.36 * s, 0.52 * s, 0.06 * s);
    softFill(cr, s);
}

void glyphShare(cairo_t* cr, double cx, double cy, double s) {
    const double px[3] = {cx + 0.25 * s, cx - 0.25 * s, cx + 0.25 * s};
    const double py[3] = {cy - 0.28 * s, cy, cy + 0.28 * s};
    roundPen(cr, 0.08 * s);
    cairo_move_to(cr, px[0], py[0]);
    cairo_line_to(cr, px[1], py[1]);
    cairo_line_to(cr, px[2], py[2]);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, px[i], py[i], 0.13 * s, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void glyphNote(cairo_t* cr, double cx, double cy, double s) {
    const double hx[2] = {cx - 0.2 * s, cx + 0.24 * s};
    const double hy[2] = {cy + 0.27 * s, cy + 0.19 * s};
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        // The transform turns a unit circle into a tilted ellipse. Cairo keeps path points already
        // transformed and outside the saved state, so the ellipse survives the restore that
        // precedes the fill.
        cairo_translate(cr, hx[i], hy[i]);
        cairo_rotate(cr, -0.35);
        cairo_scale(cr, 0.14 * s, 0.105 * s);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    // The beam rises by 0.08 s, the same as the step between the two heads, so both stems are 0.53
    // s long. Their tops end inside the beam, which hides the round caps.
    const double sx0 = hx[0] + 0.11 * s, sx1 = hx[1] + 0.11 * s;
    roundPen(cr, 0.075 * s);
    cairo_move_to(cr, sx0, hy[0] - 0.04 * s);
    cairo_line_to(cr, sx0, cy - 0.3 * s);
    cairo_move_to(cr, sx1, hy[1] - 0.04 * s);
    cairo_line_to(cr, sx1, cy - 0.38 * s);
    cairo_stroke(cr);
    cairo_move_to(cr, sx0 - 0.035 * s, cy - 0.28 * s);
    cairo_line_to(cr, sx1 + 0.035 * s, cy - 0.36 * s);
    cairo_line_to(cr, sx1 + 0.035 * s, cy - 0.48 * s);
    cairo_line_to(cr, sx0 - 0.035 * s, cy - 0.40 * s);
    cairo_close_path(cr);
    softFill(cr, s);
}

void glyphSpeaker(cairo_t* cr, double cx, double cy, double s, bool waves) {
    // Moving the body left by 0.12 s makes room for the waves, which are centred on the wide end
    // of the cone at x + 0.06 s.
    const double x = cx - (waves ? 0.12 : 0.0) * s;
    cairo_move_to(cr, x - 0.34 * s, cy - 0.13 * s);
    cairo_line_to(cr, x - 0.16 * s, cy - 0.13 * s);
    cairo_line_to(cr, x + 0.06 * s, cy - 0.34 * s);
    cairo_line_to(cr, x + 0.06 * s, cy + 0.34 * s);
    cairo_line_to(cr, x - 0.16 * s, cy + 0.13 * s);
    cairo_line_to(cr, x - 0.34 * s, cy + 0.13 * s);
    cairo_close_path(cr);
    softFill(cr, s);
    if (!waves)
        return;
    roundPen(cr, 0.075 * s);
    for (double r : {0.2 * s, 0.34 * s}) {
        cairo_new_path(cr);
        cairo_arc(cr, x + 0.06 * s, cy, r, -0.75, 0.75);
        cairo_stroke(cr);
    }
}

void glyphStar(cairo_t* cr, double cx, double cy, double s) {
    // Ten corners 36 degrees apart alternate between the outer and inner radius, starting at the
    // top. The 0.04 s shift down evens out the height: the top point is 0.43 s above the centre
    // and the lowest points about 0.42 s below.
    const double ro = 0.47 * s, ri = 0.2 * s;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = (i % 2 == 0) ? ro : ri;
        const double x = cx + r * std::cos(a), y = cy + 0.04 * s + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    softFill(cr, s);
}

void glyphCheck(cairo_t* cr, double cx, double cy, double s) {
    roundPen(cr, 0.15 * s);
    cairo_move_to(cr, cx - 0.32 * s, cy + 0.02 * s);
    cairo_line_to(cr, cx - 0.1 * s, cy + 0.25 * s);
    cairo_line_to(cr, cx + 0.34 * s, cy - 0.26 * s);
    cairo_stroke(cr);
}

void glyphDelete(cairo_t* cr, double cx, double cy, double s) {
    withCut(
        cr,
        [&] {
            cairo_move_to(cr, cx - 0.46 * s, cy);
            cairo_line_to(cr, cx - 0.2 * s, cy - 0.3 * s);
            cairo_line_to(cr, cx + 0.42 * s, cy - 0.3 * s);
            cairo_line_to(cr, cx + 0.42 * s, cy + 0.3 * s);
            cairo_line_to(cr, cx - 0.2 * s, cy + 0.3 * s);
            cairo_close_path(cr);
            softFill(cr, s);
        },
        [&] {
            roundPen(cr, 0.085 * s);
            // The cross sits right of the centre because the left end narrows to a point; the
            // straight part of the body runs from -0.2 s to 0.42 s, with its middle at 0.11 s.
            const double x = cx + 0.09 * s, d = 0.13 * s;
            cairo_move_to(cr, x - d, cy - d);
            cairo_line_to(cr, x + d, cy + d);
            cairo_move_to(cr, x + d, cy - d);
            cairo_line_to(cr, x - d, cy + d);
            cairo_stroke(cr);
        });
}

void glyphBack(cairo_t* cr, double cx, double cy, double s) {
    roundPen(cr, 0.14 * s);
    cairo_move_to(cr, cx - 0.02 * s, cy - 0.3 * s);
    cairo_line_to(cr, cx - 0.32 * s, cy);
    cairo_line_to(cr, cx - 0.02 * s, cy + 0.3 * s);
    // The shaft begins 0.04 s inside the arrow's tip so that its round cap does not stick out, and
    // sharing one stroke with the head paints the overlap once.
    cairo_move_to(cr, cx - 0.28 * s, cy);
    cairo_line_to(cr, cx + 0.32 * s, cy);
    cairo_stroke(cr);
}

void glyphClock(cairo_t* cr, double cx, double cy, double s) {
    roundPen(cr, 0.09 * s);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 0.38 * s, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - 0.22 * s);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + 0.16 * s, cy + 0.08 * s);
    cairo_stroke(cr);
}

void glyphBook(cairo_t* cr, double cx, double cy, double s) {
    roundPen(cr, 0.07 * s);
    cairo_new_path(cr);
    // Each page: a slanted top edge meeting at the spine, lower at the spine than outside.
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, cx, cy - 0.26 * s);
        cairo_line_to(cr, cx + side * 0.42 * s, cy - 0.34 * s);
        cairo_line_to(cr, cx + side * 0.42 * s, cy + 0.26 * s);
        cairo_line_to(cr, cx, cy + 0.34 * s);
        cairo_close_path(cr);
    }
    // Both pages are stroked as one path, so the spine they share is painted once.
    cairo_stroke(cr);
    roundPen(cr, 0.05 * s);
    for (double side : {-1.0, 1.0})
        for (int line = 0; line < 3; ++line) {
            const double y = cy - 0.12 * s + line * 0.14 * s;
            cairo_move_to(cr, cx + side * 0.1 * s, y);
            cairo_line_to(cr, cx + side * 0.32 * s, y - 0.02 * s);
        }
    cairo_stroke(cr);
}

void glyphChart(cairo_t* cr, double cx, double cy, double s) {
    roundPen(cr, 0.08 * s);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 0.4 * s, cy - 0.4 * s);
    cairo_line_to(cr, cx - 0.4 * s, cy + 0.4 * s);
    cairo_line_to(cr, cx + 0.42 * s, cy + 0.4 * s);
    cairo_stroke(cr);
    // Offsets from the centre in units of s; a negative y is higher on screen. The line and the
    // dots both read this table, so they stay together.
    const double points[][2] = {{-0.24, 0.2}, {-0.04, -0.02}, {0.12, 0.08}, {0.34, -0.3}};
    roundPen(cr, 0.06 * s);
    for (int i = 0; i < 4; ++i) {
        const double x = cx + points[i][0] * s;
        const double y = cy + points[i][1] * s;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
    for (const auto& p : points) {
        // No new path is needed here: the stroke above and each fill clear the path, so the arcs
        // are not joined by lines.
        cairo_arc(cr, cx + p[0] * s, cy + p[1] * s, 0.07 * s, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void glyphCycle(cairo_t* cr, double cx, double cy, double s) {
    roundPen(cr, 0.09 * s);
    const double r = 0.32 * s;
    // The arcs start half a turn apart, at 27 and 207 degrees, and sweep 135 degrees each. The 45
    // degrees left after each arc hold its head, whose tip reaches about 27 degrees further.
    for (double start : {M_PI * 0.15, M_PI * 1.15}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, start, start + M_PI * 0.75);
        cairo_stroke(cr);
        // The arrow head at the arc's end, pointing along it.
        const double end = start + M_PI * 0.75;
        const double ex = cx + r * std::cos(end);
        const double ey = cy + r * std::sin(end);
        const double tx = -std::sin(end);
        const double ty = std::cos(end);
        const double h = 0.16 * s;
        cairo_move_to(cr, ex + tx * h, ey + ty * h);
        cairo_line_to(cr, ex - std::cos(end) * h * 0.9, ey - std::sin(end) * h * 0.9);
        cairo_line_to(cr, ex + std::cos(end) * h * 0.9, ey + std::sin(end) * h * 0.9);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// The width is in drawing units, not a fraction of s, so a caller that scales the glyph must scale
// the width as well.
void glyphSlash(cairo_t* cr, double cx, double cy, double s, double width) {
    roundPen(cr, width);
    cairo_move_to(cr, cx - 0.4 * s, cy - 0.4 * s);
    cairo_line_to(cr, cx + 0.4 * s, cy + 0.4 * s);
    cairo_stroke(cr);
}

}  // namespace artgen
