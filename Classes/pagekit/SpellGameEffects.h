// The moves a game page plays on a judged word: the "+1" that flies to the score, and the
// sideways shake of a wrong word.
#pragma once

#include <functional>

#include "base/Geometry.h"

namespace qe {
class Label;
class Node;
}  // namespace qe

struct SpellGameEffects {
    // The "+1": it fades in over kFlightFadeSeconds, then flies over kFlightMoveSeconds.
    static constexpr float kFlightFadeSeconds = 0.06f;
    static constexpr float kFlightMoveSeconds = 0.8f;
    // Each of the shake's five steps.
    static constexpr float kShakeStepSeconds = 0.08f;

    // Adds a "+1" in the big-number font (48 × the layout scale) and `color` to `page` at
    // `from`, transparent, and flies it to `to`; `landed` gets the label when it has
    // arrived (the label is still on the page: the caller removes it). Returns the label.
    static qe::Label* flyPoint(qe::Node* page, qe::Vec2 from, qe::Vec2 to, qe::Color3B color,
                               std::function<void(qe::Node*)> landed);

    // Shakes `node` by `amplitude` points left, right, left, right and back, each step a
    // move by an offset (so a move that runs beside it is kept); `then`, when set, after the
    // last step.
    static void shakeBy(qe::Node* node, float amplitude, std::function<void()> then);
    // The same shake as moves to points around where `node` stands now, so it ends exactly
    // there.
    static void shakeAround(qe::Node* node, float amplitude, std::function<void()> then);
};
