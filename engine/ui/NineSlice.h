// A picture stretched to any size by its nine parts: the corners keep their size, the
// edges stretch along one axis, the middle along both.
//
// The insets are the middle rectangle of the picture in pixels (y down from its top-left);
// by default its middle third. Anchor (0.5, 0.5); the content size starts as the
// picture's size and can be set to anything; node scale applies on top. When the content
// is smaller than the two corners together, the corners shrink in proportion.
#pragma once

#include <string>

#include "base/RefPtr.h"
#include "render/Texture.h"
#include "scene/Node.h"

namespace qe {

class NineSlice : public Node {
public:
    // The picture at asset path `path` with the middle-third insets. A missing picture
    // gives an empty node (size 0), after one log line.
    static NineSlice* create(const std::string& path);
    // With `insets`, the middle rectangle in picture pixels.
    static NineSlice* create(const std::string& path, const Rect& insets);
    static NineSlice* createWithTexture(Texture* texture);

    bool init() override;
    const char* engineClass() const override { return "NineSlice"; }

    // Replaces the picture, keeping the content size when one was set.
    void setTexture(Texture* texture);
    Texture* texture() const { return texture_.get(); }
    const std::string& picturePath() const { return path_; }
    // The picture's own size in pixels.
    Size originalSize() const;
    void setInsets(const Rect& insets);
    const Rect& insets() const { return insets_; }
    // A preferred size: the same as the content size.
    void setPreferredSize(Size size) { setContentSize(size); }
    Size preferredSize() const { return contentSize(); }

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

private:
    static Rect middleThird(const Texture* texture);

    RefPtr<Texture> texture_;
    Rect insets_;
    std::string path_;
};

}  // namespace qe
