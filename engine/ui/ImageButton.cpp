/*
 * Draws a menu item through up to three sprite children and shows at most one of them at a time.
 * Each image setter swaps its child through replace(), and each state change first lets MenuItem
 * update its flags. Both then run updateImages(), which asks visibleImage() for the picture those
 * flags call for and hides the others.
 */
#include "ui/ImageButton.h"

#include "render/TextureCache.h"

namespace qe {

namespace {

// The pressed and disabled pictures may never show: their pixels are read when first drawn,
// not decoded ahead with the pictures a page shows at once.
Sprite* stateSprite(const std::string& path) {
    if (path.empty())
        return nullptr;
    // Comes before Sprite::create() so that a path not asked for earlier is first requested with
    // this flag.
    TextureCache::shared().get(path, false);
    return Sprite::create(path);
}

}  // namespace

ImageButton* ImageButton::create(const std::string& normal, const std::string& pressed,
                                 const std::string& disabled, Callback callback) {
    return createWithSprites(Sprite::create(normal), stateSprite(pressed), stateSprite(disabled),
                             std::move(callback));
}

ImageButton* ImageButton::createWithSprites(Sprite* normal, Sprite* pressed, Sprite* disabled,
                                            Callback callback) {
    auto* button = make<ImageButton>();
    button->setNormalImage(normal);
    button->setPressedImage(pressed);
    button->setDisabledImage(disabled);
    button->setCallback(std::move(callback));
    return button;
}

// The slot is a plain pointer, so it changes together with the child list. Passing the sprite
// already held does nothing, which avoids removing a child only to add it again; null just empties
// the slot.
void ImageButton::replace(Sprite*& slot, Sprite* sprite) {
    if (slot == sprite)
        return;
    if (slot)
        removeChild(slot, true);
    slot = sprite;
    if (sprite) {
        // The pictures are drawn from the button's lower-left corner.
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(0, 0);
        addChild(sprite);
    }
}

void ImageButton::setNormalImage(Sprite* sprite) {
    replace(normal_, sprite);
    // Only the normal picture sets the size, so a larger pressed picture does not widen the area
    // Menu::itemAt() tests.
    setContentSize(normal_ ? normal_->contentSize() : Size());
    updateImages();
}

void ImageButton::setPressedImage(Sprite* sprite) {
    replace(pressed_, sprite);
    updateImages();
}

void ImageButton::setDisabledImage(Sprite* sprite) {
    replace(disabled_, sprite);
    updateImages();
}

// A disabled button without a disabled picture shows the normal one even while selected, because
// the pressed picture also requires enabled_.
Sprite* ImageButton::visibleImage() const {
    if (!enabled_ && disabled_)
        return disabled_;
    if (enabled_ && selected_ && pressed_)
        return pressed_;
    return normal_;
}

void ImageButton::updateImages() {
    Sprite* shown = visibleImage();
    for (Sprite* s : {normal_, pressed_, disabled_}) {
        if (s)
            s->setVisible(s == shown);
    }
}

void ImageButton::selected() {
    MenuItem::selected();
    updateImages();
}

void ImageButton::unselected() {
    MenuItem::unselected();
    updateImages();
}

void ImageButton::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

}  // namespace qe
