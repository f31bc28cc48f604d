// A letter tile of the classic, classic-result and test pages: a themed, stretchable
// button with one letter that reports a tap as soon as the finger touches it, and can
// play a short flash.
//
// Position: the tile's origin is the centre of its picture (a layer's origin sits at its
// position). The content size is the tile picture's size times `scale`.
#pragma once

#include "scene/Layer.h"
#include "widgets/SpellBtnColor.h"

namespace qe {
class ControlButton;
class NineSlice;
class Sprite;
}  // namespace qe

class SpellLetterButton : public qe::Layer {
public:
    // What a tap calls on the target.
    using Callback = void (qe::Node::*)(SpellLetterButton*);

    // A tile of `color` showing `letter`, remembering `index` as its home, drawn at
    // `scale`. Autoreleased; null when building fails.
    static SpellLetterButton* create(SPELL_BTN_COLOR color, char letter, int index, float scale);
    // Builds the tile; false when the layer cannot be initialised.
    bool initWithColor(SPELL_BTN_COLOR color, char letter, int index, float scale);

    // Registers the tile as a targeted handler at TouchPriority::kControlButton that swallows nothing. Taps
    // come through the control button, not through this registration.
    virtual void registerWithTouchDispather();
    void registerTouchHandler() override { registerWithTouchDispather(); }

    // `callback` of `target` is called with the tile on every tap; a later call replaces
    // both. The target is not retained: it must outlive the tile or reset the target.
    void setTarget(qe::Node* target, Callback callback);
    template <class T>
    void setTarget(T* object, void (T::*fn)(SpellLetterButton*)) {
        setTarget(static_cast<qe::Node*>(object), static_cast<Callback>(fn));
    }
    // Shows `c` (one character; 0 is refused with a log line) as the normal-state title.
    void setText(char c);
    // Stops any flash; then, for a different theme, takes its pictures and letter colour.
    void setButtonColor(SPELL_BTN_COLOR color);
    // Plays the 0.63-second flash once on `flashSprite`.
    void playFlashAnimation();
    // The control button's touch-down handler: logs and calls the callback when set.
    void buttonCallback(qe::ControlButton* sender);
    // Scales `normalPicture` by `factor`; the content size becomes the picture's own size
    // times `factor`.
    void scaleButton(float factor);
    void buttonPressDown();
    void buttonPressCanceled();

    // Owned by the classic game rules: the tile sits in, or travels to, a vacancy.
    bool inVacancy = false;
    // The index given at creation: where the tile's home is.
    int homeIndex = 0;
    // Owned by the classic game rules: the vacancy the tile was last sent to.
    int vacancyIndex = 0;
    // The letter as a one-character text.
    char letter[5] = {};
    qe::Node* target = nullptr;
    Callback callback = nullptr;
    SPELL_BTN_COLOR color = SPELL_BTN_PURPLE;
    // Children of the tile (the pictures belong to the control button).
    qe::ControlButton* controlButton = nullptr;
    qe::Sprite* flashSprite = nullptr;
    qe::NineSlice* normalPicture = nullptr;
    qe::NineSlice* pressedPicture = nullptr;
    float scale = 0;
};
