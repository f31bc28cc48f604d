// The end of a game's time on a game page: the cover that takes every touch meant for the
// tiles, "TIME UP!" over it, and after a wait the switch the page makes to its result page.
#pragma once

#include <functional>

#include "base/Geometry.h"

namespace qe {
class Node;
}
class SpellPauseLayer;

struct SpellTimeUp {
    // Adds a SpellPauseLayer ("Time is up!") over `page` and returns it, shows the tip
    // "TIME UP!" at `tip` (in the running page container) for `hold` seconds, and calls
    // `then` after `wait` seconds, timed by an action on the cover, so the call dies with
    // the page. Without a cover (its set-up failed) the tip still shows, a log line names
    // `owner`, `then` is called at once and null is returned.
    static SpellPauseLayer* show(qe::Node* page, const char* owner, qe::Vec2 tip, float hold, float wait,
                                 std::function<void()> then);
};
