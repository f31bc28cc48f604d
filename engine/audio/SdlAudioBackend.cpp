#include "audio/SdlAudioBackend.h"

#include <SDL.h>
#include "audio/AlsaMessages.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "audio/AlsaMessages.h"
#include "audio/Mixer.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace qe {

namespace {

using Clock = Mixer::Clock;

constexpr int kVoices = 64;
constexpr int kDeviceFrames = 1024;
// How old an effect may be when the device opens: a click heard long after the action is worse
// than none.
constexpr auto kStaleEffect = std::chrono::milliseconds(330);
// How often the loader looks whether the mixer has gone quiet while the device is open.
constexpr auto kQuietCheck = std::chrono::milliseconds(250);

// SDL's audio layer is started with SDL_AudioInit rather than SDL_InitSubSystem: the
// latter also starts the event subsystem, which is not safe off the main thread. Back
// ends share the one start through this count; when the game started SDL audio itself,
// that is used and left alone.
std::mutex audioInitMutex;
int audioInitCount = 0;

bool startSdlAudio() {
    std::lock_guard lock(audioInitMutex);
    if (audioInitCount > 0 || SDL_WasInit(SDL_INIT_AUDIO)) {
        ++audioInitCount;
        return true;
    }
    routeAlsaMessagesToLog();
    if (SDL_AudioInit(nullptr) != 0)
        return false;
    ++audioInitCount;
    return true;
}

void stopSdlAudio() {
    std::lock_guard lock(audioInitMutex);
    // SDL_AudioInit does not mark the subsystem as started, so a set flag here means someone else
    // did that and still owns it.
    if (--audioInitCount == 0 && !SDL_WasInit(SDL_INIT_AUDIO))
        SDL_AudioQuit();
}

// Closed and Open alternate as sounds come and go. Missing is final for a back end: nothing moves
// it out of that state.
enum class Device { Closed, Open, Missing };

}  // namespace

struct SdlAudioBackend::State {
    explicit State(std::chrono::milliseconds quiet) : closeWhenQuiet(quiet) {}

    const std::chrono::milliseconds closeWhenQuiet;
    Mixer mixer{kVoices};
    std::atomic<std::int64_t> mixedFrames{0};

    // Guards the loader's queue and the device's state.
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable settled;
    std::deque<std::function<void()>> jobs;
    // Preloads asked for before any sound was: they wait for the first one, so a launch
    // with both sounds off opens no device, loads no decoder and decodes nothing.
    // Each with the full path it reads.
    std::deque<std::pair<std::string, std::function<void()>>> waitingPreloads;
    bool soundAsked = false;
    bool stopping = false;
    bool idle = false;
    bool wantDevice = false;
    std::atomic<Device> device{Device::Closed};
    SDL_AudioDeviceID deviceId = 0;
    Clock::time_point quietSince;
    std::thread loader;

    // Decoded effects by full path; null marks a file that failed to load. Shared by the
    // main thread and the loader.
    mutable std::mutex cacheMutex;
    std::unordered_map<std::string, std::shared_ptr<const SoundClip>> effects;
    std::unordered_set<std::string> loadingEffects;
    std::atomic<bool> warnedBusy{false};

    // Music files' images by full path; the loader's alone.
    std::unordered_map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> music;
    // Files that failed once are not tried again during this back end's life.
    std::unordered_set<std::string> failedMusic;

    // On SDL's audio thread.
    static void SDLCALL fillDevice(void* user, Uint8* stream, int length) {
        auto* state = static_cast<State*>(user);
        // The length is in bytes and a stereo float frame takes 8, so 8192 bytes are 1024 frames.
        const int frames = length / static_cast<int>(2 * sizeof(float));
        state->mixer.mix(reinterpret_cast<float*>(stream), frames);
        state->mixedFrames += frames;
    }

    void post(std::function<void()> job) {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
        idle = false;
        wake.notify_one();
    }

    void askForDevice() {
        std::lock_guard lock(mutex);
        releasePreloads();
        if (device != Device::Closed || wantDevice)
            return;
        wantDevice = true;
        idle = false;
        wake.notify_one();
    }

    // Under `mutex`: the preloads that waited for the first sound join the queue.
    void releasePreloads() {
        if (soundAsked)
            return;
        soundAsked = true;
        for (auto& waiting : waitingPreloads)
            jobs.push_back(std::move(waiting.second));
        waitingPreloads.clear();
        idle = false;
        wake.notify_one();
    }

    // Runs `job`, a preload reading `full`, on the loader: now or, before the first sound,
    // once that is asked for.
    void preload(const std::string& full, std::function<void()> job) {
        {
            std::lock_guard lock(mutex);
            if (!soundAsked) {
                waitingPreloads.emplace_back(full, std::move(job));
                return;
            }
        }
        post(std::move(job));
    }

