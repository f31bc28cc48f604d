#include "ui/Label.h"

#include <SDL.h>

#include <cmath>

#include "base/Log.h"
#include "render/Font.h"
#include "render/FontCache.h"
#include "render/Renderer.h"

namespace qe {

Label* Label::create() {
    return make<Label>();
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlign::Center, TextVAlign::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                     TextHAlign hAlign, TextVAlign vAlign) {
    Label* label = make<Label>();
    label->init(text, fontName, fontSize, dimensions, hAlign, vAlign);
    return label;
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
    textureStale_ = true;
    markChanged();
}

void Label::setVerticalAlignment(TextVAlign align) {
    if (align == vAlign_)
        return;
    vAlign_ = align;
    markChanged();
}

void Label::relayout(float pixelsPerPoint) {
    layoutScale_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
    fontGeneration_ = FontCache::shared().generation();
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * layoutScale_)));
    Font* fallback = FontCache::shared().fallback(pixelSize);
    Font* font = FontCache::shared().get(fontName_, pixelSize);
    if (!font && !fallback) {
        // Both logged by the font cache; the label stays empty rather than guessing a face.
        layout_ = TextLayout();
    } else {
        const int wrap =
            dimensions_.width > 0 ? static_cast<int>(std::floor(dimensions_.width * layoutScale_)) : 0;
        const int pointSize = std::max(1, static_cast<int>(std::lround(fontSize_)));
        Font* pointFont = FontCache::shared().get(fontName_, pointSize);
        Font* pointFallback = FontCache::shared().fallback(pointSize);
        if (wrap > 0 && pixelSize != pointSize && (pointFont || pointFallback)) {
            // Hinting makes advances grow unevenly with the pixel size: wrapped at the
            // output's size, a box would break its lines elsewhere in a scaled window than
            // at one pixel a point. The lines are chosen in points and set in pixels.
            const TextLayout inPoints = TextLayout::make(text_, pointFont, pointFallback,
                                                         static_cast<int>(std::floor(dimensions_.width)));
            layout_ = TextLayout::makeWithBreaksOf(text_, font, fallback, inPoints);
        } else {
            layout_ = TextLayout::make(text_, font, fallback, wrap);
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

Size Label::textSize() const {
    return Size(static_cast<float>(layout_.width()) / layoutScale_,
                static_cast<float>(layout_.height()) / layoutScale_);
}

void Label::render() {
    ++renderCount_;
    textureStale_ = false;
    SDL_Surface* pixels = layout_.rasterize(hAlign_);
    if (!pixels) {
        texture_ = nullptr;
        return;
    }
    if (texture_) {
        texture_->setSurface(pixels);
    } else {
        texture_ = Texture::createWithSurface(pixels, "label:" + text_);
    }
}

void Label::draw(Renderer& renderer, const Affine& nodeToWorld) {
    // The layout points at fonts of the cache; after a clear they are gone.
    if (renderer.pixelsPerPoint() != layoutScale_ || fontGeneration_ != FontCache::shared().generation())
        relayout(renderer.pixelsPerPoint());
    if (textureStale_)
        render();
    if (!texture_)
        return;
    const Size box = contentSize();
    const float tw = static_cast<float>(texture_->pixelWidth()) / layoutScale_;
    const float th = static_cast<float>(texture_->pixelHeight()) / layoutScale_;
    float x = 0, y = 0;
    if (hAlign_ == TextHAlign::Center)
        x = (box.width - tw) / 2;
    if (hAlign_ == TextHAlign::Right)
        x = box.width - tw;
    if (vAlign_ == TextVAlign::Top)
        y = box.height - th;
    if (vAlign_ == TextVAlign::Center)
        y = (box.height - th) / 2;
    const Affine m = renderer.snappedToPixels(nodeToWorld, Vec2(x, y + th));
    renderer.drawTexture(
        m, Rect(x, y, tw, th), *texture_,
        Rect(0, 0, static_cast<float>(texture_->pixelWidth()), static_cast<float>(texture_->pixelHeight())),
        Color4B(displayedColor(), displayedOpacity()));
}

}  // namespace qe
