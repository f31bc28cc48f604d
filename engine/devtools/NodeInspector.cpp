/*
 * Reads a live node tree on behalf of scripts and tests: facts of one node, places in world
 * points, selector matches and a JSON dump. No state is kept between calls, so an answer holds
 * only until the tree next changes, and the node pointers handed back point into the caller's
 * tree. Searches go through one shared walk in drawing order, which skips hidden subtrees. The
 * dump recurses separately, parent before children, and includes hidden nodes.
 */
#include "devtools/NodeInspector.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "base/Log.h"
#include "devtools/JsonWriter.h"
#include "devtools/NodeFactsProbe.h"
#include "devtools/TileKinds.h"
#include "platform/AtomicFile.h"
#include "scene/Node.h"

namespace qe {

namespace {

// Recurses in painter's order, so later visits lie on top. With children at z -1, 0 and 2 the
// calls are: subtree of -1, the node itself, subtree of 0, subtree of 2.
void visitInOrder(Node* node, bool shownOnly, const std::function<void(Node&)>& fn) {
    if (shownOnly && !node->isVisible())
        return;
    // children() is already sorted by z-order, then arrival.
    const std::vector<Node*> children = node->children();
    // The split relies on the sorting: this loop stops at the first child with z >= 0, and the
    // second loop goes on from the same index. Iterating over a local copy keeps the loops valid
    // if `fn` alters the child list.
    std::size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i)
        visitInOrder(children[i], shownOnly, fn);
    fn(*node);
    for (; i < children.size(); ++i)
        visitInOrder(children[i], shownOnly, fn);
}

// Writes one node and, by recursion, its subtree. Facts that a node lacks are left out rather than
// written as null, so a reader must treat those keys as optional.
void writeNode(JsonWriter& w, Node& node) {
    const NodeFacts f = NodeInspector::facts(node);
    const Affine toWorld = node.nodeToWorldTransform();
    const Vec2 anchor = toWorld.apply(node.anchorPointInPoints());
    const Rect bounds = NodeInspector::worldBounds(node);
    w.beginObject();
    w.key("class").value(f.engineClass);
    if (!f.gameClass.empty())
        w.key("gameClass").value(f.gameClass);
    if (!node.name().empty())
        w.key("name").value(node.name());
    if (node.tag() != Node::kNoTag)
        w.key("tag").value(node.tag());
    // Position and bounds are in world points, while size, scale and rotation below are the node's
    // own values, without its ancestors' transforms.
    w.key("position").numbers({anchor.x, anchor.y});
    w.key("bounds").beginObject();
    w.key("x").value(bounds.origin.x);
    w.key("y").value(bounds.origin.y);
    w.key("width").value(bounds.size.width);
    w.key("height").value(bounds.size.height);
    w.endObject();
    w.key("size").numbers({node.contentSize().width, node.contentSize().height});
    w.key("scale").numbers({node.scaleX(), node.scaleY()});
    w.key("rotation").value(node.rotation());
    w.key("opacity").value(NodeInspector::displayedOpacity(node));
    // The node's own flag: a node under a hidden parent can still say true here.
    w.key("visible").value(node.isVisible());
    w.key("z").value(node.zOrder());
    if (f.text)
        w.key("text").value(*f.text);
    if (f.font)
        w.key("font").value(*f.font);
    if (f.fontSize)
        w.key("fontSize").value(*f.fontSize);
    if (f.color) {
        w.key("color").numbers({double(f.color->r), double(f.color->g), double(f.color->b)});
    }
    if (f.picture)
        w.key("picture").value(*f.picture);
    w.key("children").beginArray();
    const std::vector<Node*> children = node.children();
    for (Node* child : children)
        writeNode(w, *child);
    w.endArray();
    w.endObject();
}

}  // namespace

NodeFacts NodeInspector::facts(const Node& node) {
    NodeFacts f;
    f.engineClass = node.engineClass();
    f.gameClass = node.gameClass();
    probeNodeFacts(node, f);
    return f;
}

// Climbs until a parent does not cascade; ancestors above that one have no effect. Integer
// division rounds down at each level: 128 under a cascading parent drawn at 128 gives 128 * 128 /
// 255 = 64.
int NodeInspector::displayedOpacity(const Node& node) {
    const Node* parent = node.parent();
    if (!parent || !parent->cascadesOpacity())
        return node.opacity();
    return node.opacity() * displayedOpacity(*parent) / 255;
}

bool NodeInspector::isShown(const Node& node) {
    for (const Node* n = &node; n; n = n->parent()) {
        if (!n->isVisible())
            return false;
    }
    return true;
}

// Both conditions must hold on the same node: a scaled node at rest does not count, nor does an
// unscaled one that is moving. What the action does is not examined.
bool NodeInspector::isGrowing(const Node& node) {
    for (const Node* n = &node; n; n = n->parent()) {
        if ((n->scaleX() != 1 || n->scaleY() != 1) && n->numberOfRunningActions() > 0)
            return true;
    }
    return false;
}

Rect NodeInspector::worldBounds(const Node& node) {
    const Size s = node.contentSize();
    return node.nodeToWorldTransform().applyToRect(Rect(0, 0, s.width, s.height));
}