    // Forgets a preload still waiting for the first sound.
    void dropWaitingPreload(const std::string& full) {
        {
            std::lock_guard lock(mutex);
            if (std::erase_if(waitingPreloads, [&](const auto& waiting) { return waiting.first == full; }) ==
                0)
                return;
        }
        std::lock_guard lock(cacheMutex);
        loadingEffects.erase(full);
    }

    // Each pass does one thing in order of urgency: open the device, run one job, check for quiet,
    // then wait. The lock is dropped around all slow work, and the loop starts over afterwards
    // because the state may have changed meanwhile.
    void run() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            if (wantDevice && device == Device::Closed) {
                lock.unlock();
                openDevice();
                lock.lock();
                continue;
            }
            // Without a device nothing is decoded: no memory for sounds that never play.
            if (device == Device::Missing)
                jobs.clear();
            if (!jobs.empty()) {
                // Taken off the queue before it runs, so the game can keep posting and the job
                // itself can call askForDevice(), which takes the same mutex.
                std::function<void()> job = std::move(jobs.front());
                jobs.pop_front();
                lock.unlock();
                job();
                // Destroys the job's captures while the lock is still released.
                job = nullptr;
                lock.lock();
                continue;
            }
            if (device == Device::Open) {
                lock.unlock();
                // Paused music does not count as audible, so a long pause also lets the device
                // close.
                const bool quiet = !mixer.audible();
                const std::string musicError = mixer.takeMusicError();
                if (!musicError.empty())
                    log("audio: the music stopped: %s", musicError.c_str());
                lock.lock();
                const Clock::time_point now = Clock::now();
                // Any sound restarts the quiet period, so the device closes only after
                // closeWhenQuiet has passed with nothing heard at any check.
                if (!quiet) {
                    quietSince = now;
                } else if (now - quietSince >= closeWhenQuiet) {
                    // Must be cleared before closing, or the next pass would find a closed device
                    // still wanted and open it again. closeDevice() may set it once more.
                    wantDevice = false;
                    lock.unlock();
                    closeDevice();
                    lock.lock();
                    continue;
                }
            }
            idle = true;
            settled.notify_all();
            // An open device needs regular checks, at the shorter of the two times: a quiet limit
            // of 100 ms gives a wait of 100 ms, not 250. Without one there is nothing to watch, so
            // the loader sleeps until it is woken.
            if (device == Device::Open)
                wake.wait_for(lock, std::min<std::chrono::milliseconds>(kQuietCheck, closeWhenQuiet));
            else
                wake.wait(lock);
        }
        idle = true;
        settled.notify_all();
    }

    // On the loader: the slow part (SDL probing its drivers, the device opening) never
    // holds up a frame.
    void openDevice() {
        if (!startSdlAudio()) {
            missingDevice(SDL_GetError());
            return;
        }
        SDL_AudioSpec want{};
        want.freq = kMixRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kDeviceFrames;
        want.callback = fillDevice;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the hardware takes.
        const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (id == 0) {
            // Copied first, because shutting SDL audio down could replace the error text.
            const std::string reason = SDL_GetError();
            stopSdlAudio();
            missingDevice(reason.c_str());
            return;
        }
        // Runs before playback starts, so no waiting effect has sounded yet. If opening took 500
        // ms, an effect asked for 400 ms ago is dropped and one asked for 200 ms ago is heard.
        mixer.dropEffectsAskedBefore(Clock::now() - kStaleEffect);
        {
            std::lock_guard lock(mutex);
            deviceId = id;
            device = Device::Open;
            quietSince = Clock::now();
        }
        // SDL opens a device paused; the callback starts only here, after the state above is in
        // place.
        SDL_PauseAudioDevice(id, 0);
    }

    void missingDevice(const char* reason) {
        log("audio: no audio device (%s), sounds are off", reason);
        // The latest possible time matches every effect that has not sounded, so none keeps a
        // voice waiting for a device that will not come.
        mixer.dropEffectsAskedBefore(Clock::time_point::max());
        std::lock_guard lock(mutex);
        device = Device::Missing;
    }

    // Waits for the audio thread to leave the mixer, so nothing mixes after it returns.
    void closeDevice() {
        SDL_AudioDeviceID id = 0;
        {
            std::lock_guard lock(mutex);
            // Taking the id out makes a second call harmless: it finds 0 and returns, so the
            // device is closed and the SDL count lowered once per opening.
            id = std::exchange(deviceId, 0);
            if (device == Device::Open)
                device = Device::Closed;
        }
        if (id == 0)
            return;
        // Called without the mutex, since it waits for the audio callback and the game should not
        // be held up meanwhile.
        SDL_CloseAudioDevice(id);
        stopSdlAudio();
        // A sound started while the device was closing found it still open and asked for
        // nothing: it is heard once the device opens again.
        std::lock_guard lock(mutex);
        // Skipped while stopping, when there is no loader left to open the device again.
        if (!stopping && mixer.audible()) {
            wantDevice = true;
            idle = false;
        }
    }

    // Runs on the main thread for cached clips and on the loader for those just decoded.
    void startEffect(std::shared_ptr<const SoundClip> clip, const std::string& label,
                     Clock::time_point askedAt) {
        if (device == Device::Missing)
            return;
        if (!mixer.playEffect(std::move(clip), askedAt)) {
            // exchange() returns the old value, so only the first dropped effect is logged.
            if (!warnedBusy.exchange(true))
                log("audio: all %d channels busy, dropping effect %s", kVoices, label.c_str());
            return;
        }
        // Comes after the clip is in the mixer. If the device is just closing, either this call
        // sees it closed and asks, or closeDevice() finds the clip audible.
        askForDevice();
    }

    // On the loader: the cached effect, decoding it first when it is not cached yet. `ahead`
    // (a preload) leaves a long sound undecoded (null): a background track, which plays
    // streamed as music, would hold megabytes decoded that may never play as an effect;
    // played as one, it is decoded at its first play.
    std::shared_ptr<const SoundClip> loadEffect(const std::string& full, const std::string& path,
                                                bool ahead = false) {
        {
            std::lock_guard lock(cacheMutex);
            auto found = effects.find(full);
            if (found != effects.end())
                return found->second;
        }
        std::string error;
        std::vector<std::uint8_t> bytes;
        std::shared_ptr<const SoundClip> clip;
        if (readFileBytes(full, bytes, error)) {
            if (ahead && decodedBytesOf(bytes) > SdlAudioBackend::kLongestPreloadedSound) {
                std::lock_guard lock(cacheMutex);
                loadingEffects.erase(full);
                return nullptr;
            }
            clip = decodeSound(bytes, error);
        }
        if (!clip)
            log("audio: cannot load effect %s: %s", path.c_str(), error.c_str());
        std::lock_guard lock(cacheMutex);
        loadingEffects.erase(full);
        effects.emplace(full, clip);
        return clip;
    }

    // On the loader: the music file's image, read once; null once it failed.
    std::shared_ptr<const std::vector<std::uint8_t>> loadMusic(const std::string& full,
                                                               const std::string& path) {
        // No lock here or below, because both music containers are used by the loader's jobs
        // alone.
        if (failedMusic.count(full))
            return nullptr;
        auto found = music.find(full);
        if (found != music.end())
            return found->second;
        auto bytes = std::make_shared<std::vector<std::uint8_t>>();
        std::string error;
        if (!readFileBytes(full, *bytes, error)) {
            log("audio: cannot load music %s: %s", path.c_str(), error.c_str());
            failedMusic.insert(full);
            return nullptr;
        }
        music.emplace(full, bytes);
        return bytes;
    }

    // Each way out answers the ticket, so the mixer does not go on reporting a track that cannot
    // start.
    void startMusic(int ticket, const std::string& full, const std::string& path, bool loop) {
        auto bytes = loadMusic(full, path);
        if (!bytes) {
            mixer.failMusic(ticket);
            return;
        }
        std::string error;
        std::unique_ptr<MusicSource> source = openMusic(bytes, loop, error);
        if (!source) {
            log("audio: cannot load music %s: %s", path.c_str(), error.c_str());
            // The file could be read but not played: its image is dropped and the path marked, so
            // later requests fail at once in loadMusic().
            failedMusic.insert(full);
            music.erase(full);
            mixer.failMusic(ticket);
            return;
        }
        // The game may have stopped or changed the music during loading; the ticket lets the mixer
        // refuse this source.
        mixer.attachMusic(ticket, std::move(source));
    }
};

