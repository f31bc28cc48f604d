/*
 * Stretches a picture over the node's content size while its corners keep their size, one point
 * per picture pixel. The insets mark the stretchable middle in picture pixels, counted from the
 * top-left; draw() turns them into four column and four row edges, each pairing a place in the
 * picture with one in the node. Setting a texture resets the insets, so custom ones must be set
 * after it.
 */
#include "ui/NineSlice.h"

#include <algorithm>

#include "render/Renderer.h"
#include "render/TextureCache.h"

namespace qe {

NineSlice* NineSlice::create(const std::string& path) {
    NineSlice* node = createWithTexture(TextureCache::shared().get(path));
    node->path_ = path;
    return node;
}

NineSlice* NineSlice::create(const std::string& path, const Rect& insets) {
    NineSlice* node = create(path);
    // Comes after create(), because setInsets() clamps to the texture's size.
    node->setInsets(insets);
    return node;
}

NineSlice* NineSlice::createWithTexture(Texture* texture) {
    NineSlice* node = make<NineSlice>();
    node->setTexture(texture);
    node->setContentSize(node->originalSize());
    return node;
}

bool NineSlice::init() {
    if (!Node::init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// A picture of 30 by 60 gives Rect(10, 20, 10, 20); no texture gives an empty rectangle.
Rect NineSlice::middleThird(const Texture* texture) {
    if (!texture)
        return Rect();
    const float w = static_cast<float>(texture->pixelWidth());
    const float h = static_cast<float>(texture->pixelHeight());
    return Rect(w / 3, h / 3, w / 3, h / 3);
}

void NineSlice::setTexture(Texture* texture) {
    texture_ = texture;
    insets_ = middleThird(texture);
    markChanged();
}

Size NineSlice::originalSize() const {
    return texture_ ? texture_->pixelSize() : Size();
}

void NineSlice::setInsets(const Rect& insets) {
    const Size pic = originalSize();
    // Insets outside the picture would sample beyond it; keep them inside.
    const float x0 = std::clamp(insets.minX(), 0.0f, pic.width);
    const float y0 = std::clamp(insets.minY(), 0.0f, pic.height);
    // The lower bound is x0, so the width cannot turn negative. In a picture 30 wide, insets from
    // 20 to 40 become 20 to 30.
    const float x1 = std::clamp(insets.maxX(), x0, pic.width);
    const float y1 = std::clamp(insets.maxY(), y0, pic.height);
    insets_ = Rect(x0, y0, x1 - x0, y1 - y0);
    markChanged();
}

void NineSlice::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (!texture_)
        return;
    const Size pic = originalSize();
    const Size size = contentSize();
    if (size.width <= 0 || size.height <= 0)
        return;

    const float sx[4] = {0, insets_.minX(), insets_.maxX(), pic.width};
    const float sy[4] = {0, insets_.minY(), insets_.maxY(), pic.height};
    float left = sx[1], right = pic.width - sx[2];
    float top = sy[1], bottom = pic.height - sy[2];
    // A node narrower than both side columns shrinks them in proportion so they do not overlap: 10
    // and 30 in a width of 20 become 5 and 15, leaving no middle.
    if (left + right > size.width) {
        const float k = size.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > size.height) {
        const float k = size.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    // With side columns of 10 and a node 100 wide, the node's edges are 0, 10, 90 and 100, so only
    // the middle column takes up the extra width.
    const Renderer::SliceEdges columns{{sx[0], sx[1], sx[2], sx[3]},
                                       {0, left, size.width - right, size.width}};
    // Picture rows run down from the top, node rows up from the bottom.
    const Renderer::SliceEdges rows{{sy[0], sy[1], sy[2], sy[3]},
                                    {size.height, size.height - top, bottom, 0}};
    renderer.drawTextureSliced(nodeToWorld, *texture_, columns, rows,
                               Color4B(displayedColor(), displayedOpacity()));
}

}  // namespace qe