Vec2 NodeInspector::worldCentre(const Node& node) {
    const Size s = node.contentSize();
    const Affine toWorld = node.nodeToWorldTransform();
    // The anchor is used only when both sides are zero. A node 100 wide and 0 high still gives the
    // middle of its line, local (50, 0).
    if (s.width <= 0 && s.height <= 0)
        return toWorld.apply(node.anchorPointInPoints());
    return toWorld.apply(Vec2(s.width / 2, s.height / 2));
}

namespace {

// Rectangles that merely touch give a result of zero width or height instead of none. tapPoint
// needs this, since it passes a node without size as an empty rectangle at its anchor.
std::optional<Rect> intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 < x0 || y1 < y0)
        return std::nullopt;
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

// Narrows the node's rectangle first by `view`, then by each clipping ancestor, and stops once
// nothing is left. A node spanning x 0 to 100 in a view that starts at x 60 keeps 60 to 100, so
// the finger aims at x 80.
std::optional<Vec2> NodeInspector::tapPoint(const Node& node, const Rect& view) {
    const Size s = node.contentSize();
    const bool sized = s.width > 0 || s.height > 0;
    const Rect whole = sized ? worldBounds(node)
                             : Rect(node.nodeToWorldTransform().apply(node.anchorPointInPoints()), Size());
    std::optional<Rect> shown = intersect(whole, view);
    // Starts at the parent because a clip applies to a node's children, not to the node itself.
    for (const Node* n = node.parent(); n && shown; n = n->parent()) {
        if (const auto clip = clipRect(*n))
            shown = intersect(*shown, *clip);
    }
    if (!shown)
        return std::nullopt;
    // Whole in sight: its own middle, so a tile is hit where its picture is. Cut off: the
    // middle of what is left, never a point on the edge of a clip.
    if (*shown == whole)
        return worldCentre(node);
    return Vec2(shown->midX(), shown->midY());
}

void NodeInspector::forEachInDrawingOrder(Node* root, bool shownOnly, const std::function<void(Node&)>& fn) {
    if (!root)
        return;
    // The walk below sees only `root` and its descendants, so a hidden ancestor has to be looked
    // for here; otherwise a subtree on a hidden page would count as shown.
    for (const Node* n = root->parent(); n && shownOnly; n = n->parent()) {
        if (!n->isVisible())
            return;
    }
    visitInOrder(root, shownOnly, fn);
}

bool NodeInspector::matches(const Node& node, const NodeSelector& selector) {
    switch (selector.field) {
        case NodeSelector::Field::Class:
            // Either name will do, so an engine class name also finds nodes that have a game class
            // of their own.
            return selector.value == node.engineClass() || selector.value == node.gameClass();
        case NodeSelector::Field::Text: {
            const NodeFacts f = facts(node);
            // A node without text matches nothing here, as the optional is tested before it is
            // compared.
            return f.text && *f.text == selector.value;
        }
        case NodeSelector::Field::Picture: {
            const NodeFacts f = facts(node);
            return f.picture && *f.picture == selector.value;
        }
    }
    return false;
}

std::vector<Node*> NodeInspector::findAll(Node* root, const NodeSelector& selector) {
    std::vector<Node*> out;
    forEachInDrawingOrder(root, true, [&](Node& n) {
        if (matches(n, selector))
            out.push_back(&n);
    });
    return out;
}

Node* NodeInspector::find(Node* root, const NodeSelector& selector) {
    const auto all = findAll(root, selector);
    // The index counts from 0: with three matches 2 is the last valid one and 3 gives null.
    if (selector.index < 0 || static_cast<std::size_t>(selector.index) >= all.size())
        return nullptr;
    return all[static_cast<std::size_t>(selector.index)];
}

// One walk sorts candidates into three lists, and the first non-empty one in the order tiles,
// buttons, labels is returned whole. The kinds are never mixed, so one registered tile showing
// `text` hides all buttons and labels with the same text.
std::vector<Node*> NodeInspector::findTiles(Node* root, const std::string& text) {
    std::vector<Node*> tiles, buttons, labels;
    forEachInDrawingOrder(root, true, [&](Node& n) {
        if (const auto tile = TileKinds::tileOf(n)) {
            // The tap target may be a different node from the one visited, possibly outside the
            // part walked, so its own visibility is checked before it is taken.
            Node* target = tile->tapTarget ? const_cast<Node*>(tile->tapTarget) : &n;
            if (tile->letter == text && isShown(*target))
                tiles.push_back(target);
            // Leaves even when the letter differs: a registered tile is judged by its registered
            // letter and not tried as a button or label.
            return;
        }
        if (!isButton(n)) {
            const NodeFacts f = facts(n);
            if (f.text && *f.text == text && !insideButton(n))
                labels.push_back(&n);
            return;
        }
        // A button without a title compares unequal to any text, the empty one included.
        if (buttonTitle(n) == text)
            buttons.push_back(&n);
    });
    if (!tiles.empty())
        return tiles;
    return buttons.empty() ? labels : buttons;
}

std::string NodeInspector::dumpJson(Node* root) {
    JsonWriter w;
    if (!root) {
        w.null();
    } else {
        writeNode(w, *root);
    }
    return w.str() + "\n";
}

bool NodeInspector::writeDump(Node* root, const std::string& path) {
    // A null root is no failure: the file then holds just "null" and a newline.
    if (!writeFileAtomically(path, dumpJson(root))) {
        log("dump: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace qe
