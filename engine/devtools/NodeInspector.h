// Looks at a node tree the way a tester does: what each node is, where it shows on the
// screen, which nodes match a selector, and the whole tree as JSON. The headless host and
// the test harness share it, so a dump from a script and a test's findings agree.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "devtools/NodeSelector.h"

namespace qe {

class Node;

// What the dump shows of one node beyond its geometry.
struct NodeFacts {
    std::string engineClass;          // "Sprite", "Label", ...
    std::string gameClass;            // "SpellLetterButton"; empty for plain engine nodes
    std::optional<std::string> text;  // labels and titled buttons
    std::optional<std::string> font;  // the font file as the node names it
    std::optional<float> fontSize;
    std::optional<Color3B> color;        // the node's own colour where it is meaningful
    std::optional<std::string> picture;  // asset path of the picture shown
};

class NodeInspector {
public:
    static NodeFacts facts(const Node& node);

    // The node's opacity as drawn: its own times its parent's when the parent cascades.
    // Computed from the tree, so it holds before the node was ever drawn.
    static int displayedOpacity(const Node& node);
    // The node and every ancestor visible.
    static bool isShown(const Node& node);
    // The node, or a node above it, is still being scaled: it runs an action while drawn at
    // other than its full scale (1), as a tile growing in does.
    static bool isGrowing(const Node& node);
    // The node's rectangle (0, 0, content size) in world points.
    static Rect worldBounds(const Node& node);
    // The world point a finger aims at: the middle of the node's rectangle, or its anchor
    // when it has no size.
    static Vec2 worldCentre(const Node& node);

    // Where a finger aims to touch the node: the middle of the part of its rectangle that
    // shows, inside `view` (world points) and every clipping scroll view above it. None
    // when nothing of it shows there.
    static std::optional<Vec2> tapPoint(const Node& node, const Rect& view);

    // Calls `fn` for `root` and its subtree in drawing order (children with z < 0, the node,
    // the others), skipping hidden subtrees when `shownOnly`.
    static void forEachInDrawingOrder(Node* root, bool shownOnly, const std::function<void(Node&)>& fn);
    // Whether `node` matches the selector's field and value (its index is not looked at).
    static bool matches(const Node& node, const NodeSelector& selector);
    // Every shown node under `root` matching `selector`, in drawing order (index ignored).
    static std::vector<Node*> findAll(Node* root, const NodeSelector& selector);
    // The node `selector` names, index included; null when there is none.
    static Node* find(Node* root, const NodeSelector& selector);
    // Shown letter tiles showing exactly `text`, in drawing order: the tiles the game
    // registered (TileKinds; their tap targets), else buttons titled `text`, else labels
    // of that text outside any button.
    static std::vector<Node*> findTiles(Node* root, const std::string& text);

    // The tree under `root` as JSON (see docs/dump.md).
    static std::string dumpJson(Node* root);
    // Writes dumpJson() to `path`; false, with a log line, when it cannot.
    static bool writeDump(Node* root, const std::string& path);
};

}  // namespace qe
