// Speech for words: a sound (mono 16-bit samples) and an IPA transcription, made by the
// espeak-ng library from text; the library is loaded at the first synthesis.
//
// request() queues the text for one worker thread (base/WorkQueue.h), started with the first
// request; the result waits until pump() runs its handler on the thread that calls pump().
// The shared synthesizer pumps itself as a frame hook of the director (hooked again at each
// request, so it survives Director::reset()), so its handlers run on the main thread between
// frames, and its request() belongs on the main thread. Every other member, and request()
// of any other synthesizer, may be called from any thread, also while shutdown() runs on
// another (the request then goes to a new worker).
// The library keeps one global state, so every synthesizer in the process takes turns with
// it, each with its own voice. The library starts once, on the first data folder that
// works; a synthesizer naming another folder then fails its requests.
//
// Failures (no voice data, an unknown voice, text that yields no sound) come back as a
// result with an error and no sound; pump() logs each one as one line before its handler.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "audio/PcmSound.h"
#include "base/WorkQueue.h"

namespace qe {

struct SpeechOptions {
    // The library's data folder (the one holding "phontab"); empty takes the system's.
    // A folder without that file fails every request with "no voice data".
    std::string dataPath;
    // A voice name the library knows; American English by default.
    std::string voice = "en-us";
    // The espeak-ng library, loaded at the first synthesis (speech/EspeakLibrary.h). When it
    // cannot be loaded every request fails with "no speech library (...)", and words are
    // silent. One library per process: a synthesizer naming another file is refused.
    std::string libraryFile = "libespeak-ng.so.1";
};

// What a request asks for. A transcription alone synthesizes no sound.
enum class SpeechWant { Sound = 1, Transcription = 2, Both = 3 };

struct Speech {
    std::string text;
    // The spoken text; null when not asked for or on failure.
    std::shared_ptr<const PcmSound> sound;
    // IPA in UTF-8 with stress marks ("tˈiː"); empty when not asked for or on failure.
    std::string ipa;
    // Why it failed; empty on success.
    std::string error;
    bool ok() const { return error.empty(); }
};

using SpeechHandler = std::function<void(const Speech&)>;

class SpeechSynthesizer {
public:
    // The game's synthesizer (system data, American English); it lives until the process
    // ends and stops its worker at exit.
    static SpeechSynthesizer& shared();

    explicit SpeechSynthesizer(SpeechOptions options = {});
    ~SpeechSynthesizer();
    SpeechSynthesizer(const SpeechSynthesizer&) = delete;
    SpeechSynthesizer& operator=(const SpeechSynthesizer&) = delete;

    // Queues `text` (a word or a few; at most 200 bytes are read). `handler` gets the
    // result in a later pump(), exactly once, unless the synthesizer shuts down first.
    void request(const std::string& text, SpeechWant want, SpeechHandler handler);

    // Synthesizes on the calling thread and returns the result (not logged); for tools and
    // benchmarks. Waits while the worker holds the library.
    Speech synthesizeNow(const std::string& text, SpeechWant want);

    // Runs the handlers of the results finished so far, in order. Returns how many ran.
    int pump();
    // When on, pump() first waits (at most 10 s) until every queued request is done, so a
    // result comes in the frame after its request. For headless runs and tests, whose game
    // clock runs far ahead of the worker; a windowed game leaves it off and never stalls.
    void setWaitsInPump(bool waits);
    // True when pump() has handlers to run.
    bool hasResultsReady() const;
    // Replaces the data folder and voice for the requests that start from now on.
    void setOptions(SpeechOptions options);
    // While held, the worker starts no request (tests: a result that comes after its page
    // has left). Releasing wakes it.
    void setHeld(bool held);
    // Sounds synthesized so far by this synthesizer, failures not counted.
    std::size_t soundsMade() const;

    // Requests queued or in synthesis, plus results waiting for pump().
    std::size_t pendingCount() const;
    // Blocks until a result waits for pump() or nothing is pending, at most `seconds`.
    // True when a result is ready. For tests and headless runs that need the worker done.
    bool waitForResults(double seconds) const;

    // Stops the worker after the synthesis in progress; queued requests and waiting
    // results are dropped. A later request() starts a new worker.
    void shutdown();

private:
    void hookIntoFrames();

    mutable std::mutex mutex_;
    SpeechOptions options_;
    int frameHookId_ = -1;
    bool hooked_ = false;
    std::atomic<bool> waitsInPump_ = false;
    std::atomic<std::size_t> soundsMade_ = 0;
    // Last: its worker uses the members above until it has stopped.
    WorkQueue work_;
};

}  // namespace qe
