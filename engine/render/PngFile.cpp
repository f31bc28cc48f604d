/*
 * Reads and writes PNG files through libpng's png_image calls. Each read starts with beginRead(),
 * which checks the declared size before pixel memory is taken, and a full decode goes on to
 * finishRead(). Decoding returns its errors as text in PngPixels, while the functions that deal in
 * surfaces log theirs. Pixel memory passes from PngPixels to an SDL surface in surfaceOfPixels().
 */
#include "render/PngFile.h"

#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <utility>

#include "base/Log.h"

namespace qe {

namespace {

// BGRA32 names the byte order libpng's BGRA writes: on a little-endian machine it is
// ARGB8888 itself, so the decoded surface needs no conversion there.
constexpr Uint32 kSurfaceFormat = SDL_PIXELFORMAT_BGRA32;
constexpr png_uint_32 kPngFormat = PNG_FORMAT_BGRA;

const char* reason(const png_image& image) {
    return image.message[0] ? image.message : "unknown error";
}

// Both limits matter: 16384x16384 passes the side limit but has 268435456 pixels, over the total
// of 67108864, which 8192x8192 meets exactly. The product is taken in 64 bits because 32 could
// wrap.
bool sizeAllowed(png_uint_32 width, png_uint_32 height) {
    const long long pixels = static_cast<long long>(width) * height;
    return width != 0 && height != 0 && width <= kPngMaxSide && height <= kPngMaxSide &&
           pixels <= kPngMaxPixels;
}

// Opens `path` and reads its header into `image`; on failure `image` is freed and the
// returned text says why.
std::string beginRead(png_image& image, const std::string& path) {
    // libpng needs the struct zeroed and its version set before the first call. On success the
    // image stays open, and the caller must free it or pass it to finishRead().
    image = png_image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        std::string why = std::string("cannot read ") + path + ": " + reason(image);
        png_image_free(&image);
        return why;
    }
    if (!sizeAllowed(image.width, image.height)) {
        char why[512];
        std::snprintf(why, sizeof why,
                      "%s declares %ux%u pixels, more than a picture may have (%d a side, %lld in all)",
                      path.c_str(), image.width, image.height, kPngMaxSide, kPngMaxPixels);
        png_image_free(&image);
        return why;
    }
    return {};
}

}  // namespace

// Taking the pointer leaves null in `other`, so its destructor frees nothing and the pixels have
// one owner.
PngPixels::PngPixels(PngPixels&& other) noexcept
    : pixels(std::exchange(other.pixels, nullptr)),
      width(other.width),
      height(other.height),
      error(std::move(other.error)) {}

PngPixels& PngPixels::operator=(PngPixels&& other) noexcept {
    // Without this test a self-move would free the pixels and then keep the pointer to them.
    if (this != &other) {
        SDL_free(pixels);
        pixels = std::exchange(other.pixels, nullptr);
        width = other.width;
        height = other.height;
        error = std::move(other.error);
    }
    return *this;
}

PngPixels::~PngPixels() {
    SDL_free(pixels);
}

