// A question over the whole window with a few choices as buttons, each also on keys: a
// dark cover that takes every touch while it shows, a panel with the question, and one
// text button per choice under it. Choosing runs the choice's action and removes the
// layer; the page below gets no touch and (while the owner lets the layer answer) no key.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scene/Layer.h"

class SpellTextButton;

class SpellChoiceLayer : public qe::Creatable<SpellChoiceLayer, qe::Layer> {
public:
    struct Choice {
        std::string text;
        std::function<void()> action;
        bool onEnter = false;  // Enter chooses it
        bool onBack = false;   // the back key (Escape) chooses it
        bool onSpace = false;  // Space chooses it
        char letter = 0;       // this letter, either case, chooses it
    };

    // create(question, choices): built over the window; null when building fails.
    using qe::Layer::init;
    bool init(const std::string& question, std::vector<Choice> choices);

    // Runs the choice at `index` (out of range: nothing) and removes the layer first, so
    // the action may show another.
    void choose(std::size_t index);
    const std::vector<SpellTextButton*>& buttons() const { return buttons_; }

    void onEnter() override;
    void onExit() override;
    bool touchBegan(qe::Touch& touch, const qe::TouchEvent& event) override;
    void keyBackClicked() override;
    void keyEnterClicked() override;
    void keySpaceClicked() override;
    void keyTyped(char ch) override;

private:
    void chooseWhere(const std::function<bool(const Choice&)>& matches);

    std::vector<Choice> choices_;
    std::vector<SpellTextButton*> buttons_;
    bool chosen_ = false;
};
