// One frame of the menu page (actions, timers and drawing into the offscreen software
// renderer at 640 x 1136): at rest, and while the sheet glides after a fling. Goal: under
// 1.5 ms on one core.
#include <benchmark/benchmark.h>

#include "core/Director.h"
#include "data/SpellMusic.h"
#include "front/SpellMenuPage.h"
#include "render/OffscreenRenderer.h"
#include "testing/EngineHarness.h"
#include "ui/ScrollView.h"

namespace {

qe::EngineHarness::Options options(qe::Language language) {
    qe::EngineHarness::Options o;
    o.language = language;
    o.assetRoot = QUORBLE_TEST_ASSET_DIR;
    return o;
}

SpellMenuPage* showMenu(qe::EngineHarness& harness) {
    SpellMusic::sharedMusic()->init();
    harness.runScene(SpellMenuPage::scene());
    harness.advance(0.5);  // pictures loaded, labels rendered: the steady state
    return harness.find<SpellMenuPage>("class=SpellMenuPage");
}

void BM_MenuFrame(benchmark::State& state) {
    const bool chinese = state.range(0) != 0;
    qe::EngineHarness harness(options(chinese ? qe::Language::Chinese : qe::Language::English));
    showMenu(harness);
    for (auto _ : state)
        harness.step();
    state.counters["drawCalls"] = static_cast<double>(harness.renderer().drawCallsLastFrame());
    state.SetLabel(chinese ? "Chinese, 13 buttons" : "English, 10 buttons");
}

void BM_MenuFrameScrolling(benchmark::State& state) {
    qe::EngineHarness harness(options(qe::Language::Chinese));
    SpellMenuPage* menu = showMenu(harness);
    qe::ScrollView* view = menu->scrollView;
    const float top = view->contentOffset().y;
    bool down = true;
    for (auto _ : state) {
        if (!view->isMoving()) {
            // A new glide from one end of the sheet to the other.
            view->setContentOffsetInDuration({0, down ? 0.0f : top}, 0.5f);
            down = !down;
        }
        harness.step();
    }
}

}  // namespace

BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFrameScrolling)->Unit(benchmark::kMillisecond);
