#include "Canvas.h"

#include <cairo-svg.h>

#include <cstdio>
#include <filesystem>

namespace artgen {

Canvas::Canvas(int w, int h)
    : w_(w),
      h_(h),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::Canvas(const std::string& svgPath, int w, int h) : w_(w), h_(h), surface_(nullptr), cr_(nullptr) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(svgPath).parent_path(), ec);
    surface_ = cairo_svg_surface_create(svgPath.c_str(), w, h);
    // Points as the unit, so the picture's size is its design size at any scale.
    cairo_svg_surface_set_document_unit(surface_, CAIRO_SVG_UNIT_PT);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

bool Canvas::finishSvg() {
    cairo_surface_finish(surface_);
    const cairo_status_t st = cairo_surface_status(surface_);
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: cannot write an SVG picture: %s\n", cairo_status_to_string(st));
        return false;
    }
    return true;
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

bool Canvas::savePng(const std::string& path) const {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    cairo_surface_flush(surface_);
    const cairo_status_t st = cairo_surface_write_to_png(surface_, path.c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(st));
        return false;
    }
    return true;
}

}  // namespace artgen
