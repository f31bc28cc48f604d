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

// Encodes `surface` (any pixel format SDL converts) as an 8-bit RGBA PNG into `file`,
// which stays open. False, with a log line naming `name`, when nothing whole was written.
bool writePngFile(SDL_Surface* surface, std::FILE* file, const std::string& name);

}  // namespace qe