// On failure `width` and `height` keep the values the caller gave them.
bool readPngSize(const std::string& path, int& width, int& height) {
    png_image image;
    if (const std::string why = beginRead(image, path); !why.empty()) {
        log("png: %s", why.c_str());
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    png_image_free(&image);
    return true;
}

namespace {

// Decodes the pixels of `image`, whose header beginRead() has read, and frees its state.
PngPixels finishRead(png_image& image, const std::string& path) {
    PngPixels out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // Set between the header read and the decode: libpng converts whatever the file holds, grey or
    // palette included, to this four-byte layout, which the pitch below relies on.
    image.format = kPngFormat;
    // SDL's own surfaces are zero-filled first; the decoder writes every byte anyway.
    const std::size_t pitch = static_cast<std::size_t>(out.width) * 4;
    void* pixels = SDL_malloc(pitch * static_cast<std::size_t>(out.height));
    if (!pixels) {
        out.error = "no memory for the " + std::to_string(out.width) + "x" + std::to_string(out.height) +
                    " pixels of " + path;
        png_image_free(&image);
        return out;
    }
    // finish_read frees the image's state whether it succeeds or not.
    if (!png_image_finish_read(&image, nullptr, pixels, static_cast<png_int_32>(pitch), nullptr)) {
        // The message is an array inside `image` itself, so it can still be read after libpng has
        // freed its own state.
        out.error = path + " is damaged: " + reason(image);
        SDL_free(pixels);
        return out;
    }
    if (image.warning_or_error & PNG_IMAGE_WARNING)
        out.error = path + ": " + reason(image);  // a warning only: the pixels stand
    // Set only once decoding has succeeded, so callers must judge by `pixels`: `error` may be
    // filled by a mere warning.
    out.pixels = pixels;
    return out;
}

}  // namespace

PngPixels decodePngFile(const std::string& path, int width, int height) {
    png_image image;
    PngPixels out;
    out.width = width;
    out.height = height;
    if (out.error = beginRead(image, path); !out.error.empty())
        return out;
    // The file can change between readPngSize() and this decode, which may run later on a worker;
    // a caller that laid out 64x64 must not receive 128x128.
    if (static_cast<int>(image.width) != width || static_cast<int>(image.height) != height) {
        out.error = path + " is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                    " pixels now, not " + std::to_string(width) + "x" + std::to_string(height);
        png_image_free(&image);
        return out;
    }
    return finishRead(image, path);
}

SDL_Surface* surfaceOfPixels(PngPixels& decoded) {
    if (!decoded.pixels)
        return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(decoded.pixels, decoded.width, decoded.height,
                                                              32, decoded.width * 4, kSurfaceFormat);
    if (!surface) {
        // Freed here too, so `decoded` gives up its pixels whether or not a surface results.
        SDL_free(decoded.pixels);
        decoded.pixels = nullptr;
        decoded.error = std::string("no surface for decoded pixels: ") + SDL_GetError();
        return nullptr;
    }
    // The surface owns the pixels from here: without SDL_PREALLOC, freeing it frees them
    // with SDL_free, which allocated them.
    surface->flags &= ~static_cast<Uint32>(SDL_PREALLOC);
    decoded.pixels = nullptr;
    return surface;
}

// Reads the header and decodes in one go, so there is no expected size to compare. A warning is
// logged and the picture still returned.
SDL_Surface* readPngFile(const std::string& path) {
    png_image image;
    if (const std::string why = beginRead(image, path); !why.empty()) {
        log("png: %s", why.c_str());
        return nullptr;
    }
    PngPixels decoded = finishRead(image, path);
    if (!decoded.pixels) {
        log("png: %s", decoded.error.c_str());
        return nullptr;
    }
    if (!decoded.error.empty())
        log("png: %s", decoded.error.c_str());
    SDL_Surface* surface = surfaceOfPixels(decoded);
    if (!surface)
        log("png: %s (%s)", decoded.error.c_str(), path.c_str());
    return surface;
}

bool writePngFile(SDL_Surface* surface, std::FILE* file, const std::string& name) {
    if (!surface || !file) {
        log("png: nothing to write to %s", name.c_str());
        return false;
    }
    SDL_Surface* pixels = surface;
    // On a little-endian machine an ARGB8888 surface, such as the offscreen renderer's, already
    // has this format and is written without a copy.
    if (surface->format->format != kSurfaceFormat) {
        pixels = SDL_ConvertSurfaceFormat(surface, kSurfaceFormat, 0);
        if (!pixels) {
            log("png: cannot convert the pixels for %s: %s", name.c_str(), SDL_GetError());
            return false;
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels->w);
    image.height = static_cast<png_uint_32>(pixels->h);
    image.format = kPngFormat;
    // True also when the surface needs no lock; false only when a needed lock failed, and then
    // nothing is encoded.
    const bool locked = !SDL_MUSTLOCK(pixels) || SDL_LockSurface(pixels) == 0;
    // The 0 asks for no conversion to 8 bits, as the samples are 8-bit already. The surface's own
    // pitch is passed because its rows may be padded.
    const bool written =
        locked && png_image_write_to_stdio(&image, file, 0, pixels->pixels, pixels->pitch, nullptr) != 0;
    if (locked && SDL_MUSTLOCK(pixels))
        SDL_UnlockSurface(pixels);
    // After a failed lock libpng was never called and has no message, so the reason comes from
    // SDL.
    if (!written)
        log("png: cannot write %s: %s", name.c_str(), locked ? reason(image) : SDL_GetError());
    png_image_free(&image);
    // Only a converted copy is freed; the caller's surface stays the caller's.
    if (pixels != surface)
        SDL_FreeSurface(pixels);
    return written;
}

}  // namespace qe
