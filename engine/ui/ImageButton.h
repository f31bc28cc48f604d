// A menu item drawn as a picture: the normal one, the pressed one while selected (a touch
// is down on it), the disabled one when disabled (each falls back to the normal picture).
// The content size is the normal picture's.
#pragma once

#include <string>

#include "ui/MenuItem.h"
#include "ui/Sprite.h"

namespace qe {

class ImageButton : public MenuItem {
public:
    // Pictures by asset path; `pressed` and `disabled` may be empty.
    static ImageButton* create(const std::string& normal, const std::string& pressed,
                               const std::string& disabled = {}, Callback callback = {});
    // `fn` of `target` as the callback (see MenuItem::setTarget).
    template <class T, class Arg>
    static ImageButton* create(const std::string& normal, const std::string& pressed, T* target,
                               void (T::*fn)(Arg*)) {
        ImageButton* button = create(normal, pressed);
        button->setTarget(target, fn);
        return button;
    }
    // From sprites (any may be null but the normal one).
    static ImageButton* createWithSprites(Sprite* normal, Sprite* pressed, Sprite* disabled = nullptr,
                                          Callback callback = {});

    const char* engineClass() const override { return "ImageButton"; }

    void setNormalImage(Sprite* sprite);
    void setPressedImage(Sprite* sprite);
    void setDisabledImage(Sprite* sprite);
    Sprite* normalImage() const { return normal_; }
    Sprite* pressedImage() const { return pressed_; }
    Sprite* disabledImage() const { return disabled_; }
    // The picture showing now.
    Sprite* visibleImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replace(Sprite*& slot, Sprite* sprite);
    void updateImages();

    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
};

}  // namespace qe
