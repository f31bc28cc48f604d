// One frame of the test game page mid-word: 26 tiles, a meaning of three lines, the
// countdown ticking, the bars growing and the input prompt blinking; update and draw into
// the offscreen software renderer, 640 x 1136 points at one pixel a point and at the default
// window's scale (542 x 962). Goal on one core: under 1.5 ms. Counters: "frames_drawn", the
// share of frames that redrew any pixel, and "redrawn", the share of the output redrawn per
// frame on average.
#include <benchmark/benchmark.h>

#include <string>

#include "RedrawCounters.h"
#include "core/Director.h"
#include "data/WordDB.h"
#include "render/OffscreenRenderer.h"
#include "scene/Scene.h"
#include "testing/EngineHarness.h"
#include "testmode/SpellTestPage.h"
#include "ui/Label.h"

namespace {

// Three lines in the game page's box at 48 points, 640 points wide.
constexpr const char* kThreeLineMeaning = "v. 认为某事物与另一事物相等；相当于；等于；把它们等同看待";

void BM_TestPageMidWord(benchmark::State& state) {
    state.SetLabel(std::to_string(state.range(0)) + " pixels wide");
    qe::EngineHarness harness({.language = qe::Language::Chinese,
                               .seed = 3,
                               .assetRoot = QUORBLE_TEST_ASSET_DIR,
                               .pixelsPerPoint = static_cast<float>(state.range(0)) / 640});
    WordDB::closeShared();  // the shipped list, copied into this run's directory
    harness.runScene(qe::Scene::create());
    qe::Director::shared().pushScene(SpellTestPage::scene(SPELL_GAME_TEST_MEDIUM));
    harness.step();
    auto* page = harness.find<SpellTestPage>("class=SpellTestPage");
    if (page == nullptr || page->curWord == nullptr) {
        state.SkipWithError("no test page or no word");
        return;
    }
    page->meaningLabel->setString(kThreeLineMeaning);
    harness.advance(0.5);  // pictures loaded, labels rendered: the steady state
    if (page->meaningLabel->lineCount() != 3) {
        state.SkipWithError("the meaning does not take three lines");
        return;
    }
    RedrawCounters counters(harness.renderer());
    for (auto _ : state) {
        if (page->countdown.remainTicks < 100) {
            state.PauseTiming();
            page->countdown.remainTicks = 700;  // the countdown never runs out
            state.ResumeTiming();
        }
        harness.step();
        counters.count();
    }
    counters.report(state);
    state.counters["triangles"] = static_cast<double>(harness.renderer().trianglesLastFrame());
    state.counters["meaningPoints"] = page->meaningLabel->fittedFontSize();
    WordDB::closeShared();
}

}  // namespace

BENCHMARK(BM_TestPageMidWord)->Arg(640)->Arg(542)->Unit(benchmark::kMillisecond);
