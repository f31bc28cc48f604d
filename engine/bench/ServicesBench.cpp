// Costs of the services on the frame path: an effect played from the cache against one
// decoded at the tap (why the game preloads), the HTTP pump that runs every frame with
// nothing to deliver, and a notification posted to a handful of observers.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "audio/SdlMixerAudioBackend.h"
#include "base/NotificationCenter.h"
#include "net/HttpClient.h"
#include "platform/FileUtils.h"
#include "testing/ToneWav.h"

namespace {

namespace fs = std::filesystem;

// A one-second mono tone: about what the game's longest effect decodes to.
std::string writeTone() {
    const fs::path dir = fs::temp_directory_path() / ("qe-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path path = dir / "tone.wav";
    qe::writeToneWav(path, 44100, 1.0, 6000, 0.05);
    return path.string();
}

void playEffect(benchmark::State& state, bool cached) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    qe::SdlMixerAudioBackend mixer;
    if (!mixer.open()) {
        state.SkipWithError("no audio device");
        return;
    }
    const std::string tone = writeTone();
    mixer.preloadEffect(tone);
    for (auto _ : state) {
        if (!cached)
            mixer.unloadEffect(tone);
        mixer.playEffect(tone);
        // Free the channel again, or the run would measure dropped effects.
        Mix_HaltChannel(-1);
    }
    fs::remove_all(fs::path(tone).parent_path());
}

void BM_PlayEffectFromCache(benchmark::State& state) {
    playEffect(state, true);
}
void BM_PlayEffectDecodedAtTheTap(benchmark::State& state) {
    playEffect(state, false);
}

void BM_HttpPumpWithNothingWaiting(benchmark::State& state) {
    qe::HttpClient client;
    for (auto _ : state)
        benchmark::DoNotOptimize(client.pump());
}

void BM_NotificationPostToObservers(benchmark::State& state) {
    qe::NotificationCenter center;
    int owners[16];
    int calls = 0;
    for (int i = 0; i < state.range(0); ++i) {
        center.addObserver(&owners[i], "event_come_to_foreground", [&](qe::Ref*) { ++calls; });
    }
    center.addObserver(&calls, "other", [&](qe::Ref*) { ++calls; });
    for (auto _ : state)
        center.post("event_come_to_foreground");
    benchmark::DoNotOptimize(calls);
}

}  // namespace

BENCHMARK(BM_PlayEffectFromCache);
BENCHMARK(BM_PlayEffectDecodedAtTheTap);
BENCHMARK(BM_HttpPumpWithNothingWaiting);
BENCHMARK(BM_NotificationPostToObservers)->Arg(1)->Arg(8)->Arg(16);
