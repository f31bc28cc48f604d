#include "speech/SpeechSynthesizer.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "base/Log.h"
#include "core/Director.h"
#include "speech/EspeakLibrary.h"

namespace qe {

namespace {

constexpr std::size_t kMaxTextBytes = 200;

// The library's state is global: one holder at a time, and it remembers which data folder
// and voice are loaded so that a synthesizer with other options reloads them.
struct Library {
    std::mutex mutex;
    // The functions in use, from the first library file that loaded.
    const EspeakLibrary* api = nullptr;
    std::string libraryFile;
    bool up = false;
    std::string dataPath;
    std::string voice;
    std::vector<std::int16_t>* collecting = nullptr;
};

Library& library() {
    static Library* instance = new Library();
    return *instance;
}

std::string statusMessage(const EspeakLibrary& api, espeak_ng_STATUS status) {
    char buffer[256] = {};
    api.statusCodeMessage(status, buffer, sizeof buffer);
    return buffer;
}

int collectSamples(short* samples, int count, espeak_EVENT*) {
    std::vector<std::int16_t>* out = library().collecting;
    if (out && samples && count > 0)
        out->insert(out->end(), samples, samples + count);
    return 0;  // go on
}

// Loads the library's data and the options' voice unless they are loaded. Empty on success,
// else why not. Called with the library's mutex held.
//
// Pitfall: once the library has started, it must never be terminated and started again:
// its next synthesis then waits forever. So it starts once per process, on the first data
// folder that works, and a synthesizer that names another folder is refused.
std::string prepare(Library& lib, const SpeechOptions& options) {
    if (!options.dataPath.empty() &&
        !std::filesystem::exists(std::filesystem::path(options.dataPath) / "phontab"))
        return "no voice data in " + options.dataPath;
    // Loaded here, at the first synthesis, on the thread that synthesizes.
    const EspeakLibrary& api = espeakLibrary(options.libraryFile);
    if (!api.ok())
        return "no speech library (" + api.error + ")";
    if (lib.api && lib.api != &api)
        return "the speech library in use is another file (" + lib.libraryFile + ")";
    lib.api = &api;
    lib.libraryFile = options.libraryFile;
    if (!lib.up) {
        api.initializePath(options.dataPath.empty() ? nullptr : options.dataPath.c_str());
        espeak_ng_ERROR_CONTEXT context = nullptr;
        espeak_ng_STATUS status = api.initialize(&context);
        api.clearErrorContext(&context);
        if (status != ENS_OK) {
            // Safe here: a library that did not start has nothing to stop.
            api.terminate();
            return "no voice data (" + statusMessage(api, status) + ")";
        }
        status = api.initializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
        if (status != ENS_OK)
            return "no sound output (" + statusMessage(api, status) + ")";
        api.setSynthCallback(collectSamples);
        lib.up = true;
        lib.dataPath = options.dataPath;
        lib.voice.clear();
    } else if (options.dataPath != lib.dataPath) {
        return "the speech data in use is another folder (" + lib.dataPath + ")";
    }
    if (lib.voice != options.voice) {
        const espeak_ng_STATUS status = api.setVoiceByName(options.voice.c_str());
        if (status != ENS_OK) {
            lib.voice.clear();
            return "no voice \"" + options.voice + "\" (" + statusMessage(api, status) + ")";
        }
        lib.voice = options.voice;
    }
    return {};
}

std::string transcribe(const EspeakLibrary& api, const std::string& text) {
    std::string ipa;
    const void* rest = text.c_str();
    // Each call translates up to the next clause break and advances `rest`.
    while (rest) {
        const char* part = api.textToPhonemes(&rest, espeakCHARS_UTF8, 0x02);
        if (!part)
            break;
        if (!ipa.empty() && *part)
            ipa += ' ';
        ipa += part;
    }
    // The library may leave a leading space before the first phoneme.
    while (!ipa.empty() && ipa.front() == ' ')
        ipa.erase(ipa.begin());
    return ipa;
}

Speech synthesize(const SpeechOptions& options, const std::string& text, SpeechWant want) {
    Speech speech;
    speech.text = text;
    const std::string input = text.substr(0, kMaxTextBytes);
    if (input.find_first_not_of(" \t\r\n") == std::string::npos) {
        speech.error = "nothing to say";
        return speech;
    }
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    speech.error = prepare(lib, options);
    if (!speech.error.empty())
        return speech;
    const int wantBits = static_cast<int>(want);
    if (wantBits & static_cast<int>(SpeechWant::Sound)) {
        auto sound = std::make_shared<PcmSound>();
        sound->sampleRate = lib.api->sampleRate();
        lib.collecting = &sound->samples;
        espeak_ng_STATUS status = lib.api->synthesize(input.c_str(), input.size() + 1, 0, POS_CHARACTER, 0,
                                                      espeakCHARS_UTF8, nullptr, nullptr);
        if (status == ENS_OK)
            status = lib.api->synchronize();
        lib.collecting = nullptr;
        if (status != ENS_OK) {
            speech.error = "synthesis failed (" + statusMessage(*lib.api, status) + ")";
            return speech;
        }
        if (sound->empty() || sound->peak() == 0) {
            speech.error = "it yields no sound";
            return speech;
        }
        speech.sound = std::move(sound);
    }
    if (wantBits & static_cast<int>(SpeechWant::Transcription)) {
        speech.ipa = transcribe(*lib.api, input);
        if (speech.ipa.empty()) {
            speech.sound.reset();
            speech.error = "it yields no transcription";
        }
    }
    return speech;
}

}  // namespace

SpeechSynthesizer& SpeechSynthesizer::shared() {
    // Never destroyed, so handlers may use it late; the worker is stopped at exit instead.
    static SpeechSynthesizer* instance = [] {
        auto* synthesizer = new SpeechSynthesizer();
        std::atexit([] { SpeechSynthesizer::shared().shutdown(); });
        return synthesizer;
    }();
    return *instance;
}

SpeechSynthesizer::SpeechSynthesizer(SpeechOptions options) : options_(std::move(options)) {}

SpeechSynthesizer::~SpeechSynthesizer() {
    shutdown();
    if (hooked_)
        Director::shared().removeFrameHook(frameHookId_);
}

void SpeechSynthesizer::request(const std::string& text, SpeechWant want, SpeechHandler handler) {
    if (this == &shared())
        hookIntoFrames();
    SpeechOptions options;
    {
        std::lock_guard lock(mutex_);
        options = options_;
    }
    work_.post([this, options = std::move(options), text, want,
                handler = std::move(handler)](const std::stop_token&) mutable -> WorkQueue::Completion {
        Speech speech = synthesize(options, text, want);
        if (speech.sound)
            ++soundsMade_;
        return [handler = std::move(handler), speech = std::move(speech)] {
            if (!speech.ok())
                log("speech: cannot say \"%s\": %s", speech.text.c_str(), speech.error.c_str());
            handler(speech);
        };
    });
}

void SpeechSynthesizer::hookIntoFrames() {
    // Registered again at every request: Director::reset() drops all hooks, and removing
    // an id that is already gone is harmless.
    Director& director = Director::shared();
    if (hooked_)
        director.removeFrameHook(frameHookId_);
    frameHookId_ = director.addFrameHook([this] { pump(); }, [this] { return hasResultsReady(); });
    hooked_ = true;
}

Speech SpeechSynthesizer::synthesizeNow(const std::string& text, SpeechWant want) {
    SpeechOptions options;
    {
        std::lock_guard lock(mutex_);
        options = options_;
    }
    Speech speech = synthesize(options, text, want);
    if (speech.sound)
        ++soundsMade_;
    return speech;
}

void SpeechSynthesizer::setOptions(SpeechOptions options) {
    std::lock_guard lock(mutex_);
    options_ = std::move(options);
}

void SpeechSynthesizer::setHeld(bool held) {
    work_.setHeld(held);
}

std::size_t SpeechSynthesizer::soundsMade() const {
    return soundsMade_;
}

void SpeechSynthesizer::setWaitsInPump(bool waits) {
    waitsInPump_ = waits;
}

int SpeechSynthesizer::pump() {
    if (waitsInPump_)
        work_.waitUntilIdle(10.0);
    return work_.pump();
}

bool SpeechSynthesizer::hasResultsReady() const {
    return work_.hasCompletions();
}

std::size_t SpeechSynthesizer::pendingCount() const {
    return work_.pendingCount();
}

bool SpeechSynthesizer::waitForResults(double seconds) const {
    return work_.waitForCompletions(seconds);
}

void SpeechSynthesizer::shutdown() {
    work_.shutdown();
}

}  // namespace qe
