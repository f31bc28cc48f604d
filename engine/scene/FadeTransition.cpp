/*
 * Shows one of two scenes under a colour layer, with the scene and the layer's opacity both
 * following from elapsed time. begin() comes first, to supply the outgoing scene and zero the
 * clock. advance() then moves the clock and the cover, and visit() draws the result.
 */
#include "scene/FadeTransition.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "scene/ColorLayer.h"

namespace qe {

FadeTransition* FadeTransition::create(float seconds, Scene* incoming, Color3B color) {
    return make<FadeTransition>(seconds, incoming, color);
}

bool FadeTransition::init(float seconds, Scene* incoming, Color3B color) {
    if (!incoming) {
        log("FadeTransition: no incoming page; pass the created page to fade to");
        return false;
    }
    if (!Scene::init())
        return false;
    incoming_ = incoming;
    duration_ = std::max(seconds, 0.0f);
    color_ = color;
    cover_ = ColorLayer::create(Color4B(color, 0));
    return true;
}

void FadeTransition::begin(Scene* outgoing) {
    outgoing_ = outgoing;
    elapsed_ = 0;
    cover_->setOpacity(coverOpacity());
}

bool FadeTransition::advance(float dt) {
    elapsed_ = std::min<double>(elapsed_ + std::max(dt, 0.0f), duration_);
    cover_->setOpacity(coverOpacity());
    markChanged();
    // The outgoing scene is held until the end, although it stops being drawn at the midpoint.
    if (isFinished())
        outgoing_.reset();
    return isFinished();
}

std::uint8_t FadeTransition::coverOpacity() const {
    if (duration_ <= 0)
        return 0;
    const double half = duration_ / 2;
    // Over 2 seconds, 0.5 and 1.5 elapsed both give k = 0.5, opacity 128; at 1.0 the opaque cover
    // hides the switch of scenes.
    const double k = elapsed_ < half ? elapsed_ / half : 1 - (elapsed_ - half) / half;
    return static_cast<std::uint8_t>(std::lround(255 * std::clamp(k, 0.0, 1.0)));
}

void FadeTransition::visit(Renderer& renderer, const Affine& parentToWorld) {
    Scene* shown = elapsed_ < duration_ / 2.0 ? outgoing_.get() : incoming_.get();
    if (shown)
        shown->visit(renderer, parentToWorld);
    cover_->visit(renderer, parentToWorld);
}

}  // namespace qe
