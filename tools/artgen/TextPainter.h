// Text in pictures, laid out by pango over a private font set: only the font files the
// game ships are visible, so a picture never depends on what else the machine has
// installed, and Chinese falls back to the CJK font automatically.
#pragma once

#include <cairo.h>

#include <string>

#include "Color.h"

typedef struct _PangoFontMap PangoFontMap;

namespace artgen {

// The roles of the shipped fonts.
enum class Face { Heading, Rounded, Numbers, Cjk };

struct TextStyle {
    Face face = Face::Heading;
    double px = 32;            // font size in pixels
    Rgb color;                 // fill colour
    double alpha = 1;          // fill opacity
    double embolden = 0;       // extra outline width in pixels (the CJK font has one weight)
    double letterSpacing = 0;  // extra pixels between letters
};

class TextPainter {
public:
    // Loads the given font files into a private font set. Aborts the tool when one is
    // missing: pictures drawn with a substitute font would be wrong without warning.
    TextPainter(const std::string& heading, const std::string& rounded, const std::string& numbers,
                const std::string& cjk);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Ink width and height of one line of text, in pixels.
    void measure(const std::string& text, const TextStyle& style, double& w, double& h) const;
    // Draws one line with its ink box centred on (cx, cy); when maxWidth > 0 the size is
    // reduced until the ink fits. Returns the size used.
    double drawCentred(cairo_t* cr, const std::string& text, TextStyle style, double cx, double cy,
                       double maxWidth = 0) const;
    // Draws one line with its ink box's left edge at x and vertical centre at cy.
    double drawLeft(cairo_t* cr, const std::string& text, TextStyle style, double x, double cy,
                    double maxWidth = 0) const;

private:
    double fit(const std::string& text, TextStyle& style, double maxWidth) const;
    void draw(cairo_t* cr, const std::string& text, const TextStyle& style, double inkX, double inkY) const;

    PangoFontMap* fontMap_ = nullptr;
};

}  // namespace artgen
