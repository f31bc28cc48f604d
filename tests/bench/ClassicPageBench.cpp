// One frame of the classic game page mid-word (the countdown ticking, the bars growing, two
// tiles placed and one on its way), update and draw into the offscreen software renderer
// at 640 x 1136 points. Goal on one core: under 1.5 ms. Argument 1 draws every frame whole;
// 0 redraws only what changed, as the window does (counter "redrawn": the share of the
// output redrawn a frame).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "classic/SpellGamePage.h"
#include "data/WordDB.h"
#include "platform/FileUtils.h"
#include "render/OffscreenRenderer.h"
#include "testing/EngineHarness.h"
#include "widgets/SpellLetterButton.h"

namespace {

void BM_ClassicPageMidWord(benchmark::State& state) {
    qe::EngineHarness harness({.seed = 3, .assetRoot = QUORBLE_TEST_ASSET_DIR});
    WordDB::closeShared();  // the shipped list, copied into this run's directory
    harness.runScene(SpellGamePage::scene(4));
    harness.advance(1.0);  // every tile shown
    auto* page = harness.find<SpellGamePage>("class=SpellGamePage");
    if (page == nullptr || page->curWord == nullptr) {
        state.SkipWithError("no game page or no word");
        return;
    }
    auto tap = [&harness](SpellLetterButton* tile) {
        harness.tap(tile->convertToWorldSpace(qe::Vec2(0, 0)));
    };
    tap(page->letterButtons[0]);
    tap(page->letterButtons[1]);
    harness.advance(0.5);
    const bool whole = state.range(0) != 0;
    double redrawn = 0;
    int frames = 0;
    for (auto _ : state) {
        if (whole)
            harness.renderer().invalidate();
        // Every 12 frames the third tile starts a move into its vacancy or back home, so a
        // tile is always travelling; the countdown never runs out.
        if (++frames % 12 == 0) {
            state.PauseTiming();
            page->letter_button_pressed(page->letterButtons[2]);
            page->countdown.remainTicks = 700;
            state.ResumeTiming();
        }
        harness.step();
        redrawn += static_cast<double>(harness.renderer().pixelsRedrawnLastFrame());
    }
    const SDL_Surface* out = harness.renderer().surface();
    state.counters["redrawn"] = redrawn / (static_cast<double>(out->w) * out->h) / frames;
    state.counters["triangles"] = static_cast<double>(harness.renderer().trianglesLastFrame());
    WordDB::closeShared();
}

}  // namespace

BENCHMARK(BM_ClassicPageMidWord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
