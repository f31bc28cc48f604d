// A letter tile of the timed page: like SpellLetterButton, but a tap is a touch lifted
// inside the tile, and every tap toggles a selected state shown in the letter's colour.
#pragma once

#include "scene/Layer.h"
#include "widgets/SpellBtnColor.h"

namespace qe {
class ControlButton;
class NineSlice;
class Sprite;
}  // namespace qe

class TimedLetterButton : public qe::Layer {
public:
    using Callback = void (qe::Node::*)(TimedLetterButton*);

    // Letter colour of a selected tile.
    static constexpr qe::Color3B kSelectedLetterColor{197, 24, 0};

    // A tile of `color` showing `letter` with `index`, drawn at `scale`. Autoreleased;
    // null when building fails.
    static TimedLetterButton* create(SPELL_BTN_COLOR color, char letter, int index, float scale);
    // Builds the tile; false when the layer cannot be initialised.
    bool initWithColor(SPELL_BTN_COLOR color, char letter, int index, float scale);

    // `callback` of `target` is called with the tile after every tap. Not retained.
    void setTarget(qe::Node* target, Callback callback);
    template <class T>
    void setTarget(T* object, void (T::*fn)(TimedLetterButton*)) {
        setTarget(static_cast<qe::Node*>(object), static_cast<Callback>(fn));
    }
    void setText(char c);
    void setButtonColor(SPELL_BTN_COLOR color);
    void playFlashAnimation();
    // Sets `selected` and the letter colour as a tap does, without calling the callback.
    void setSelected(bool selected);
    // The control button's touch-up-inside handler: toggles, logs, calls the callback.
    void buttonCallback(qe::ControlButton* sender);
    void buttonPressDown();
    void buttonPressCanceled();

    bool selected = false;
    int index = 0;
    // Unused by the timed page; kept so both tile kinds have the same fields.
    int vacancyIndex = 0;
    char letter[5] = {};
    qe::Node* target = nullptr;
    Callback callback = nullptr;
    SPELL_BTN_COLOR color = SPELL_BTN_PURPLE;
    qe::ControlButton* controlButton = nullptr;
    qe::Sprite* flashSprite = nullptr;
    qe::NineSlice* normalPicture = nullptr;
    qe::NineSlice* pressedPicture = nullptr;
    float scale = 0;

private:
    void showSelection();
};
