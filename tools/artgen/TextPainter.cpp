/*
 * Draws a line of text as a filled outline placed by its ink box rather than by baseline or
 * advance width. The constructor builds one pango font map over the given files; measure and draw
 * each make a fresh layout from it through makeLayout, so equal styles give equal shapes.
 * drawCentred and drawLeft let fit shrink their own copy of the style, measure the result, then
 * pass draw the top left corner of the ink. Pango counts PANGO_SCALE units to a pixel, hence the
 * divisions and multiplications by it.
 */
#include "TextPainter.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cstdio>
#include <cstdlib>

namespace artgen {

namespace {

// Pango tries the comma-separated families in order, so a character the first font lacks comes
// from the CJK one. These are family names stored inside the fonts, not file names.
const char* familyOf(Face f) {
    switch (f) {
        case Face::Heading:
            return "Quorble Letters, WenQuanYi Micro Hei";
        case Face::Rounded:
            return "Comfortaa, WenQuanYi Micro Hei";
        case Face::Numbers:
            return "Bebas Neue, WenQuanYi Micro Hei";
        case Face::Cjk:
            return "WenQuanYi Micro Hei";
    }
    return "WenQuanYi Micro Hei";
}

// Owns one reference to each object. It must be empty when handed to makeLayout, which overwrites
// both pointers without releasing them.
struct Layout {
    PangoContext* context = nullptr;
    PangoLayout* layout = nullptr;
    ~Layout() {
        if (layout)
            g_object_unref(layout);
        if (context)
            g_object_unref(context);
    }
};

void makeLayout(PangoFontMap* map, const std::string& text, const TextStyle& style, Layout& out) {
    out.context = pango_font_map_create_context(map);
    cairo_font_options_t* options = cairo_font_options_create();
    // No hinting and no metric rounding: outlines scale smoothly and the result is the
    // same whatever the machine's font settings.
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(out.context, options);
    // The context keeps its own copy of the options.
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(out.context, FALSE);

    out.layout = pango_layout_new(out.context);
    PangoFontDescription* desc = pango_font_description_from_string(familyOf(style.face));
    // An absolute size bypasses the screen resolution, so px means pixels: 32 becomes 32 * 1024 =
    // 32768 units.
    pango_font_description_set_absolute_size(desc, style.px * PANGO_SCALE);
    pango_font_description_set_weight(desc,
                                      style.face == Face::Cjk ? PANGO_WEIGHT_NORMAL : PANGO_WEIGHT_BOLD);
    pango_layout_set_font_description(out.layout, desc);
    pango_font_description_free(desc);
    if (style.letterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        // The list takes ownership of the attribute, which covers the whole text as no range is
        // set; the layout then holds its own reference to the list.
        pango_attr_list_insert(
            attrs, pango_attr_letter_spacing_new(static_cast<int>(style.letterSpacing * PANGO_SCALE)));
        pango_layout_set_attributes(out.layout, attrs);
        pango_attr_list_unref(attrs);
    }
    pango_layout_set_text(out.layout, text.c_str(), -1);
}

}  // namespace

TextPainter::TextPainter(const std::string& heading, const std::string& rounded, const std::string& numbers,
                         const std::string& cjk) {
    // A configuration made this way starts with no fonts at all, unlike the default one.
    FcConfig* config = FcConfigCreate();
    for (const std::string* f : {&heading, &rounded, &numbers, &cjk}) {
        if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(f->c_str()))) {
            std::fprintf(stderr, "artgen: cannot load font %s\n", f->c_str());
            std::exit(1);
        }
    }
    // The FreeType backend is named because the next call needs a fontconfig-based map.
    fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), config);
    // The map holds its own reference to the configuration.
    FcConfigDestroy(config);
}

TextPainter::~TextPainter() {
    if (fontMap_)
        g_object_unref(fontMap_);
}

void TextPainter::measure(const std::string& text, const TextStyle& style, double& w, double& h) const {
    Layout l;
    makeLayout(fontMap_, text, style, l);
    PangoRectangle ink;
    pango_layout_get_extents(l.layout, &ink, nullptr);
    // A stroke of width embolden reaches half of it past the outline on each side, so 100 pixels
    // of ink with embolden 4 measure 104.
    w = static_cast<double>(ink.width) / PANGO_SCALE + style.embolden;
    h = static_cast<double>(ink.height) / PANGO_SCALE + style.embolden;
}

// Lowers style.px in steps of 4% until the ink fits, and never raises it. Ink 100 wide at 32 px,
// with no embolden or spacing, needs three steps for a maxWidth of 90: 96, 92.2, 88.5. The 60
// steps bound the loop at about 9% of the first size. embolden and letterSpacing keep their pixel
// values.
double TextPainter::fit(const std::string& text, TextStyle& style, double maxWidth) const {
    if (maxWidth <= 0)
        return style.px;
    double w = 0, h = 0;
    for (int i = 0; i < 60; ++i) {
        measure(text, style, w, h);
        if (w <= maxWidth)
            break;
        style.px *= 0.96;
    }
    return style.px;
}

void TextPainter::draw(cairo_t* cr, const std::string& text, const TextStyle& style, double inkX,
                       double inkY) const {
    Layout l;
    makeLayout(fontMap_, text, style, l);
    PangoRectangle ink;
    pango_layout_get_extents(l.layout, &ink, nullptr);
    cairo_save(cr);
    // The layout's origin is not its ink corner, so the ink offset is taken off and half the
    // outline added. With inkX 10, an offset of 2 and embolden 4, the origin is 10, the glyph
    // starts at 12 and its stroke at 10.
    cairo_move_to(cr, inkX - static_cast<double>(ink.x) / PANGO_SCALE + style.embolden / 2,
                  inkY - static_cast<double>(ink.y) / PANGO_SCALE + style.embolden / 2);
    pango_cairo_layout_path(cr, l.layout);
    cairo_set_source_rgba(cr, style.color.r, style.color.g, style.color.b, style.alpha);
    if (style.embolden > 0) {
        cairo_set_line_width(cr, style.embolden);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The path has to survive the fill, as the stroke runs along the same outline.
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

double TextPainter::drawCentred(cairo_t* cr, const std::string& text, TextStyle style, double cx, double cy,
                                double maxWidth) const {
    fit(text, style, maxWidth);
    double w = 0, h = 0;
    // Measured again because fit passes back only the size, and measures nothing when maxWidth is
    // 0.
    measure(text, style, w, h);
    draw(cr, text, style, cx - w / 2, cy - h / 2);
    return style.px;
}

double TextPainter::drawLeft(cairo_t* cr, const std::string& text, TextStyle style, double x, double cy,
                             double maxWidth) const {
    fit(text, style, maxWidth);
    double w = 0, h = 0;
    measure(text, style, w, h);
    draw(cr, text, style, x, cy - h / 2);
    return style.px;
}

}  // namespace artgen
