/*
 * Plays each effect as one action sequence on the node it moves, so the steps follow one another
 * and the callback comes last. The two shakes share runShake() and differ only in whether their
 * steps are offsets or fixed points.
 */
#include "pagekit/SpellGameEffects.h"

#include <utility>
#include <vector>

#include "actions/CallBack.h"
#include "actions/FadeIn.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "ui/Label.h"
#include "util/SpellPageStyle.h"

namespace {

// The steps are taken by value so the callback can be added as one more; an unset one adds
// nothing.
void runShake(qe::Node* node, std::vector<qe::Action*> steps, std::function<void()> then) {
    if (then)
        steps.push_back(qe::CallBack::create(std::move(then)));
    node->runAction(qe::Sequence::create(steps));
}

}  // namespace

qe::Label* SpellGameEffects::flyPoint(qe::Node* page, qe::Vec2 from, qe::Vec2 to, qe::Color3B color,
                                      std::function<void(qe::Node*)> landed) {
    qe::Label* flight = qe::Label::create("+1", kSpellNumberFont, 48 * spellLayoutScale());
    flight->setColor(color);
    flight->setPosition(from);
    // Hidden at first, so that the fade-in has something to raise.
    flight->setOpacity(0);
    page->addChild(flight);
    flight->runAction(qe::Sequence::create(qe::FadeIn::create(kFlightFadeSeconds),
                                           qe::MoveTo::create(kFlightMoveSeconds, to),
                                           qe::CallBack::create(std::move(landed))));
    return flight;
}

void SpellGameEffects::shakeBy(qe::Node* node, float amplitude, std::function<void()> then) {
    const float a = amplitude;
    const float step = kShakeStepSeconds;
    // The offsets add up to zero: with an amplitude of 10 the node stands at -10, 10, -10, 10 and
    // 0 from its start.
    runShake(node,
             {qe::MoveBy::create(step, qe::Vec2(-a, 0)), qe::MoveBy::create(step, qe::Vec2(2 * a, 0)),
              qe::MoveBy::create(step, qe::Vec2(-2 * a, 0)), qe::MoveBy::create(step, qe::Vec2(2 * a, 0)),
              qe::MoveBy::create(step, qe::Vec2(-a, 0))},
             std::move(then));
}

void SpellGameEffects::shakeAround(qe::Node* node, float amplitude, std::function<void()> then) {
    // Call this with the node at rest, since the point read here is where the last step leaves it.
    const qe::Vec2 p = node->position();
    const float step = kShakeStepSeconds;
    runShake(node,
             {qe::MoveTo::create(step, qe::Vec2(p.x - amplitude, p.y)),
              qe::MoveTo::create(step, qe::Vec2(p.x + amplitude, p.y)),
              qe::MoveTo::create(step, qe::Vec2(p.x - amplitude, p.y)),
              qe::MoveTo::create(step, qe::Vec2(p.x + amplitude, p.y)), qe::MoveTo::create(step, p)},
             std::move(then));
}
