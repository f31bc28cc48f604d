/*
 * Frames share ownership of their texture, so a frame keeps its picture alive even after other
 * owners let go.
 */
#include "ui/SpriteFrame.h"

namespace qe {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, const std::string& name) {
    if (!texture)
        return nullptr;
    return make<SpriteFrame>(texture, rect, name);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, const std::string& name) {
    texture_ = texture;
    rect_ = rect;
    name_ = name;
    return true;
}

}  // namespace qe
