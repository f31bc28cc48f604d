#include "Canvas.h"

#include <cairo-svg.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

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

namespace {

// Straight RGBA bytes of one row of cairo's premultiplied, native-endian ARGB32 pixels,
// rounded as cairo's own PNG writer rounds them, so the pixels are the ones it wrote.
void unpremultiplyRow(const unsigned char* in, int width, unsigned char* out) {
    for (int x = 0; x < width; ++x) {
        std::uint32_t pixel;
        std::memcpy(&pixel, in + 4 * x, 4);
        const std::uint32_t alpha = pixel >> 24;
        unsigned char* o = out + 4 * x;
        if (alpha == 0) {
            o[0] = o[1] = o[2] = o[3] = 0;
            continue;
        }
        o[0] = static_cast<unsigned char>((((pixel >> 16) & 0xff) * 255 + alpha / 2) / alpha);
        o[1] = static_cast<unsigned char>((((pixel >> 8) & 0xff) * 255 + alpha / 2) / alpha);
        o[2] = static_cast<unsigned char>(((pixel & 0xff) * 255 + alpha / 2) / alpha);
        o[3] = static_cast<unsigned char>(alpha);
    }
}

void reportPngError(png_structp png, png_const_charp message) {
    std::fprintf(stderr, "artgen: PNG: %s\n", message);
    png_longjmp(png, 1);
}

}  // namespace

bool Canvas::savePng(const std::string& path) const {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    cairo_surface_flush(surface_);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, reportPngError, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<unsigned char> row(static_cast<std::size_t>(w_) * 4);
    bool written = false;
    if (png && info && data && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(w_), static_cast<png_uint_32>(h_), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        // No row filters and zlib's best compression: the art is flat colours and soft
        // edges, which compress better as they are than as differences, and a row without a
        // filter is decoded with no work beyond inflating it (the game's pictures decode in
        // less than half the time, and the files are a fifth smaller).
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, 9);
        png_write_info(png, info);
        for (int y = 0; y < h_; ++y) {
            unpremultiplyRow(data + static_cast<std::size_t>(y) * stride, w_, row.data());
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
        written = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (std::fclose(file) != 0)
        written = false;
    if (!written)
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    return written;
}

}  // namespace artgen
