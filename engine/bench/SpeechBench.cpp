// Speech: one word synthesized into memory (sound and transcription) on the calling thread,
// as the worker does it. The library starts before the first timed run.
#include <benchmark/benchmark.h>

#include "speech/SpeechSynthesizer.h"

static void BM_SynthesizeOneWord(benchmark::State& state) {
    qe::SpeechSynthesizer synthesizer;
    synthesizer.synthesizeNow("tea", qe::SpeechWant::Transcription);
    for (auto _ : state) {
        qe::Speech speech = synthesizer.synthesizeNow("picture", qe::SpeechWant::Both);
        benchmark::DoNotOptimize(speech.sound);
    }
}
BENCHMARK(BM_SynthesizeOneWord)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
