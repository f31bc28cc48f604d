// A game page's countdown: a budget of ticks counted down one per step, the two time bars
// that grow from the bottom edge with the share used up, the seconds left on a clock label,
// and a signal as the last seconds begin. In the last seconds the clock and the bars turn
// red and a soft tick sounds as each second begins (an effect: the effects switch rules it).
//
// The page schedules its own tick method every kTickSeconds and calls step() from it, so the
// timer stops with the page (pushed over, popped) and its tick keeps the page's name. The
// count may go below 0 when the page lets the tick run on (a classic row still judged).
#pragma once

#include <functional>
#include <optional>

#include "base/Geometry.h"

namespace qe {
class ColorLayer;
class Label;
}  // namespace qe

class SpellCountdown {
public:
    // Seconds per tick, and ticks per second.
    static constexpr float kTickSeconds = 0.02f;
    static constexpr int kTicksPerSecond = 50;
    // The last-seconds signal covers this many seconds.
    static constexpr int kLastSeconds = 5;

    // Ticks left of the budget, and the budget; 0 before the first start().
    int remainTicks = 0;
    int totalTicks = 0;

    // Called with 5, 4, 3, 2 and 1 as each of the last five seconds begins (the tick that
    // leaves 250, 200, ... 50 ticks). Unset: nothing is called.
    std::function<void(int secondsLeft)> onLastSeconds;

    // The bars that step() fills (children of the page, not owned) and the height they
    // reach when the budget is used up; fills them once.
    void attachBars(qe::ColorLayer* left, qe::ColorLayer* right, float height);
    // From the next step on, shows the whole seconds left on `label` (a child of the page, not
    // owned), formatted by
    // the printf format `format` (one %d), until the last seconds in `color`, or without one
    // in the theme's colour of each start() made readable on the page (spellTextOnPage).
    // Rounded up, the number changes as each second begins, with the tick (a 6-second budget
    // reads 6, and 5 in red when five seconds are left); `roundUp` false shows whole
    // seconds gone by, secondsLeft().
    void attachClock(qe::Label* label, const char* format = "%d", std::optional<qe::Color3B> color = {},
                     bool roundUp = true);
    // A new budget of `ticks`, both bars in `theme` and the clock in its colour (its number
    // follows at the first step).
    void start(int ticks, qe::Color3B theme);
    // One tick less, the bars filled, and the last-seconds signal; the ticks left.
    int step();
    // Ends the countdown early: true, with no ticks left, when ticks remained (the page then
    // unschedules its tick); false and nothing changed otherwise.
    bool stop();
    // Sets both bars to the share of the height used up: none at a full budget (and while
    // there is none), all of it at 0 ticks left.
    void fillBars() const;
    // Whole seconds left, as a countdown label shows them.
    int secondsLeft() const { return remainTicks / kTicksPerSecond; }

private:
    qe::ColorLayer* leftBar_ = nullptr;
    qe::ColorLayer* rightBar_ = nullptr;
    float height_ = 0;
    qe::Color3B theme_;
    qe::Label* clock_ = nullptr;
    std::optional<qe::Color3B> clockColor_;
    const char* clockFormat_ = "%d";
    bool clockRoundsUp_ = true;
    // Shows the seconds left on the clock.
    void showClock() const;
    // The clock and the bars in the last seconds' red, or back in their own colours.
    void paint(bool lastSeconds) const;
};
