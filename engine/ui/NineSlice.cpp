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

    // Source columns and rows in pixels (y down), destination columns and rows in points
    // (y up, so the picture's top row of parts goes on top).
    const float sx[4] = {0, insets_.minX(), insets_.maxX(), pic.width};
    const float sy[4] = {0, insets_.minY(), insets_.maxY(), pic.height};
    float left = sx[1], right = pic.width - sx[2];
    float top = sy[1], bottom = pic.height - sy[2];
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
    const float dx[4] = {0, left, size.width - right, size.width};
    const float dy[4] = {size.height, size.height - top, bottom, 0};  // from the top row down

    const Color4B tint(displayedColor(), displayedOpacity());
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect src(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
            const Rect dst(dx[col], dy[row + 1], dx[col + 1] - dx[col], dy[row] - dy[row + 1]);
            if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 || dst.size.height <= 0)
                continue;
            renderer.drawTexture(nodeToWorld, dst, *texture_, src, tint);
        }
    }
}

}  // namespace qe
