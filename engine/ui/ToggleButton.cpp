/*
 * Stacks image buttons at one origin, shows one of them and steps to the next on activation. Each
 * change of button goes through setSelectedIndex(), which also hands the pressed and enabled state
 * to the newly shown button.
 */
#include "ui/ToggleButton.h"

#include "base/Log.h"
#include "base/RefPtr.h"

namespace qe {

ToggleButton* ToggleButton::create(const std::vector<ImageButton*>& buttons, Callback callback) {
    auto* toggle = make<ToggleButton>();
    for (ImageButton* b : buttons)
        toggle->addButton(b);
    toggle->setCallback(std::move(callback));
    return toggle;
}

void ToggleButton::addButton(ImageButton* button) {
    if (!button)
        return;
    button->setAnchorPoint({0, 0});
    button->setPosition(0, 0);
    // Hidden until chosen; the first button added takes index_ from -1 to 0 and is shown at once.
    button->setVisible(false);
    addChild(button);
    buttons_.push_back(button);
    if (index_ < 0)
        setSelectedIndex(0);
}

void ToggleButton::setSelectedIndex(int index) {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) {
        log("toggle button: index %d out of range 0..%d ignored", index,
            static_cast<int>(buttons_.size()) - 1);
        return;
    }
    // Must run before index_ changes, since selectedButton() looks the old button up through it.
    if (ImageButton* old = selectedButton()) {
        old->unselected();
        old->setVisible(false);
    }
    index_ = index;
    ImageButton* shown = buttons_[index];
    shown->setVisible(true);
    shown->setEnabled(enabled_);
    if (selected_)
        shown->selected();
    setContentSize(shown->contentSize());
}

ImageButton* ToggleButton::selectedButton() const {
    return index_ >= 0 && index_ < static_cast<int>(buttons_.size()) ? buttons_[index_] : nullptr;
}

void ToggleButton::activate() {
    if (!enabled_)
        return;
    // The callback may drop the last outside reference to this toggle, so it holds itself until
    // the base class returns.
    RefPtr<ToggleButton> keep(this);
    // With two buttons the index runs 0, 1, 0. Moving first lets the callback read the new index.
    if (!buttons_.empty())
        setSelectedIndex((index_ + 1) % static_cast<int>(buttons_.size()));
    MenuItem::activate();
}

void ToggleButton::selected() {
    MenuItem::selected();
    if (ImageButton* b = selectedButton())
        b->selected();
}

void ToggleButton::unselected() {
    MenuItem::unselected();
    if (ImageButton* b = selectedButton())
        b->unselected();
}

void ToggleButton::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (ImageButton* b : buttons_)
        b->setEnabled(enabled);
}

}  // namespace qe
