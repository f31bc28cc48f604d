// A page change through a colour: the outgoing page fades to the colour over the first
// half of the time, the incoming one appears out of it over the second half.
//
// Pass it to Director::pushScene/replaceScene in place of the incoming page; the director
// puts the incoming page on its stack and runs the fade (see Director.h for the order of
// the stage calls).
#pragma once

#include "base/RefPtr.h"
#include "scene/Scene.h"

namespace qe {

class ColorLayer;

class FadeTransition : public Scene {
public:
    // Retains `incoming`; null fails with a log line. `seconds` below 0 count as 0.
    static FadeTransition* create(float seconds, Scene* incoming, Color3B color = Color3B::kBlack);
    bool init(float seconds, Scene* incoming, Color3B color);
    using Scene::init;
    const char* engineClass() const override { return "FadeTransition"; }

    Scene* incoming() const { return incoming_.get(); }
    float duration() const { return duration_; }
    Color3B color() const { return color_; }

    // Director side: starts the fade from `outgoing` (may be null).
    void begin(Scene* outgoing);
    // Director side: advances by `dt`; true once the fade has ended.
    bool advance(float dt);
    bool isFinished() const { return elapsed_ >= duration_; }
    // Seconds since begin().
    float elapsed() const { return static_cast<float>(elapsed_); }
    // The colour's opacity now: 0 -> 255 over the first half, 255 -> 0 over the second.
    std::uint8_t coverOpacity() const;
    // Draws the outgoing page in the first half, the incoming one in the second, under the cover.
    void visit(Renderer& renderer, const Affine& parentToWorld) override;

private:
    RefPtr<Scene> incoming_;
    RefPtr<Scene> outgoing_;
    RefPtr<ColorLayer> cover_;
    float duration_ = 0;
    double elapsed_ = 0;
    Color3B color_;
};

}  // namespace qe
