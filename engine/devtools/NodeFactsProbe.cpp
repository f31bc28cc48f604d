#include "devtools/NodeFactsProbe.h"

#include "devtools/NodeInspector.h"
#include "scene/ColorLayer.h"
#include "scene/Node.h"

namespace qe {

void probeNodeFacts(const Node& node, NodeFacts& facts) {
    if (dynamic_cast<const ColorLayer*>(&node))
        facts.color = node.color();
}

bool isButton(const Node& node) {
    (void)node;
    return false;
}

bool insideButton(const Node& node) {
    for (const Node* n = node.parent(); n; n = n->parent()) {
        if (isButton(*n))
            return true;
    }
    return false;
}

std::optional<std::string> buttonTitle(const Node& node) {
    (void)node;
    return std::nullopt;
}

}  // namespace qe