SdlAudioBackend::SdlAudioBackend(std::chrono::milliseconds closeWhenQuiet)
    : state_(std::make_unique<State>(closeWhenQuiet)) {
    state_->loader = std::thread([state = state_.get()] {
        state->run();
        // SDL keeps per-thread data (its error text) that it frees only for its own threads.
        SDL_TLSCleanup();
    });
}

// Queued jobs are discarded, but one that is already running is finished before the join returns.
SdlAudioBackend::~SdlAudioBackend() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        state_->jobs.clear();
        state_->wake.notify_one();
    }
    state_->loader.join();
    // Only after the join, when the loader can no longer open a device, and before State is freed,
    // because the callback still points to it.
    state_->closeDevice();
}

void SdlAudioBackend::preloadEffect(const std::string& path) {
    if (state_->device == Device::Missing)
        return;
    const std::string full = FileUtils::shared().fullPath(path);
    {
        std::lock_guard lock(state_->cacheMutex);
        if (state_->effects.count(full) || !state_->loadingEffects.insert(full).second)
            return;
    }
    state_->preload(full, [state = state_.get(), full, path] { state->loadEffect(full, path, true); });
}

void SdlAudioBackend::playEffect(const std::string& path) {
    if (state_->device == Device::Missing)
        return;
    const std::string full = FileUtils::shared().fullPath(path);
    const Clock::time_point askedAt = Clock::now();
    bool cached = false;
    std::shared_ptr<const SoundClip> clip;
    {
        std::lock_guard lock(state_->cacheMutex);
        auto found = state_->effects.find(full);
        cached = found != state_->effects.end();
        if (cached)
            clip = found->second;
        else
            state_->loadingEffects.insert(full);
    }
    if (cached) {
        if (clip)
            state_->startEffect(std::move(clip), path, askedAt);
        return;
    }
    // Decoded on the loader, then played: the frame does not wait for the disk. Asked for
    // after the job, the preloads still waiting for a first sound come behind it.
    state_->post([state = state_.get(), full, path, askedAt] {
        if (auto loaded = state->loadEffect(full, path))
            state->startEffect(std::move(loaded), path, askedAt);
    });
    state_->askForDevice();
}

