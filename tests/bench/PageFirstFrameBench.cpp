// A page's first frame with its pictures cold: the page built (its pictures asked for, their
// decodes started), put on stage and drawn once into the offscreen software renderer, the
// picture cache emptied before each. range(0) is the output's pixels per point: 1000 the
// design size (640 x 1136 pixels), 847 the default window (542 x 962), where every picture
// is drawn scaled. Wall time (the decodes run on workers); counter "cpu_ms": the main
// thread's CPU time of the same frames, medians beside ("wall_ms").
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "classic/SpellGamePage.h"
#include "core/Director.h"
#include "data/SpellMusic.h"
#include "data/WordDB.h"
#include "front/SpellMenuPage.h"
#include "render/PictureDecoder.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"
#include "testing/EngineHarness.h"

namespace {

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

void firstFrames(benchmark::State& state, const std::function<qe::Scene*()>& makePage) {
    const float scale = static_cast<float>(state.range(0)) / 1000;
    qe::EngineHarness harness({.seed = 3, .assetRoot = QUORBLE_TEST_ASSET_DIR, .pixelsPerPoint = scale});
    WordDB::closeShared();  // the shipped list, copied into this run's directory
    SpellMusic::sharedMusic()->init();
    harness.runScene(qe::Scene::create());
    // Fonts, the word list and the page's code warmed by one page shown before measuring.
    qe::Director::shared().replaceScene(makePage());
    harness.step();
    std::vector<double> cpu, wall;
    for (auto _ : state) {
        state.PauseTiming();
        // An empty page first, so the last page and its pictures are gone before the next.
        qe::Director::shared().replaceScene(qe::Scene::create());
        harness.step();
        harness.step();
        qe::PictureDecoder::waitUntilIdle();
        qe::TextureCache::shared().clear();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadSeconds();
        qe::Director::shared().replaceScene(makePage());
        harness.step();
        cpu.push_back(threadSeconds() - cpuStart);
        wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["cpu_ms"] = median(cpu) * 1e3;
    state.counters["wall_ms"] = median(wall) * 1e3;
    state.SetLabel(scale == 1 ? "640 x 1136" : "542 x 962");
    WordDB::closeShared();
}

void BM_MenuFirstFrame(benchmark::State& state) {
    firstFrames(state, [] { return SpellMenuPage::scene(); });
}

void BM_ClassicPageFirstFrame(benchmark::State& state) {
    firstFrames(state, [] { return SpellGamePage::scene(4); });
}

}  // namespace

BENCHMARK(BM_MenuFirstFrame)->Arg(847)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassicPageFirstFrame)->Arg(847)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);
