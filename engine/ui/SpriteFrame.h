// A rectangle of a texture that a sprite can show: a whole picture or one frame of a
// sprite sheet.
#pragma once

#include <string>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/RefPtr.h"
#include "render/Texture.h"

namespace qe {

class SpriteFrame : public Ref {
public:
    // `rect` in texture pixels, y down from the top-left. Retains `texture` (non-null).
    // Autoreleased; null when `texture` is null.
    static SpriteFrame* create(Texture* texture, const Rect& rect, const std::string& name = {});
    bool init(Texture* texture, const Rect& rect, const std::string& name);

    Texture* texture() const { return texture_.get(); }
    // The frame's rectangle in the texture, in pixels.
    const Rect& rect() const { return rect_; }
    // Its size in points (one texture pixel per point).
    Size size() const { return rect_.size; }
    const std::string& name() const { return name_; }

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    std::string name_;
};

}  // namespace qe
