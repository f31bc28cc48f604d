#include "render/PngFile.h"

#include <SDL.h>
#include <png.h>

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

}  // namespace

SDL_Surface* readPngFile(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        log("png: cannot read %s: %s", path.c_str(), reason(image));
        png_image_free(&image);
        return nullptr;
    }
    const long long pixels = static_cast<long long>(image.width) * image.height;
    if (image.width == 0 || image.height == 0 || image.width > kPngMaxSide || image.height > kPngMaxSide ||
        pixels > kPngMaxPixels) {
        log("png: %s declares %ux%u pixels, more than a picture may have (%d a side, %lld in all)",
            path.c_str(), image.width, image.height, kPngMaxSide, kPngMaxPixels);
        png_image_free(&image);
        return nullptr;
    }
    image.format = kPngFormat;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                          static_cast<int>(image.height), 32, kSurfaceFormat);
    if (!surface) {
        log("png: no memory for the %ux%u pixels of %s: %s", image.width, image.height, path.c_str(),
            SDL_GetError());
        png_image_free(&image);
        return nullptr;
    }
    // finish_read frees the image's state whether it succeeds or not.
    if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
        log("png: %s is damaged: %s", path.c_str(), reason(image));
        SDL_FreeSurface(surface);
        return nullptr;
    }
    if (image.warning_or_error & PNG_IMAGE_WARNING)
        log("png: %s: %s", path.c_str(), reason(image));
    return surface;
}

bool writePngFile(SDL_Surface* surface, std::FILE* file, const std::string& name) {
    if (!surface || !file) {
        log("png: nothing to write to %s", name.c_str());
        return false;
    }
    SDL_Surface* pixels = surface;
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
    const bool locked = !SDL_MUSTLOCK(pixels) || SDL_LockSurface(pixels) == 0;
    const bool written =
        locked && png_image_write_to_stdio(&image, file, 0, pixels->pixels, pixels->pitch, nullptr) != 0;
    if (locked && SDL_MUSTLOCK(pixels))
        SDL_UnlockSurface(pixels);
    if (!written)
        log("png: cannot write %s: %s", name.c_str(), locked ? reason(image) : SDL_GetError());
    png_image_free(&image);
    if (pixels != surface)
        SDL_FreeSurface(pixels);
    return written;
}

}  // namespace qe
