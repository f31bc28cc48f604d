/*
 * Builds each animation by chaining timed steps into a sequence and, where it should go on,
 * wrapping that sequence in a repeat. Scale and rotation steps aim at absolute values, while the
 * waggle uses relative moves and so works from wherever the node stands.
 */
#include "widgets/KvAction.h"

#include <vector>

#include "actions/Delay.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/MoveBy.h"
#include "actions/Repeat.h"
#include "actions/RepeatForever.h"
#include "actions/RotateTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"

namespace {
constexpr float kBounceStep = 0.08f;
}

// With a 0.1 and b 1 the scale goes 1.1, 1, 0.9, 1.
qe::Action* KvAction::bounceAction(float a, float b) {
    return qe::Sequence::create(qe::ScaleTo::create(kBounceStep, b + a), qe::ScaleTo::create(kBounceStep, b),
                                qe::ScaleTo::create(kBounceStep, b - a), qe::ScaleTo::create(kBounceStep, b));
}

// A cycle lasts 7t + r: six swings, the return to upright and the rest. With t 0.05 and r 1 that
// is 1.35 s.
qe::Action* KvAction::regular_shake(float a, float t, float r, int n) {
    std::vector<qe::Action*> steps;
    for (int swing = 0; swing < 3; ++swing) {
        steps.push_back(qe::RotateTo::create(t, a));
        steps.push_back(qe::RotateTo::create(t, -a));
    }
    steps.push_back(qe::RotateTo::create(t, 0));
    steps.push_back(qe::Delay::create(r));
    qe::Action* cycle = qe::Sequence::create(steps);
    // Tested before the cast, which would turn -1 into a huge count.
    if (n == -1)
        return qe::RepeatForever::create(cycle);
    return qe::Repeat::create(cycle, static_cast<unsigned>(n));
}

qe::Action* KvAction::waggle_up_down(float d, float t) {
    // The four moves add up to zero, so cycles do not drift; stopping midway leaves the node
    // displaced.
    return qe::RepeatForever::create(
        qe::Sequence::create(qe::MoveBy::create(t, qe::Vec2(0, -d)), qe::MoveBy::create(t, qe::Vec2(0, d)),
                             qe::MoveBy::create(t, qe::Vec2(0, d)), qe::MoveBy::create(t, qe::Vec2(0, -d))));
}

qe::Action* KvAction::vertical_stretch(float e, float t, float r, float b) {
    std::vector<qe::Action*> steps;
    for (int i = 0; i < 3; ++i) {
        steps.push_back(qe::ScaleTo::create(t, b, b + e));
        steps.push_back(qe::ScaleTo::create(t, b, b));
    }
    steps.push_back(qe::Delay::create(r));
    return qe::RepeatForever::create(qe::Sequence::create(steps));
}

qe::Action* KvAction::input_cursor_anim() {
    // The closing 0.28 s and the next opening 0.72 s join into one hidden second. A delay leaves
    // opacity alone, so the first one hides nothing unless the node starts transparent.
    return qe::RepeatForever::create(qe::Sequence::create(qe::Delay::create(0.72f), qe::FadeIn::create(0.9f),
                                                          qe::Delay::create(0.64f), qe::FadeOut::create(0.9f),
                                                          qe::Delay::create(0.28f)));
}
