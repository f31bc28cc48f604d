// PNG pictures read into and written from SDL surfaces, through libpng's simplified API.
//
// The game shows and writes nothing but PNG, so this is the engine's whole picture codec.
#pragma once

#include <cstdio>
#include <string>

struct SDL_Surface;

namespace qe {

// Larger pictures are refused before any pixel memory is taken: a damaged or hostile
// header cannot make the reader allocate gigabytes.
inline constexpr int kPngMaxSide = 16384;
inline constexpr long long kPngMaxPixels = 64ll << 20;

// Decodes the PNG file at `path` into a new ARGB8888 surface (straight alpha) that the
// caller frees. Null, with a log line naming the file, when it is missing, is no PNG, is
// damaged or truncated, or declares a size beyond the limits above.
SDL_Surface* readPngFile(const std::string& path);

// Reads only the header of the PNG file at `path`: its size, within the limits above.
// False, with a log line naming the file, when it is missing, is no PNG or is too large.
bool readPngSize(const std::string& path, int& width, int& height);

// Pixels from decodePngFile, on whatever thread: ARGB8888, straight alpha, rows `width * 4` bytes
// apart, allocated with SDL_malloc and freed with the object unless taken (surfaceOfPixels).
// Null pixels with `error` set when decoding failed; a warning leaves both set.
struct PngPixels {
    PngPixels() = default;
    PngPixels(PngPixels&& other) noexcept;
    PngPixels& operator=(PngPixels&& other) noexcept;
    PngPixels(const PngPixels&) = delete;
    PngPixels& operator=(const PngPixels&) = delete;
    ~PngPixels();

    void* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::string error;
};

// Decodes the file at `path`, which must still be `width` x `height` pixels. Safe on any
// thread: it neither logs nor touches SDL state.
PngPixels decodePngFile(const std::string& path, int width, int height);

// A surface over decoded pixels, which it takes over (freed with the surface); null, and
// the pixels freed, when SDL cannot make one. Main thread (it may set SDL's error).
SDL_Surface* surfaceOfPixels(PngPixels& decoded);

// Encodes `surface` (any pixel format SDL converts) as an 8-bit RGBA PNG into `file`,
// which stays open. False, with a log line naming `name`, when nothing whole was written.
bool writePngFile(SDL_Surface* surface, std::FILE* file, const std::string& name);

}  // namespace qe
