// The sound back end's costs: mixing one second of output (what the audio thread spends
// per second of play), and decoding the game's music track whole against streaming it.
// The track is the built asset tree's; without it these report an error.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "audio/Mixer.h"
#include "audio/MusicSource.h"
#include "audio/SoundClip.h"
#include "platform/FileUtils.h"

namespace {

constexpr int kBlockFrames = 1024;  // what the device asks for at a time

std::shared_ptr<const std::vector<std::uint8_t>> trackBytes(benchmark::State& state) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    std::string error;
    if (!qe::readFileBytes(qe::FileUtils::shared().fullPath("c/music/spl_bg.mp3"), *bytes, error)) {
        state.SkipWithError(("no music track: " + error).c_str());
        return nullptr;
    }
    return bytes;
}

// Arguments: effects sounding over the looping music track (streamed from Vorbis).
void BM_MixOneSecond(benchmark::State& state) {
    auto bytes = trackBytes(state);
    if (!bytes)
        return;
    qe::Mixer mixer;
    std::string error;
    mixer.attachMusic(mixer.beginMusic(), qe::openMusic(bytes, true, error));
    qe::PcmSound tone;
    tone.sampleRate = qe::kMixRate;
    tone.samples.assign(qe::kMixRate * 3600, 1000);  // long enough never to end
    auto effect = qe::clipFromPcm(tone, error);
    for (int i = 0; i < state.range(0); ++i)
        mixer.playEffect(effect);
    std::vector<float> out(2 * kBlockFrames);
    for (auto _ : state) {
        for (int frames = 0; frames < qe::kMixRate; frames += kBlockFrames)
            mixer.mix(out.data(), kBlockFrames);
        benchmark::DoNotOptimize(out.data());
    }
}

// The track decoded whole into memory, as a preloaded effect holds it.
void BM_DecodeTrackWhole(benchmark::State& state) {
    auto bytes = trackBytes(state);
    if (!bytes)
        return;
    std::size_t decoded = 0;
    for (auto _ : state) {
        std::string error;
        auto clip = qe::decodeSound(*bytes, error);
        decoded = clip ? clip->samples.size() * 2 : 0;
    }
    state.counters["file_bytes"] = static_cast<double>(bytes->size());
    state.counters["decoded_bytes"] = static_cast<double>(decoded);
}

// Opening the track for streaming: what playMusic() costs on the loader.
void BM_OpenTrackForStreaming(benchmark::State& state) {
    auto bytes = trackBytes(state);
    if (!bytes)
        return;
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(qe::openMusic(bytes, true, error));
    }
}

}  // namespace

BENCHMARK(BM_MixOneSecond)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeTrackWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTrackForStreaming)->Unit(benchmark::kMicrosecond);
