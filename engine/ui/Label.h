// Text in a TrueType font, optionally wrapped in a box with alignment.
//
// Anchor (0.5, 0.5). The content size is the box when one is set, else the rendered text
// (the height of one line, a line holding only a blank included, is the font's line
// height). A fixed box (width and height both set) holds every line: text that does not
// fit at the font size is set smaller, down to the minimum font size, and only text that
// does not fit even then is cut after the last line that fits, with an ellipsis. The font name goes through
// the asset alias table; characters the font lacks come from the CJK fallback face, which also stands in for
// a missing font (logged once). The text is rendered in white into a texture at the output's pixel size, once
// per change of text, font, size, box or output scale, and tinted with the node's colour when drawn.
#pragma once

#include <string>

#include "base/RefPtr.h"
#include "render/TextLayout.h"
#include "render/Texture.h"
#include "scene/Node.h"

namespace qe {

class Label : public Node {
public:
    // The face and size of a label made without one.
    static constexpr const char* kDefaultFontName = "Arial";
    static constexpr float kDefaultFontSize = 12;
    // The minimum font size of a fixed box, as a share of the font size, unless one is set.
    static constexpr float kDefaultMinimumFontScale = 0.5f;

    // An empty label in the default font; subclasses extend init().
    static Label* create();
    // `fontSize` in points.
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    // With a box of `dimensions` points; a zero height grows with the wrapped text, a zero
    // width means no box.
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         Size dimensions, TextHAlign hAlign = TextHAlign::Center,
                         TextVAlign vAlign = TextVAlign::Top);

    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
              TextHAlign hAlign, TextVAlign vAlign);
    const char* engineClass() const override { return "Label"; }

    // UTF-8 text; "\n" breaks lines.
    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& fontName() const { return fontName_; }
    // Points.
    void setFontSize(float size);
    float fontSize() const { return fontSize_; }
    // The text box in points; (0, 0) for none.
    void setDimensions(Size dimensions);
    Size dimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlign align);
    void setVerticalAlignment(TextVAlign align);
    TextHAlign horizontalAlignment() const { return hAlign_; }
    TextVAlign verticalAlignment() const { return vAlign_; }
    // Points; the smallest size a fixed box sets its text at to make it fit. 0 (the
    // default) means kDefaultMinimumFontScale times the font size.
    void setMinimumFontSize(float size);
    float minimumFontSize() const;
    // The size the text is set at: the font size, or smaller to fit a fixed box (then a
    // whole number of points).
    float fittedFontSize() const { return fittedSize_; }
    // The text as set: the string, or its start and an ellipsis when it does not fit its
    // fixed box even at the minimum size.
    const std::string& shownString() const { return shown_; }
    bool isTruncated() const { return shown_ != text_; }

    // Lines after wrapping, at the scale last laid out for.
    int lineCount() const { return static_cast<int>(layout_.lines().size()); }
    const TextLayout& layout() const { return layout_; }
    // Whether the fallback face set any character (or stood in for a missing font).
    bool usesFallbackFont() const { return usesFallback_; }
    // Characters of the shown text that no face has, drawn as boxes; 0 when every one shows.
    int missingGlyphCount() const { return layout_.missingGlyphCount(); }
    // The text as rendered: its size in points (may exceed a box it overflows).
    Size textSize() const;
    // How often the text was rendered into a texture (for tests of caching).
    int renderCount() const { return renderCount_; }

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

private:
    // Lays the text out for `pixelsPerPoint` and sets the content size.
    void relayout(float pixelsPerPoint);
    // Chooses fittedSize_ and shown_ for a fixed box; returns the layout in points.
    TextLayout fitToBox();
    void render();

    std::string text_;
    std::string fontName_ = kDefaultFontName;
    float fontSize_ = kDefaultFontSize;
    Size dimensions_;
    TextHAlign hAlign_ = TextHAlign::Center;
    TextVAlign vAlign_ = TextVAlign::Top;
    float minimumFontSize_ = 0;
    float fittedSize_ = kDefaultFontSize;
    std::string shown_;

    TextLayout layout_;
    float layoutScale_ = 0;        // pixels per point the layout was made for
    unsigned fontGeneration_ = 0;  // the font cache's, when the layout was made
    bool usesFallback_ = false;
    bool textureStale_ = true;
    RefPtr<Texture> texture_;
    int renderCount_ = 0;
};

}  // namespace qe
