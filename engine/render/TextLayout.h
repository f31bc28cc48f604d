// Lines of text set in a font with a fallback face, wrapped to a width, and rendered into
// pixels. All sizes are pixels of the output, so text is set at the size it is shown.
//
// Each character is set in the primary font when it has the glyph, else in the fallback
// (CJK). Wrapping breaks Latin text after spaces (a word longer than the line breaks
// between characters) and CJK text between any two characters, keeping closing
// punctuation off the start of a line and opening brackets off its end. "\n" always breaks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace qe {

class Font;

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

struct TextRun {
    const Font* font = nullptr;
    std::string text;
    int x = 0;  // from the line's left edge
    int width = 0;
};

struct TextLine {
    std::vector<TextRun> runs;
    int width = 0;
    std::size_t end = 0;       // byte offset in the text just past the line's last character set
    std::string text() const;  // the line's characters, for tests and logs
};

class TextLayout {
public:
    // Sets `text` in `primary` (or the fallback alone when null), wrapping at `wrapWidth`
    // pixels (0: no wrapping). Fonts of the font cache are held open by the layout; other
    // fonts are borrowed and must outlive it.
    static TextLayout make(std::string_view text, const Font* primary, const Font* fallback, int wrapWidth);
    // Sets `text` wrapped where `wrapped` (a layout of the same text, in any fonts) wrapped,
    // so text set at another pixel size keeps the same lines.
    static TextLayout makeWithBreaksOf(std::string_view text, const Font* primary, const Font* fallback,
                                       const TextLayout& wrapped);
    // `text` when it sets in at most `maxLines` lines (at least one) of `wrapWidth` pixels;
    // otherwise its longest start that does with an ellipsis ("…") appended, so the cut
    // falls at the end of the last line that is kept.
    static std::string elided(std::string_view text, const Font* primary, const Font* fallback, int wrapWidth,
                              int maxLines);
    // Whether `face` has a glyph for every character of `text` a layout sets (blanks and line
    // breaks aside): set in it, the text takes nothing from a fallback face.
    static bool covers(const Font& face, std::string_view text);

    const std::vector<TextLine>& lines() const { return lines_; }
    // The widest line, in pixels.
    int width() const { return width_; }
    // All lines, lineHeight() each.
    int height() const { return static_cast<int>(lines_.size()) * lineHeight_; }
    int lineHeight() const { return lineHeight_; }
    // Whether any character was set in the fallback face.
    bool usesFallback() const { return usesFallback_; }
    // Characters (blanks and line breaks aside) that neither face has a glyph for; each is
    // drawn as the primary face's "missing" box.
    int missingGlyphCount() const { return missingGlyphs_; }

    // The text in white on transparent (ARGB, straight alpha), each line placed by `align`
    // within the widest line; the caller owns the surface. Null for empty text.
    SDL_Surface* rasterize(TextHAlign align) const;

private:
    static TextLayout set(std::string_view text, const Font* primary, const Font* fallback, int wrapWidth,
                          const std::vector<std::size_t>* forcedBreaks);

    std::vector<TextLine> lines_;
    // The cache's faces the runs are set in, open while the layout lives.
    std::vector<std::shared_ptr<const Font>> faces_;
    // Characters (indices among those set) where a wrapped line starts.
    std::vector<std::size_t> breaks_;
    int width_ = 0;
    int lineHeight_ = 0;
    int ascent_ = 0;
    bool usesFallback_ = false;
    int missingGlyphs_ = 0;
};

}  // namespace qe
