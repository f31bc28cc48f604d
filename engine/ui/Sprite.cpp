/*
 * Whatever the source, a picture ends up as a texture plus a pixel rectangle, and setTextureRect
 * makes the content size follow that rectangle. The path and frame are kept beside them to tell
 * where the picture came from, so each setter clears what no longer applies. Drawing maps the
 * rectangle onto the current content size, so a size set afterwards stretches the picture until
 * the next picture or rectangle change resets it.
 */
#include "ui/Sprite.h"

#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "ui/SpriteFrameCache.h"

namespace qe {

namespace {

Rect wholeOf(const Texture* texture) {
    return texture ? Rect(0, 0, static_cast<float>(texture->pixelWidth()),
                          static_cast<float>(texture->pixelHeight()))
                   : Rect();
}

}  // namespace

Sprite* Sprite::create() {
    return make<Sprite>();
}

Sprite* Sprite::create(const std::string& path) {
    Sprite* sprite = create();
    sprite->setTexture(path);
    return sprite;
}

Sprite* Sprite::create(const std::string& path, const Rect& rect) {
    Sprite* sprite = create();
    // Stored directly because initWithTexture leaves the path alone.
    sprite->path_ = path;
    sprite->initWithTexture(TextureCache::shared().get(path), rect);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createWithTexture(texture, wholeOf(texture));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    Sprite* sprite = create();
    sprite->initWithTexture(texture, rect);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::shared().frame(name));
}

bool Sprite::init() {
    if (!Node::init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// A null texture forces an empty rectangle whatever `rect` says, giving size 0. The frame is
// dropped, since the picture no longer comes from one.
bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    texture_ = texture;
    frame_ = nullptr;
    setTextureRect(texture ? rect : Rect());
    return true;
}

void Sprite::setTexture(const std::string& path) {
    path_ = path;
    Texture* texture = TextureCache::shared().get(path);
    initWithTexture(texture, wholeOf(texture));
}

void Sprite::setTexture(Texture* texture) {
    path_.clear();
    initWithTexture(texture, wholeOf(texture));
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
    markChanged();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        texture_ = nullptr;
        frame_ = nullptr;
        path_.clear();
        setTextureRect(Rect());
        return;
    }
    RefPtr<SpriteFrame> keep(frame);  // the old frame may be this one's only owner
    texture_ = frame->texture();
    frame_ = frame;
    path_.clear();
    setTextureRect(frame->rect());
}

// Compares texture and rectangle, not the frame object: two frames with different names over the
// same area both count as shown.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && texture_.get() == frame->texture() && rect_ == frame->rect();
}

// A path is returned even if its picture failed to load. With neither path nor texture the result
// is the empty path.
const std::string& Sprite::picturePath() const {
    if (!path_.empty() || !texture_)
        return path_;
    if (frame_ && !frame_->name().empty())
        return frame_->name();
    return texture_->name();
}

void Sprite::setFlippedX(bool flipped) {
    flipX_ = flipped;
    markChanged();
}

void Sprite::setFlippedY(bool flipped) {
    flipY_ = flipped;
    markChanged();
}

void Sprite::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0)
        return;
    const Size size = contentSize();
    Affine m = nodeToWorld;
    if (flipX_ || flipY_) {
        // The mirror runs in local space before the node's transform, and the shift by the size
        // keeps the picture in its box: at width 40, x = 10 lands on -10 + 40 = 30.
        const Affine flip{flipX_ ? -1.0f : 1.0f,   0, 0, flipY_ ? -1.0f : 1.0f, flipX_ ? size.width : 0,
                          flipY_ ? size.height : 0};
        m = nodeToWorld * flip;
    }
    renderer.drawTexture(m, Rect(0, 0, size.width, size.height), *texture_, rect_,
                         Color4B(displayedColor(), displayedOpacity()));
}

}  // namespace qe
