#include "render/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <utility>

#include "base/Log.h"
#include "platform/MappedFile.h"

namespace qe {

Font::Font(const std::string& fullPath, int pixelSize) : Font(fullPath, pixelSize, nullptr) {}

Font::Font(const std::string& fullPath, int pixelSize, std::shared_ptr<const MappedFile> bytes)
    : bytes_(std::move(bytes)), path_(fullPath), pixelSize_(pixelSize) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("font: cannot start the font library: %s", TTF_GetError());
        return;
    }
    if (bytes_ && bytes_->size() > 0) {
        SDL_RWops* memory = SDL_RWFromConstMem(bytes_->data(), static_cast<int>(bytes_->size()));
        font_ = memory ? TTF_OpenFontRW(memory, 1, pixelSize) : nullptr;
    } else {
        font_ = TTF_OpenFont(fullPath.c_str(), pixelSize);
    }
    if (font_)
        readMetrics();
}

void Font::readMetrics() {
    lineHeight_ = TTF_FontLineSkip(font_);
    ascent_ = TTF_FontAscent(font_);
    descent_ = TTF_FontDescent(font_);
    height_ = TTF_FontHeight(font_);
}

bool Font::setPixelSize(int pixelSize) {
    if (!font_ || pixelSize <= 0)
        return false;
    if (pixelSize == pixelSize_)
        return true;
    // The face drops its cached glyphs and sets its metrics and shaping at the new size.
    if (TTF_SetFontSize(font_, pixelSize) != 0)
        return false;
    pixelSize_ = pixelSize;
    rendered_ = false;
    readMetrics();
    return true;
}

SDL_Surface* Font::render(const std::string& utf8) const {
    if (!font_ || utf8.empty())
        return nullptr;
    rendered_ = true;
    return TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{255, 255, 255, 255});
}

bool Font::dropGlyphs() {
    // SDL_ttf has no call of its own for this: setting the size, the same one, empties the
    // face's glyph cache.
    if (!font_ || !rendered_ || TTF_SetFontSize(font_, pixelSize_) != 0)
        return false;
    rendered_ = false;
    return true;
}

Font::~Font() {
    // Runs before the members are destroyed, so the mapped bytes still exist while the face
    // closes.
    if (font_)
        TTF_CloseFont(font_);
}

bool Font::hasGlyph(char32_t cp) const {
    return font_ && TTF_GlyphIsProvided32(font_, cp) != 0;
}

int Font::measure(std::string_view utf8) const {
    if (!font_ || utf8.empty())
        return 0;
    // A string_view need not end in a zero byte, which the C call requires.
    const std::string text(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

Font::Fit Font::fit(std::string_view utf8, int maxWidth) const {
    Fit out;
    if (!font_ || utf8.empty() || maxWidth < 0)
        return out;
    const std::string text(utf8);
    int extent = 0, count = 0;
    // The face stops at the first character whose start is at least the given width wide.
    if (TTF_MeasureUTF8(font_, text.c_str(), maxWidth + 1, &extent, &count) != 0)
        return out;
    // Counts characters, not bytes.
    out.count = static_cast<std::size_t>(std::max(0, count));
    out.width = extent;
    return out;
}

}  // namespace qe
