// Icon glyphs: simple bold shapes filled or stroked with the current cairo source, each
// centred on (cx, cy) and sized to a square of side s.
#pragma once

#include <cairo.h>

namespace artgen {

void glyphHome(cairo_t* cr, double cx, double cy, double s);
void glyphReplay(cairo_t* cr, double cx, double cy, double s);
void glyphTrophy(cairo_t* cr, double cx, double cy, double s);
void glyphShare(cairo_t* cr, double cx, double cy, double s);
void glyphNote(cairo_t* cr, double cx, double cy, double s);
void glyphSpeaker(cairo_t* cr, double cx, double cy, double s, bool waves);
void glyphStar(cairo_t* cr, double cx, double cy, double s);
void glyphCheck(cairo_t* cr, double cx, double cy, double s);
void glyphDelete(cairo_t* cr, double cx, double cy, double s);
void glyphBack(cairo_t* cr, double cx, double cy, double s);
void glyphClock(cairo_t* cr, double cx, double cy, double s);
// An open book: two pages with lines of text.
void glyphBook(cairo_t* cr, double cx, double cy, double s);
// A chart: two axes and a rising line of points.
void glyphChart(cairo_t* cr, double cx, double cy, double s);
// Two arrows round a circle: words coming back.
void glyphCycle(cairo_t* cr, double cx, double cy, double s);
// A diagonal bar from top left to bottom right (the "off" mark over a glyph).
void glyphSlash(cairo_t* cr, double cx, double cy, double s, double width);

}  // namespace artgen
