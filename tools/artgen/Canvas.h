// One picture being drawn: a premultiplied ARGB cairo surface of a fixed pixel size.
#pragma once

#include <cairo.h>

#include <string>

namespace artgen {

class Canvas {
public:
    // A transparent picture of w x h pixels.
    Canvas(int w, int h);
    // A scalable picture of w x h points drawn into the SVG file at `svgPath`, which is
    // written when the canvas is destroyed (finishSvg() says whether it was).
    Canvas(const std::string& svgPath, int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return w_; }
    int height() const { return h_; }

    // Writes the picture as an 8-bit RGBA PNG, creating parent folders; false with a message
    // on stderr. No time stamp is written, so equal drawings give byte-identical files.
    bool savePng(const std::string& path) const;
    // Ends an SVG canvas's file; false with a message on stderr.
    bool finishSvg();

private:
    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace artgen
