/*
 * Builds a menu item from two children, a tinted panel and a text over it. Every colour change
 * goes through setLook(), which init() and both press handlers call. `look_` keeps the unshaded
 * colours, so repeated presses never darken the panel further.
 */
#include "widgets/SpellTextButton.h"

#include <algorithm>

#include "base/Create.h"
#include "ui/Label.h"
#include "ui/NineSlice.h"
#include "util/SpellPageStyle.h"

namespace {

// How much darker the panel shows while a finger is down on it.
constexpr float kPressedShade = 0.8f;
// The text keeps this share of the button's width and height free around it.
constexpr float kTextRoom = 0.88f;

// Fractions are cut off: 78 at 0.8 becomes 62. `f` must stay within 0 to 1 for a channel to fit
// its byte.
qe::Color3B shaded(qe::Color3B c, float f) {
    auto channel = [f](std::uint8_t v) { return static_cast<std::uint8_t>(static_cast<float>(v) * f); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

}  // namespace

SpellTextButton* SpellTextButton::create(const std::string& text, qe::Size size, float fontSize, Look look) {
    return qe::make<SpellTextButton>(text, size, fontSize, look);
}

bool SpellTextButton::init(const std::string& text, qe::Size size, float fontSize, Look look) {
    if (!qe::MenuItem::init())
        return false;
    setContentSize(size);
    panel_ = qe::NineSlice::create(kPanelPicture);
    panel_->setContentSize(size);
    panel_->setPosition(size.width / 2, size.height / 2);
    addChild(panel_, -1);
    label_ = qe::Label::create(text, kSpellTextFont, fontSize);
    const qe::Size natural = label_->contentSize();
    // The tighter direction decides, and 1 caps it so text never grows. Text 220 wide on a 200
    // wide button gives 176 / 220 = 0.8. An empty measure counts as fitting.
    const float fit = std::min({1.0f, natural.width > 0 ? size.width * kTextRoom / natural.width : 1.0f,
                                natural.height > 0 ? size.height * kTextRoom / natural.height : 1.0f});
    if (fit < 1)
        label_->setFontSize(fontSize * fit);
    label_->setPosition(size.width / 2, size.height / 2);
    addChild(label_);
    // Needs both children, since setLook() colours them.
    setLook(look);
    return true;
}

void SpellTextButton::setLook(Look look) {
    look_ = look;
    panel_->setColor(isSelected() ? shaded(look.panel, kPressedShade) : look.panel);
    label_->setColor(look.text);
}

const std::string& SpellTextButton::text() const {
    return label_->string();
}

void SpellTextButton::selected() {
    // The base call comes first because setLook() reads isSelected() to choose the shade.
    qe::MenuItem::selected();
    setLook(look_);
}

void SpellTextButton::unselected() {
    qe::MenuItem::unselected();
    setLook(look_);
}
