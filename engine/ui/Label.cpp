#include "ui/Label.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "render/Font.h"
#include "render/FontCache.h"
#include "render/Renderer.h"

namespace qe {

namespace {

// The fallback face at `pixelSize` for setting `text` in `font`, or none when `font` has every
// glyph of it: a label whose face covers its text opens no fallback (a size of the CJK
// fallback holds some 200 KB). With `measuring`, the cache's measuring face.
Font* fallbackFor(const Font* font, std::string_view text, int pixelSize, bool measuring = false) {
    if (font && TextLayout::covers(*font, text))
        return nullptr;
    return measuring ? FontCache::shared().measuringFallback(pixelSize)
                     : FontCache::shared().fallback(pixelSize);
}

}  // namespace

Label* Label::create() {
    return make<Label>();
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlign::Center, TextVAlign::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                     TextHAlign hAlign, TextVAlign vAlign) {
    return make<Label>(text, fontName, fontSize, dimensions, hAlign, vAlign);
}

bool Label::init() {
    if (!Node::init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    relayout(Renderer::activePixelsPerPoint());
    return true;
}

bool Label::init(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                 TextHAlign hAlign, TextVAlign vAlign) {
    // As init(), but laid out once, with the text and face given: init() would first lay out
    // an empty text in the default face, opening faces of it for nothing.
    if (!Node::init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    relayout(Renderer::activePixelsPerPoint());
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    relayout(Renderer::activePixelsPerPoint());
}

void Label::setFontName(const std::string& fontName) {
    if (fontName == fontName_)
        return;
    fontName_ = fontName;
    relayout(Renderer::activePixelsPerPoint());
}

void Label::setFontSize(float size) {
    if (size == fontSize_)
        return;
    fontSize_ = size;
    relayout(Renderer::activePixelsPerPoint());
}

void Label::setDimensions(Size dimensions) {
    if (dimensions == dimensions_)
        return;
    dimensions_ = dimensions;
    relayout(Renderer::activePixelsPerPoint());
}

void Label::setHorizontalAlignment(TextHAlign align) {
    if (align == hAlign_)
        return;
    hAlign_ = align;
    // Alignment changes neither line breaks nor size, but rasterize() places the lines by it, so
    // the pixels must be made again without a new layout.
    textureStale_ = true;
    markChanged();
}

void Label::setVerticalAlignment(TextVAlign align) {
    if (align == vAlign_)
        return;
    vAlign_ = align;
    // Vertical alignment only moves the finished texture in draw(), so the texture stays valid.
    markChanged();
}

void Label::setMinimumFontSize(float size) {
    if (size == minimumFontSize_)
        return;
    minimumFontSize_ = size;
    relayout(Renderer::activePixelsPerPoint());
}

float Label::minimumFontSize() const {
    return minimumFontSize_ > 0 ? minimumFontSize_ : fontSize_ * kDefaultMinimumFontScale;
}

TextLayout Label::fitToBox() {
    const int wrap = static_cast<int>(std::floor(dimensions_.width));
    auto layoutAt = [&](int pointSize, const std::string& text) {
        Font* font = FontCache::shared().get(fontName_, pointSize);
        Font* fallback = fallbackFor(font, text, pointSize);
        return font || fallback ? TextLayout::make(text, font, fallback, wrap) : TextLayout();
    };
    auto fits = [&](const TextLayout& layout) {
        return static_cast<float>(layout.height()) <= dimensions_.height &&
               static_cast<float>(layout.width()) <= dimensions_.width;
    };
    // The sizes tried and refused are measured in the cache's measuring faces, which open
    // no face per size; only the size chosen is set in faces that are kept.
    auto fitsAt = [&](int pointSize) {
        Font* font = FontCache::shared().measuring(fontName_, pointSize);
        Font* fallback = fallbackFor(font, text_, pointSize, true);
        return !(font || fallback) || fits(TextLayout::make(text_, font, fallback, wrap));
    };
    const int top = std::max(1, static_cast<int>(std::lround(fontSize_)));
    TextLayout atTop = layoutAt(top, text_);
    if (fits(atTop))
        return atTop;
    // Smaller sizes take fewer lines, give or take a hinted pixel: the largest size that
    // fits is searched between the floor and the font size.
    const int floorSize = std::clamp(static_cast<int>(std::ceil(minimumFontSize())), 1, top);
    int lo = floorSize, hi = top - 1, best = 0;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (fitsAt(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (best > 0) {
        fittedSize_ = static_cast<float>(best);
        return layoutAt(best, text_);
    }
    fittedSize_ = static_cast<float>(floorSize);
    Font* font = FontCache::shared().get(fontName_, floorSize);
    Font* fallback = fallbackFor(font, text_ + "\u2026", floorSize);  // the cut text ends in an ellipsis
    const TextLayout atFloor = layoutAt(floorSize, text_);
    const int lineHeight = std::max(1, atFloor.lineHeight());
    const int lines = static_cast<int>(dimensions_.height) / lineHeight;
    shown_ = TextLayout::elided(text_, font, fallback, wrap, lines);
    return layoutAt(floorSize, shown_);
}

void Label::relayout(float pixelsPerPoint) {
    layoutScale_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
    fontGeneration_ = FontCache::shared().generation();
    shown_ = text_;
    fittedSize_ = fontSize_;
    const bool fixedBox = dimensions_.width > 0 && dimensions_.height > 0;
    TextLayout inPoints;
    if (fixedBox)
        inPoints = fitToBox();
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fittedSize_ * layoutScale_)));
    const int pointSize = std::max(1, static_cast<int>(std::lround(fittedSize_)));
    Font* font = FontCache::shared().get(fontName_, pixelSize);
    Font* fallback = fallbackFor(font, shown_, pixelSize);
    if (!font && !fallback) {
        // Both logged by the font cache; the label stays empty rather than guessing a face.
        layout_ = TextLayout();
    } else if (fixedBox && pixelSize == pointSize) {
        layout_ = std::move(inPoints);
    } else {
        const int wrap =
            dimensions_.width > 0 ? static_cast<int>(std::floor(dimensions_.width * layoutScale_)) : 0;
        // Faces at the point size are opened only for a box's line breaks: a label without
        // one keeps no second pair of faces in a scaled window.
        const bool breaksInPoints = wrap > 0 && pixelSize != pointSize;
        Font* pointFont = breaksInPoints ? FontCache::shared().get(fontName_, pointSize) : nullptr;
        Font* pointFallback = breaksInPoints ? fallbackFor(pointFont, shown_, pointSize) : nullptr;
        if (breaksInPoints && (pointFont || pointFallback)) {
            // Hinting makes advances grow unevenly with the pixel size: wrapped at the
            // output's size, a box would break its lines elsewhere in a scaled window than
            // at one pixel a point. The lines are chosen in points and set in pixels.
            if (!fixedBox) {
                inPoints = TextLayout::make(shown_, pointFont, pointFallback,
                                            static_cast<int>(std::floor(dimensions_.width)));
            }
            layout_ = TextLayout::makeWithBreaksOf(shown_, font, fallback, inPoints);
        } else {
            layout_ = TextLayout::make(shown_, font, fallback, wrap);
        }
    }
    usesFallback_ = layout_.usesFallback() || (!font && fallback);
    textureStale_ = true;
    const Size text = textSize();
    if (dimensions_.width > 0) {
        setContentSize(Size(dimensions_.width, dimensions_.height > 0 ? dimensions_.height : text.height));
    } else {
        setContentSize(text);
    }
    markChanged();
}

// The layout is in pixels, so 36 pixels at scale 2 count as 18 points.
Size Label::textSize() const {
    return Size(static_cast<float>(layout_.width()) / layoutScale_,
                static_cast<float>(layout_.height()) / layoutScale_);
}

void Label::render() {
    ++renderCount_;
    // Cleared before the result is known, so a text that yields no pixels is not rasterised again
    // on each draw.
    textureStale_ = false;
    SDL_Surface* pixels = layout_.rasterize(hAlign_);
    if (!pixels) {
        // Drops the old texture, or the previous text would stay on screen.
        texture_ = nullptr;
        return;
    }
    if (texture_) {
        texture_->setSurface(pixels);
    } else {
        texture_ = Texture::createWithSurface(pixels, "label:" + shown_);
    }
}

void Label::draw(Renderer& renderer, const Affine& nodeToWorld) {
    // The layout points at fonts of the cache; after a clear they are gone.
    if (renderer.pixelsPerPoint() != layoutScale_ || fontGeneration_ != FontCache::shared().generation())
        relayout(renderer.pixelsPerPoint());
    // Has to follow the layout check: relayout() marks the texture stale, and render() must work
    // from a layout whose fonts still exist.
    if (textureStale_)
        render();
    if (!texture_)
        return;
    const Size box = contentSize();
    const float tw = static_cast<float>(texture_->pixelWidth()) / layoutScale_;
    const float th = static_cast<float>(texture_->pixelHeight()) / layoutScale_;
    // Left and bottom alignment keep these zeros. A texture larger than the box gets a negative
    // offset and spills over: 120 wide, centred in 100, starts at -10.
    float x = 0, y = 0;
    if (hAlign_ == TextHAlign::Center)
        x = (box.width - tw) / 2;
    if (hAlign_ == TextHAlign::Right)
        x = box.width - tw;
    // y runs upwards, so a texture 16 high in a box of 40 sits at 24 for the top and at 12 for the
    // centre.
    if (vAlign_ == TextVAlign::Top)
        y = box.height - th;
    if (vAlign_ == TextVAlign::Center)
        y = (box.height - th) / 2;
    // The point snapped is the texture's upper-left corner, so that its pixels line up with the
    // output's instead of being blurred between them.
    const Affine m = renderer.snappedToPixels(nodeToWorld, Vec2(x, y + th));
    renderer.drawTexture(
        m, Rect(x, y, tw, th), *texture_,
        Rect(0, 0, static_cast<float>(texture_->pixelWidth()), static_cast<float>(texture_->pixelHeight())),
        Color4B(displayedColor(), displayedOpacity()));
}

}  // namespace qe
