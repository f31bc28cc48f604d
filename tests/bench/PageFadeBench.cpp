// The frames of the game's page fade (0.6 s through the fade colour), drawn into the offscreen
// software renderer at the default window's scale (542 x 962): a classic game fading to its
// result page, and the result page's replay fading back to a new game. Each iteration runs
// both fades twice, once with every frame drawn whole, as SDL draws the page and blends the
// colour over it (what every fade frame cost before the cover was kept apart), and once with
// the colour blended over the pixels kept under it. The main thread's CPU time per frame is
// measured (the machine may be shared). Counters: whole_ms and kept_ms, the mean CPU time of
// a fade frame each way, and ratio, kept over whole.
#include <benchmark/benchmark.h>
#include <time.h>

#include <functional>

#include "classic/SpellGamePage.h"
#include "classic/SpellScorePage.h"
#include "core/Director.h"
#include "data/SpellMusic.h"
#include "data/WordDB.h"
#include "pagekit/SpellPageScene.h"
#include "render/OffscreenRenderer.h"
#include "testing/EngineHarness.h"

namespace {

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct FadeCost {
    double cpu = 0;
    int frames = 0;
};

// Starts `change` (a page switch through the fade), lets its first frame begin the fade
// outside the measurement, then measures every frame until the fade has ended.
FadeCost fade(qe::EngineHarness& h, const std::function<void()>& change) {
    change();
    h.step();
    FadeCost cost;
    while (qe::Director::shared().isInTransition()) {
        const double start = threadSeconds();
        h.step();
        cost.cpu += threadSeconds() - start;
        ++cost.frames;
    }
    return cost;
}

void BM_ResultFadeFrame(benchmark::State& state) {
    qe::EngineHarness::Options options;
    options.pixelsPerPoint = 542.0f / 640;
    options.seed = 3;
    options.assetRoot = QUORBLE_TEST_ASSET_DIR;
    qe::EngineHarness h(options);
    WordDB::closeShared();  // the shipped list, copied into this run's directory
    SpellMusic::sharedMusic()->setMusicEffectOn(false);
    qe::Director::shared().setClearColor({232 / 255.0f, 228 / 255.0f, 216 / 255.0f, 1});
    h.runScene(SpellGamePage::scene(3));
    h.advance(2.0);  // the tiles in, the countdown running
    auto both = [&](bool kept) {
        h.renderer().setPartialRedraw(kept);
        FadeCost a = fade(h, [] {
            spellShowResult(SpellScorePage::scene({"picture"}, "n. 图画, 照片", 4, SPELL_BTN_BLUE), "bench");
        });
        h.advance(0.5);
        const FadeCost b = fade(h, [] { spellReplaceWithGame(SpellGamePage::scene(3)); });
        h.advance(1.5);
        a.cpu += b.cpu;
        a.frames += b.frames;
        return a;
    };
    both(true);  // pictures and fonts of both pages loaded before the first measurement
    FadeCost whole, kept;
    for (auto _ : state) {
        const FadeCost w = both(false);
        const FadeCost k = both(true);
        whole.cpu += w.cpu;
        whole.frames += w.frames;
        kept.cpu += k.cpu;
        kept.frames += k.frames;
        state.SetIterationTime(k.cpu / (k.frames ? k.frames : 1));
    }
    const double wholeMs = whole.frames ? whole.cpu * 1e3 / whole.frames : 0;
    const double keptMs = kept.frames ? kept.cpu * 1e3 / kept.frames : 0;
    state.counters["whole_ms"] = wholeMs;
    state.counters["kept_ms"] = keptMs;
    state.counters["ratio"] = wholeMs > 0 ? keptMs / wholeMs : 0;
    h.renderer().setPartialRedraw(true);
    WordDB::closeShared();
}

}  // namespace

BENCHMARK(BM_ResultFadeFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