void SdlAudioBackend::unloadEffect(const std::string& path) {
    const std::string full = FileUtils::shared().fullPath(path);
    state_->dropWaitingPreload(full);
    std::shared_ptr<const SoundClip> clip;
    {
        std::lock_guard lock(state_->cacheMutex);
        auto found = state_->effects.find(full);
        if (found == state_->effects.end())
            return;
        clip = std::move(found->second);
        state_->effects.erase(found);
    }
    if (clip)
        state_->mixer.stopEffect(clip.get());
}

void SdlAudioBackend::playSound(std::shared_ptr<const PcmSound> sound, const std::string& name) {
    if (!sound || sound->empty() || state_->device == Device::Missing)
        return;
    std::string error;
    // Converted on the calling thread and not cached, so the clip lives only as long as the mixer
    // refers to it.
    std::shared_ptr<const SoundClip> clip = clipFromPcm(*sound, error);
    if (!clip) {
        log("audio: cannot play sound %s: %s", name.c_str(), error.c_str());
        return;
    }
    state_->startEffect(std::move(clip), name, Clock::now());
}

void SdlAudioBackend::preloadMusic(const std::string& path) {
    const std::string full = FileUtils::shared().fullPath(path);
    state_->preload(full, [state = state_.get(), full, path] { state->loadMusic(full, path); });
}

void SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    const std::string full = FileUtils::shared().fullPath(path);
    // Done at once rather than in the job: the old track ends now, isMusicPlaying() is true on
    // return, and the ticket orders this request against later ones.
    const int ticket = state_->mixer.beginMusic();
    state_->post(
        [state = state_.get(), ticket, full, path, loop] { state->startMusic(ticket, full, path, loop); });
    // Usually the device is open or wanted already; this matters after a quiet spell has closed
    // it.
    state_->askForDevice();
}

void SdlAudioBackend::stopMusic() {
    state_->mixer.stopMusic();
}

void SdlAudioBackend::pauseMusic() {
    state_->mixer.setMusicPaused(true);
}

void SdlAudioBackend::resumeMusic() {
    // The device may have closed during the pause, so it is asked for again, but only if there is
    // a track to resume.
    state_->mixer.setMusicPaused(false);
    if (state_->mixer.musicPlaying())
        state_->askForDevice();
}

bool SdlAudioBackend::isMusicPlaying() const {
    return state_->mixer.musicPlaying();
}

void SdlAudioBackend::setMusicVolume(float volume) {
    state_->mixer.setMusicVolume(volume);
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    state_->mixer.setEffectsVolume(volume);
}

// Blocks until the loader has no job left and no device still to open. Music may be playing by
// then; settled does not mean silent.
void SdlAudioBackend::waitUntilSettled() {
    std::unique_lock lock(state_->mutex);
    state_->settled.wait(lock, [this] {
        return state_->stopping || (state_->idle && state_->jobs.empty() &&
                                    !(state_->wantDevice && state_->device == Device::Closed));
    });
}

bool SdlAudioBackend::deviceOpen() const {
    return state_->device == Device::Open;
}

bool SdlAudioBackend::deviceMissing() const {
    return state_->device == Device::Missing;
}

int SdlAudioBackend::cachedEffectCount() const {
    std::lock_guard lock(state_->cacheMutex);
    // Null entries stand for failed files and are left out.
    return static_cast<int>(std::count_if(state_->effects.begin(), state_->effects.end(),
                                          [](const auto& entry) { return entry.second != nullptr; }));
}

int SdlAudioBackend::playingEffectCount() const {
    return state_->mixer.playingEffects();
}

std::int64_t SdlAudioBackend::mixedFrames() const {
    return state_->mixedFrames;
}

}  // namespace qe
