/*
 * Turns the number of right words stored per word length into the grade ceiling for that length.
 * playGameOnce() raises the count in the settings, and getGameMaxHardLevel() reads it back through
 * getGameTimes() and looks it up in a step table. Nothing is cached here, so a new count affects
 * the very next ceiling asked for.
 */
#include "data/SpellGameLog.h"

#include "base/Log.h"
#include "platform/Settings.h"

namespace {

// A null key marks a length without a counter; the callers test for it before they touch the
// settings.
const char* keyFor(int length) {
    switch (length) {
        case 3:
            return "SPELL_KEY_GAME3_TIMES";
        case 4:
            return "SPELL_KEY_GAME4_TIMES";
        case 5:
            return "SPELL_KEY_GAME5_TIMES";
        default:
            return nullptr;
    }
}

struct Step {
    int fromCount;
    int ceiling;
};

// Steps of the ceiling per word length, by the first count at which each takes effect.
constexpr Step kSteps3[] = {{0, 2}, {5, 3}, {20, 4}, {30, 5}, {50, 50}};
constexpr Step kSteps4[] = {{0, 2}, {10, 3}, {50, 4}, {80, 5}, {100, 6}, {200, 7}, {300, 9}, {500, 50}};
constexpr Step kSteps5[] = {{0, 2}, {10, 3}, {30, 4}, {50, 5}, {120, 6}, {200, 7}, {300, 50}};

// The last step whose fromCount is reached wins, so the rows must stay in ascending order. With
// kSteps3, a count of 19 passes 0 and 5 and gives 3, while 20 gives 4. A count below zero matches
// no step and keeps the first ceiling.
template <size_t N>
int ceilingOf(const Step (&steps)[N], int count) {
    int ceiling = steps[0].ceiling;
    for (const Step& step : steps) {
        if (count >= step.fromCount)
            ceiling = step.ceiling;
    }
    return ceiling;
}

}  // namespace

SpellGameLog* SpellGameLog::sharedLog() {
    static SpellGameLog* instance = new SpellGameLog();
    return instance;
}

bool SpellGameLog::playGameOnce(int length) {
    const char* key = keyFor(length);
    if (!key) {
        qe::log("play game%d once: %d", length, 1);
        return true;
    }
    // The stored count is outside input: a count already at the top stays there.
    auto& settings = qe::Settings::shared();
    const int times = settings.addInt(key, 1);
    qe::log("play game%d once: %d", length, times);
    settings.flush();
    return true;
}

int SpellGameLog::getGameTimes(int length) {
    const char* key = keyFor(length);
    return key != nullptr ? qe::Settings::shared().getInt(key) : 0;
}

int SpellGameLog::getGameMaxHardLevel(int length) {
    const int times = getGameTimes(length);
    qe::log("wordlen:%d time:%d", length, times);
    switch (length) {
        case 3:
            return ceilingOf(kSteps3, times);
        case 4:
            return ceilingOf(kSteps4, times);
        case 5:
            return ceilingOf(kSteps5, times);
        default:
            return 50;
    }
}

int SpellGameLog::getGameMinHardLevel(int /*length*/) {
    return 0;
}
