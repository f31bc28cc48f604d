/*
 * Lays the entries out row by row on one canvas, each picture shrunk to fit its cell with its
 * pixel size and label beneath, and saves the result as PNG. A picture that cannot be read costs
 * only its own cell: the label is still drawn and the loop goes on, but the function returns
 * false.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cstdio>

#include "Canvas.h"
#include "Shapes.h"

namespace artgen {

bool writeContactSheet(const std::string& assetRoot, const std::vector<SheetEntry>& entries,
                       const TextPainter& text, const std::string& outPath) {
    // Cells fit the widest pictures (the menu's mode buttons) at half size.
    const int cellW = 340, cellH = 210, thumbW = 320, thumbH = 160, columns = 6, margin = 24;
    // Rounds up, so 13 entries take (13 + 5) / 6 = 3 rows.
    const int rows = static_cast<int>((entries.size() + columns - 1) / columns);
    Canvas sheet(columns * cellW + 2 * margin, rows * cellH + 2 * margin);
    cairo_t* cr = sheet.cr();
    setColor(cr, rgb(232, 228, 216));
    cairo_paint(cr);
    bool ok = true;
    for (size_t i = 0; i < entries.size(); ++i) {
        const int col = static_cast<int>(i % columns), row = static_cast<int>(i / columns);
        const double x = margin + col * cellW, y = margin + row * cellH;
        const SheetEntry& e = entries[i];
        cairo_surface_t* pic = cairo_image_surface_create_from_png((assetRoot + "/" + e.file).c_str());
        // On failure cairo returns a surface in an error state, not null, so the status is what
        // tells, and the surface is destroyed below in both cases.
        if (cairo_surface_status(pic) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "artgen: cannot read %s for the contact sheet\n", e.file.c_str());
            ok = false;
        } else {
            const bool frame = e.w > 0;
            const int w = frame ? e.w : cairo_image_surface_get_width(pic);
            const int h = frame ? e.h : cairo_image_surface_get_height(pic);
            // The 1.0 keeps small pictures from being enlarged. One of 640 x 200 gets min(1, 0.5,
            // 0.8) = 0.5 and shows at 320 x 100.
            const double k = std::min({1.0, double(thumbW) / w, double(thumbH) / h});
            const double px = x + (cellW - w * k) / 2, py = y + 8 + (thumbH - h * k) / 2;
            // A hairline frame shows each picture's extent, transparent margins included.
            setColor(cr, rgb(200, 195, 184));
            cairo_set_line_width(cr, 1);
            // The half pixel puts the line just outside the picture, so it covers none of it.
            cairo_rectangle(cr, px - 0.5, py - 0.5, w * k + 1, h * k + 1);
            cairo_stroke(cr);
            cairo_save(cr);
            cairo_translate(cr, px, py);
            cairo_scale(cr, k, k);
            // A frame shows on the dark tip colour, so a white shine is visible.
            if (frame) {
                setColor(cr, rgb(74, 68, 62));
                cairo_rectangle(cr, 0, 0, w, h);
                cairo_fill(cr);
            }
            cairo_rectangle(cr, 0, 0, w, h);
            cairo_clip(cr);
            // Shifting the texture by the frame's origin brings the frame's corner to (0, 0), and
            // the clip hides its neighbours. For a whole picture with x and y at 0 nothing moves.
            cairo_set_source_surface(cr, pic, -e.x, -e.y);
            cairo_paint(cr);
            cairo_restore(cr);
            char dims[32];
            std::snprintf(dims, sizeof dims, "%d x %d", w, h);
            TextStyle small;
            small.face = Face::Cjk;
            small.px = 12;
            small.color = rgb(120, 114, 104);
            text.drawCentred(cr, dims, small, x + cellW / 2.0, y + thumbH + 40);
        }
        cairo_surface_destroy(pic);
        TextStyle label;
        label.face = Face::Cjk;
        label.px = 14;
        label.color = rgb(70, 64, 58);
        text.drawCentred(cr, e.label, label, x + cellW / 2.0, y + thumbH + 22, cellW - 12);
    }
    // Saving comes first in the condition, so the sheet is written even when a picture was
    // missing.
    return sheet.savePng(outPath) && ok;
}

}  // namespace artgen
