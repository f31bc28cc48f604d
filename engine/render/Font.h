// One TrueType face at one pixel size (SDL_ttf). Made and owned by FontCache, shared with the
// text layouts set in it (so a face the cache lets go stays open while a layout needs it).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace qe {

class MappedFile;

class Font : public std::enable_shared_from_this<Font> {
public:
    // Opens `fullPath` at `pixelSize`; ok() is false when the file cannot be opened.
    Font(const std::string& fullPath, int pixelSize);
    // Opens the face held in `bytes` (the file `fullPath`, mapped once and shared by every
    // size of the face): glyphs then load from memory, not through a seek and a read of the
    // file each, which a CJK face that misses the glyph cache all the time would pay.
    Font(const std::string& fullPath, int pixelSize, std::shared_ptr<const MappedFile> bytes);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool ok() const { return font_ != nullptr; }
    // Sets the face at another pixel size, as opening it at that size would; false (the
    // size unchanged) when the face refuses it.
    bool setPixelSize(int pixelSize);
    const std::string& path() const { return path_; }
    int pixelSize() const { return pixelSize_; }
    // Distance between baselines of consecutive lines, in pixels.
    int lineHeight() const { return lineHeight_; }
    // Pixels above the baseline (positive) and below it (negative).
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    // Height of one rendered line of this font (ascent to descent).
    int height() const { return height_; }
    // Whether the face has a glyph for `cp`.
    bool hasGlyph(char32_t cp) const;
    // Width in pixels of `utf8` set in this face alone.
    int measure(std::string_view utf8) const;
    struct Fit {
        std::size_t count = 0;  // characters from the start that fit
        int width = 0;          // their width in pixels
    };
    // How much of `utf8` fits in `maxWidth` pixels, in one pass over the text. The face
    // measures each start as part of the whole text, so kerning with the next character
    // can make a start's width differ by a pixel or two from measure() of that start alone.
    Fit fit(std::string_view utf8, int maxWidth) const;
    // `utf8` set in this face alone, white on transparent; the caller owns the surface. Null
    // when the face renders nothing. The face keeps the glyphs it rendered (SDL_ttf's cache,
    // up to 256 of them) for the next text, until dropGlyphs().
    SDL_Surface* render(const std::string& utf8) const;
    // Lets the rendered glyphs go, keeping the face open at its size; text set in it later
    // renders them again, to the same pixels. Returns whether it held any.
    bool dropGlyphs();
    // Whether the face has rendered text since it last let its glyphs go.
    bool keepsGlyphs() const { return rendered_; }

private:
    void readMetrics();

    TTF_Font* font_ = nullptr;
    std::shared_ptr<const MappedFile> bytes_;  // must outlive font_
    std::string path_;
    int pixelSize_ = 0;
    int lineHeight_ = 0, ascent_ = 0, descent_ = 0, height_ = 0;
    mutable bool rendered_ = false;
};

}  // namespace qe
