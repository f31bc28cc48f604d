// A page: the root of what the director shows. Window-sized, lower-left corner at its
// position; everything on the page is its descendant.
#pragma once

#include "scene/Node.h"

namespace qe {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* engineClass() const override { return "Scene"; }
};

}  // namespace qe
