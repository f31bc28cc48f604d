// The frame in which a result page enters the stage (built, entered, drawn into the offscreen
// software renderer at 640 x 1136 points), with the effects switch off (nothing is spoken) and
// on (the word is queued for the speech worker), measured alternately in the same run.
// The main thread's CPU time is measured (the machine may be shared, and the worker's time is
// not the frame's); the wall time beside it. Counters: the median frame of each, off_ms and
// on_ms, their ratio on / off, and the same for wall time (wall_off_ms, wall_on_ms, wall_ratio).
// Synthesis runs on the worker, so the entering frame only queues a request: the goal is a
// ratio of 1.
//
// Between two measured frames the worker's sound is awaited and delivered, and the page is
// popped, outside the measurement.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "classic/SpellScorePage.h"
#include "core/Director.h"
#include "data/SpellMusic.h"
#include "data/WordDB.h"
#include "scene/Scene.h"
#include "speech/SpeechSynthesizer.h"
#include "testing/EngineHarness.h"
#include "testmode/SpellTestScorePage.h"

namespace {

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Frame {
    double cpu;
    double wall;
};

void report(benchmark::State& state, const char* prefix, std::vector<double> off, std::vector<double> on) {
    const double offMedian = median(std::move(off));
    const double onMedian = median(std::move(on));
    const std::string p = prefix;
    state.counters[p + "off_ms"] = offMedian * 1e3;
    state.counters[p + "on_ms"] = onMedian * 1e3;
    state.counters[p + "ratio"] = offMedian > 0 ? onMedian / offMedian : 0;
}

void enteringFrames(benchmark::State& state, const std::function<qe::Scene*()>& makePage) {
    qe::EngineHarness harness({.seed = 3, .assetRoot = QUORBLE_TEST_ASSET_DIR});
    WordDB::closeShared();  // the shipped list, copied into this run's directory
    qe::SpeechSynthesizer& speech = qe::SpeechSynthesizer::shared();
    // As in the window: a frame never waits for the worker.
    speech.setWaitsInPump(false);
    harness.runScene(qe::Scene::create());
    harness.step();
    auto enterOnce = [&](bool effects) {
        SpellMusic::sharedMusic()->setMusicEffectOn(effects);
        qe::Director::shared().pushScene(makePage());
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadSeconds();
        harness.step();
        const Frame frame{threadSeconds() - cpuStart,
                          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
        speech.waitForResults(10);
        harness.step();  // the sound delivered and played
        qe::Director::shared().popScene();
        harness.step();
        return frame;
    };
    // Pictures, fonts, the list and the speech library loaded before the first measurement.
    enterOnce(true);
    enterOnce(false);
    std::vector<double> off, on, wallOff, wallOn;
    for (auto _ : state) {
        const Frame quiet = enterOnce(false);
        const Frame spoken = enterOnce(true);
        off.push_back(quiet.cpu);
        on.push_back(spoken.cpu);
        wallOff.push_back(quiet.wall);
        wallOn.push_back(spoken.wall);
        state.SetIterationTime(quiet.cpu + spoken.cpu);
    }
    report(state, "", std::move(off), std::move(on));
    report(state, "wall_", std::move(wallOff), std::move(wallOn));
    speech.setWaitsInPump(true);
    WordDB::closeShared();
}

void BM_ClassicResultPageEnters(benchmark::State& state) {
    enteringFrames(state,
                   [] { return SpellScorePage::scene({"picture"}, "n. 图画, 照片", 4, SPELL_BTN_BLUE); });
}

void BM_TestResultPageEnters(benchmark::State& state) {
    enteringFrames(state, [] {
        return SpellTestScorePage::scene(SPELL_GAME_TEST_EASY, 3, SPELL_BTN_ORANGE2, "picture",
                                         "n. 图画, 照片");
    });
}

}  // namespace

BENCHMARK(BM_ClassicResultPageEnters)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_TestResultPageEnters)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
