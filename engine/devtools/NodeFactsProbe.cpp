/*
 * Finds out by dynamic_cast what kind a node is and reads the facts that kind offers.
 * NodeInspector uses the results for its dump, for matching selectors and for choosing what to
 * tap. A fact the node lacks stays unset, which is different from an empty string: the dump leaves
 * it out and no selector matches it.
 */
#include "devtools/NodeFactsProbe.h"

#include "devtools/NodeInspector.h"
#include "scene/ColorLayer.h"
#include "scene/Node.h"
#include "ui/ControlButton.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/MenuItem.h"
#include "ui/NineSlice.h"
#include "ui/ScrollView.h"
#include "ui/Sprite.h"

namespace qe {

void probeNodeFacts(const Node& node, NodeFacts& facts) {
    // The first cast that succeeds ends the chain, so a class derived from another one listed here
    // must be tested before its base.
    if (const auto* label = dynamic_cast<const Label*>(&node)) {
        facts.text = label->string();
        facts.font = label->fontName();
        facts.fontSize = label->fontSize();
        facts.color = label->color();
    } else if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        if (!sprite->picturePath().empty())
            facts.picture = sprite->picturePath();
        // White is left out, so a colour in the dump means the sprite is tinted.
        if (sprite->color() != Color3B::kWhite)
            facts.color = sprite->color();
    } else if (const auto* slice = dynamic_cast<const NineSlice*>(&node)) {
        if (!slice->picturePath().empty())
            facts.picture = slice->picturePath();
    } else if (const auto* image = dynamic_cast<const ImageButton*>(&node)) {
        // The button answers to the picture it shows, so "picture=" taps the button itself.
        if (const Sprite* shown = image->visibleImage(); shown && !shown->picturePath().empty()) {
            facts.picture = shown->picturePath();
        }
    } else if (const auto* control = dynamic_cast<const ControlButton*>(&node)) {
        if (const Label* title = control->titleLabel()) {
            facts.text = title->string();
            facts.color = title->color();
        }
    } else if (dynamic_cast<const ColorLayer*>(&node)) {
        facts.color = node.color();
    }
}

bool isButton(const Node& node) {
    return dynamic_cast<const ControlButton*>(&node) || dynamic_cast<const MenuItem*>(&node);
}

bool insideButton(const Node& node) {
    // Starts at the parent, so a button does not count as inside itself.
    for (const Node* n = node.parent(); n; n = n->parent()) {
        if (isButton(*n))
            return true;
    }
    return false;
}

// Does not check that the node is a button; callers ask isButton first. Otherwise the first label
// among the direct children is taken, and deeper ones are not searched.
std::optional<std::string> buttonTitle(const Node& node) {
    if (const auto* control = dynamic_cast<const ControlButton*>(&node)) {
        if (const Label* title = control->titleLabel())
            return title->string();
        return std::nullopt;
    }
    // A picture button titled by a label on it.
    for (const Node* child : node.children()) {
        if (const auto* label = dynamic_cast<const Label*>(child))
            return label->string();
    }
    return std::nullopt;
}

std::optional<Rect> clipRect(const Node& node) {
    // A scroll view that does not clip gives no rectangle, so its content stays tappable beyond
    // its bounds.
    if (const auto* scroll = dynamic_cast<const ScrollView*>(&node); scroll && scroll->isClippingToBounds())
        return scroll->viewRectInWorld();
    return std::nullopt;
}

}  // namespace qe
