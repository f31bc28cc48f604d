// The node kinds' own facts for the inspector (text, font, picture, button titles). Kept
// apart from NodeInspector so that it alone knows the UI node classes.
#pragma once

#include <optional>
#include <string>

#include "base/Geometry.h"

namespace qe {

class Node;
struct NodeFacts;

// Fills text, font, size, colour and picture of `node` where its kind has them.
void probeNodeFacts(const Node& node, NodeFacts& facts);
// Whether the node is a button (a control button, image button or toggle).
bool isButton(const Node& node);
// Whether some ancestor of the node is a button.
bool insideButton(const Node& node);
// A button's title text, if it has one.
std::optional<std::string> buttonTitle(const Node& node);
// The world rectangle a node clips its children to (a clipping scroll view), if any.
std::optional<Rect> clipRect(const Node& node);

}  // namespace qe
