// A layer filled with one colour (its colour and opacity), window-sized by default.
#pragma once

#include "scene/Layer.h"

namespace qe {

class ColorLayer : public Layer {
public:
    // The window's size.
    static ColorLayer* create(Color4B color);
    static ColorLayer* create(Color4B color, float width, float height);
    bool init(Color4B color, float width, float height);
    using Layer::init;
    const char* engineClass() const override { return "ColorLayer"; }

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;
};

}  // namespace qe
