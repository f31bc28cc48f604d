// A picture on the stage: a whole texture, part of one, or a sprite-sheet frame.
//
// Anchor (0.5, 0.5) by default, so the position is the picture's centre. One texture
// pixel is one point. The node's colour multiplies the picture's and its displayed
// opacity fades it. A sprite whose picture is missing is empty (size 0, draws nothing),
// after one log line from the texture cache.
#pragma once

#include <string>

#include "base/RefPtr.h"
#include "render/Texture.h"
#include "scene/Node.h"
#include "ui/SpriteFrame.h"

namespace qe {

class Sprite : public Node {
public:
    // An empty sprite (no picture).
    static Sprite* create();
    // The picture at asset path `path`, whole.
    static Sprite* create(const std::string& path);
    // `rect` (pixels, y down) of the picture at `path`.
    static Sprite* create(const std::string& path, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // The frame called `name` of a loaded sprite sheet (empty when it is not loaded).
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithTexture(Texture* texture, const Rect& rect);
    const char* engineClass() const override { return "Sprite"; }

    // Shows the whole picture at `path` (size follows it).
    void setTexture(const std::string& path);
    // Shows all of `texture` (may be null: empty).
    void setTexture(Texture* texture);
    Texture* texture() const { return texture_.get(); }
    // The part of the texture shown, in pixels; the content size follows it.
    void setTextureRect(const Rect& rect);
    const Rect& textureRect() const { return rect_; }
    // Shows `frame` (its texture and rectangle).
    void setSpriteFrame(SpriteFrame* frame);
    // The frame shown when it came from a frame, else null.
    SpriteFrame* spriteFrame() const { return frame_.get(); }
    // Whether the sprite shows `frame` now.
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // What is shown: the asset path, else the frame's name, else the texture's name.
    const std::string& picturePath() const;

    // Mirrors the picture about its vertical (x) or horizontal (y) centre line.
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

private:
    RefPtr<Texture> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
    bool flipX_ = false;
    bool flipY_ = false;
    std::string path_;
};

}  // namespace qe
