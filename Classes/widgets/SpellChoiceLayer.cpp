/*
 * Builds a modal question and lets at most one of its answers run. Taps and keys meet in choose():
 * a button passes its own index, a key goes through chooseWhere() to find one. The button
 * call-backs hold indices into `choices_`, so that list must keep its order once init() has run.
 */
#include "widgets/SpellChoiceLayer.h"

#include <algorithm>
#include <cctype>

#include "base/RefPtr.h"
#include "core/Director.h"
#include "input/TouchPriority.h"
#include "scene/ColorLayer.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/NineSlice.h"
#include "util/SpellPageStyle.h"
#include "widgets/SpellTextButton.h"

namespace {

// The page below shows dimmed through the cover.
constexpr qe::Color4B kCover{0, 0, 0, 150};
// The panel is the page colour; the question is dark on it, the buttons dark with white text.
constexpr qe::Color3B kPanel = kSpellBackgroundGrey;
constexpr SpellTextButton::Look kButton{{74, 68, 62}, {255, 255, 255}};
// Design points, scaled by the layout scale.
constexpr float kPanelWidth = 520;
constexpr float kQuestionFont = 40;
constexpr float kButtonWidth = 400;
constexpr float kButtonHeight = 84;
constexpr float kButtonFont = 32;
constexpr float kGap = 28;

}  // namespace

bool SpellChoiceLayer::init(const std::string& question, std::vector<Choice> choices) {
    if (!qe::Layer::init())
        return false;
    choices_ = std::move(choices);
    setKeypadEnabled(true);
    const qe::Size win = qe::Director::shared().winSize();
    const float s = spellLayoutScale();
    addChild(qe::ColorLayer::create(kCover, win.width, win.height));

    const float panelWidth = std::min(kPanelWidth * s, win.width * 0.92f);
    qe::Label* text = qe::Label::create(question, kSpellTextFont, kQuestionFont * s);
    text->setDimensions({panelWidth - 2 * kGap * s, 0});
    text->setHorizontalAlignment(qe::TextHAlign::Center);
    text->setColor(kSpellGreyDark);
    const float buttonHeight = kButtonHeight * s;
    const float count = static_cast<float>(choices_.size());
    // The gaps number two more than the choices: above the question, below it, and one under each
    // button. Three choices at scale 1 with a question 50 high give 28 x 5 + 50 + 3 x 84 = 442.
    const float panelHeight = kGap * s * (2 + count) + text->contentSize().height + count * buttonHeight;
    qe::NineSlice* panel = qe::NineSlice::create(SpellTextButton::kPanelPicture);
    panel->setContentSize({panelWidth, panelHeight});
    panel->setColor(kPanel);
    panel->setPosition(win.width / 2, win.height / 2);
    addChild(panel);

    // `y` is the top edge of the next item and moves down the panel; items are placed by their
    // centres, so half a height comes off each time.
    float y = win.height / 2 + panelHeight / 2 - kGap * s;
    text->setPosition(win.width / 2, y - text->contentSize().height / 2);
    addChild(text);
    y -= text->contentSize().height + kGap * s;
    std::vector<qe::MenuItem*> items;
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        SpellTextButton* button = SpellTextButton::create(
            choices_[i].text, {std::min(kButtonWidth * s, panelWidth - 2 * kGap * s), buttonHeight},
            kButtonFont * s, kButton);
        button->setPosition(win.width / 2, y - buttonHeight / 2);
        // The index is captured by value, since `i` changes with the loop. `this` is not retained:
        // the button sits inside this layer, and a counted reference would form a cycle.
        button->setCallback([this, i](qe::MenuItem*) { choose(i); });
        buttons_.push_back(button);
        items.push_back(button);
        y -= buttonHeight + kGap * s;
    }
    qe::Menu* menu = qe::Menu::createWithItems(items);
    menu->setPosition(0, 0);
    // The buttons need their own priority so that they are offered a touch before the cover, which
    // claims whatever reaches it.
    menu->setTouchPriority(qe::TouchPriority::kBlockingDialogButtons);
    addChild(menu);
    return true;
}

void SpellChoiceLayer::onEnter() {
    qe::Layer::onEnter();
    qe::Director::shared().touchDispatcher().addTargeted(this, qe::TouchPriority::kBlockingDialog, true);
}

void SpellChoiceLayer::onExit() {
    qe::Director::shared().touchDispatcher().remove(this);
    qe::Layer::onExit();
}

bool SpellChoiceLayer::touchBegan(qe::Touch&, const qe::TouchEvent&) {
    return true;  // the cover holds every touch that no choice took
}

void SpellChoiceLayer::choose(std::size_t index) {
    // A second tap or key after the first choice ends here, so two actions cannot both run.
    if (chosen_ || index >= choices_.size())
        return;
    chosen_ = true;
    const std::function<void()> action = choices_[index].action;
    // Removal may drop the last reference to the layer, so this one holds it until the action has
    // returned.
    qe::RefPtr<qe::Ref> keep(this);
    removeFromParent();
    if (action)
        action();
}

void SpellChoiceLayer::chooseWhere(const std::function<bool(const Choice&)>& matches) {
    // The first match wins when several choices share a key; with no match the key does nothing
    // and the question stays.
    const auto found = std::find_if(choices_.begin(), choices_.end(), matches);
    if (found != choices_.end())
        choose(static_cast<std::size_t>(found - choices_.begin()));
}

void SpellChoiceLayer::keyBackClicked() {
    chooseWhere([](const Choice& c) { return c.onBack; });
}

void SpellChoiceLayer::keyEnterClicked() {
    chooseWhere([](const Choice& c) { return c.onEnter; });
}

void SpellChoiceLayer::keySpaceClicked() {
    chooseWhere([](const Choice& c) { return c.onSpace; });
}

void SpellChoiceLayer::keyTyped(char ch) {
    // The cast matters because tolower() is undefined for negative values other than EOF, and a
    // plain char may be negative.
    const int lower = std::tolower(static_cast<unsigned char>(ch));
    chooseWhere([lower](const Choice& c) { return c.letter != 0 && std::tolower(c.letter) == lower; });
}
