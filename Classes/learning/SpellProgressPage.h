// The progress page: the word book's counts and the days in a row played at the top, then
// for each mode of the device language a chart of its latest scores (SpellScoreChart) with
// the games, the best and the last score written beside it, on a sheet that scrolls.
//
// Keys (desktop play): Escape is the back button. The page reads the word book and the day
// once, when it is built.
#pragma once

#include <string>
#include <vector>

#include "base/Create.h"
#include "learning/SpellLearnPage.h"
#include "learning/SpellProgress.h"

namespace qe {
class Label;
class Scene;
class ScrollView;
}  // namespace qe

class SpellScoreChart;

class SpellProgressPage : public qe::Creatable<SpellProgressPage, SpellLearnPage> {
public:
    // A new page container holding a new progress page; null when building fails.
    static qe::Scene* scene();

    bool init() override;

    // The modes the page charts in the device language, in menu order.
    static std::vector<int> chartedModes(bool chinese);
    // A mode's name in the device language ("3 LETTERS", "三个字母").
    static const char* modeName(int type, bool chinese);

    SpellProgress progress;
    qe::Label* summaryLabel = nullptr;
    qe::ScrollView* sheet = nullptr;
    // One chart per charted mode, in order.
    std::vector<SpellScoreChart*> charts;
};
