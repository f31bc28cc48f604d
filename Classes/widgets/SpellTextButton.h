// A button that is a text on a rounded panel, for choices that have no picture of their
// own (the board page's tabs, the quit question). It sits in a menu like a picture button;
// while a finger is down on it the panel darkens. The text is centred and shrinks to fit.
#pragma once

#include <string>

#include "ui/MenuItem.h"

namespace qe {
class Label;
class NineSlice;
}  // namespace qe

class SpellTextButton : public qe::MenuItem {
public:
    struct Look {
        qe::Color3B panel;
        qe::Color3B text;
    };
    // The panel picture: a rounded white panel, tinted and stretched to the button's size.
    static constexpr const char* kPanelPicture = "c/game2/game_panel.png";

    // A button of `size` points showing `text` in `fontSize` points; autoreleased.
    static SpellTextButton* create(const std::string& text, qe::Size size, float fontSize, Look look);
    bool init(const std::string& text, qe::Size size, float fontSize, Look look);
    using qe::MenuItem::init;

    // Changes the colours (a tab that becomes the chosen one).
    void setLook(Look look);
    const std::string& text() const;
    qe::Label* label() const { return label_; }

    void selected() override;
    void unselected() override;

private:
    qe::NineSlice* panel_ = nullptr;
    qe::Label* label_ = nullptr;
    Look look_{};
};
