/*
 * Feeds a colour's RGB part and alpha into the node's colour and opacity, so draw() fills the
 * content rectangle with the displayed values, after any cascade from the parent.
 */
#include "scene/ColorLayer.h"

#include "core/Director.h"
#include "render/Renderer.h"

namespace qe {

ColorLayer* ColorLayer::create(Color4B color) {
    const Size win = Director::shared().winSize();
    return create(color, win.width, win.height);
}

ColorLayer* ColorLayer::create(Color4B color, float width, float height) {
    return make<ColorLayer>(color, width, height);
}

bool ColorLayer::init(Color4B color, float width, float height) {
    if (!Layer::init())
        return false;
    setColor(color.rgb());
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void ColorLayer::draw(Renderer& renderer, const Affine& nodeToWorld) {
    const Size size = contentSize();
    // The rectangle starts at the node's own origin, since nodeToWorld already carries position,
    // scale and rotation.
    renderer.fillRect(nodeToWorld, Rect(0, 0, size.width, size.height),
                      Color4B(displayedColor(), displayedOpacity()));
}

}  // namespace qe
