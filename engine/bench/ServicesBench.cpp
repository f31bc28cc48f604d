// Costs of the services on the frame path: an effect played from the cache against one
// decoded at the tap (why the game preloads), the HTTP pump that runs every frame with
// nothing to deliver, and a notification posted to a handful of observers.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio/Mixer.h"
#include "audio/SoundClip.h"
#include "base/NotificationCenter.h"
#include "net/HttpClient.h"
#include "testing/ScratchDir.h"
#include "testing/ToneWav.h"

namespace {

void playEffect(benchmark::State& state, bool cached) {
    // A one-second mono tone: about what the game's longest effect decodes to.
    qe::ScratchDir dir("bench-effect");
    const std::string tone = (dir.path() / "tone.wav").string();
    qe::writeToneWav(tone, 44100, 1.0, 6000, 0.05);
    qe::Mixer mixer;
    std::string error;
    std::shared_ptr<const qe::SoundClip> clip = qe::decodeSoundFile(tone, error);
    for (auto _ : state) {
        if (!cached)
            clip = qe::decodeSoundFile(tone, error);
        mixer.playEffect(clip);
        // Free the voice again, or the run would measure dropped effects.
        mixer.stopEffect(clip.get());
    }
    if (!clip)
        state.SkipWithError(error.c_str());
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
