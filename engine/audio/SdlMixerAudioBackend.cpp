/*
 * Plays effects, in-memory sounds and music through SDL2_mixer, with all bookkeeping held in one
 * State. open() must succeed first: while deviceOpen is false, loading and playing return without
 * doing anything. Cached effects and in-memory sounds share one pool of channels through
 * State::play(), which grows the pool on demand, while music uses the mixer's separate music
 * stream. Cached effects and tracks belong to the maps in State; in-memory chunks belong to a list
 * that is swept when the next such sound is played.
 */
#include "audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace qe {

namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 64;

// Maps 0..1 to SDL_mixer's 0..128 and clamps what lies outside. Adding 0.5 rounds to the nearest
// step: 0.7 gives 89.6, then 90.1, and becomes 90 where plain truncation would give 89.
int mixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

struct SdlMixerAudioBackend::State {
    bool subsystemUp = false;
    bool deviceOpen = false;
    int channels = 0;
    int effectsVolume = MIX_MAX_VOLUME;
    bool warnedNoChannel = false;
    // A null chunk marks a file that failed to load, so it is reported only once.
    std::unordered_map<std::string, Mix_Chunk*> effects;
    // Tracks stay here until destruction, so the mixer never plays one that has been freed.
    std::unordered_map<std::string, Mix_Music*> music;
    std::unordered_set<std::string> failedMusic;
    // Sounds from memory, each freed once its channel no longer plays it.
    struct Playing {
        int channel;
        Mix_Chunk* chunk;
    };
    std::vector<Playing> memorySounds;

    // Frees each chunk whose channel is idle or has moved on to another sound. Both tests are
    // needed, because the channel of a finished sound may already be playing a cached effect.
    // Comparing pointers is reliable: a listed chunk is not freed yet, so no newer chunk can have
    // its address.
    void reapMemorySounds() {
        std::erase_if(memorySounds, [](const Playing& playing) {
            if (Mix_Playing(playing.channel) && Mix_GetChunk(playing.channel) == playing.chunk)
                return false;
            Mix_FreeChunk(playing.chunk);
            return true;
        });
    }

    // Plays `chunk` once on a free channel, growing the mixer a little rather than drop
    // the sound. Returns the channel, or -1 with one log line when every channel is busy.
    int play(Mix_Chunk* chunk, const std::string& label) {
        int channel = Mix_PlayChannel(-1, chunk, 0);
        if (channel >= 0)
            return channel;
        if (channels < kMaxChannels) {
            const int first = channels;
            // The pool goes 16, 24, 32 and so on, stopping at 64. The returned count is stored
            // because it is what the mixer really allocated.
            channels = Mix_AllocateChannels(std::min(kMaxChannels, channels + 8));
            // New channels start at full volume, so they need the current effects volume before
            // anything plays on them.
            for (int added = first; added < channels; ++added)
                Mix_Volume(added, effectsVolume);
            channel = Mix_PlayChannel(-1, chunk, 0);
            if (channel >= 0)
                return channel;
        }
        // The flag is never reset, so later drops are silent.
        if (!warnedNoChannel) {
            log("audio: all %d channels busy, dropping effect %s", channels, label.c_str());
            warnedNoChannel = true;
        }
        return -1;
    }

    Mix_Chunk* effect(const std::string& path) {
        const std::string full = FileUtils::shared().fullPath(path);
        auto found = effects.find(full);
        if (found != effects.end())
            return found->second;
        // The stream is closed here, not by the mixer: SDL_mixer leaks it when the file
        // holds no sound it can decode.
        Mix_Chunk* chunk = nullptr;
        if (SDL_RWops* stream = SDL_RWFromFile(full.c_str(), "rb")) {
            chunk = Mix_LoadWAV_RW(stream, 0);
            SDL_RWclose(stream);
        }
        if (!chunk)
            log("audio: cannot load effect %s: %s", path.c_str(), Mix_GetError());
        // A failed load is stored as null too; without that entry each request would read the disk
        // and log again.
        effects.emplace(full, chunk);
        return chunk;
    }

    Mix_Music* track(const std::string& path) {
        const std::string full = FileUtils::shared().fullPath(path);
        auto found = music.find(full);
        if (found != music.end())
            return found->second;
        // Failures sit in their own set, so every track in `music` is a valid pointer.
        if (failedMusic.count(full))
            return nullptr;
        Mix_Music* loaded = Mix_LoadMUS(full.c_str());
        if (!loaded) {
            log("audio: cannot load music %s: %s", path.c_str(), Mix_GetError());
            failedMusic.insert(full);
            return nullptr;
        }
        music.emplace(full, loaded);
        return loaded;
    }
};

SdlMixerAudioBackend::SdlMixerAudioBackend() : state_(std::make_unique<State>()) {}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // The maps and the list are filled only while the device is open, so otherwise there is
    // nothing to free. Playback halts first, then chunks and tracks are freed while the mixer is
    // still up, and only then is it closed.
    if (state_->deviceOpen) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (const State::Playing& playing : state_->memorySounds)
            Mix_FreeChunk(playing.chunk);
        for (auto& [path, chunk] : state_->effects) {
            if (chunk)
                Mix_FreeChunk(chunk);
        }
        for (auto& [path, track] : state_->music)
            Mix_FreeMusic(track);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (state_->subsystemUp)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Calling this again after success changes nothing. A failure undoes the steps already taken, so a
// later call starts afresh and the destructor does not shut the subsystem down twice.
bool SdlMixerAudioBackend::open() {
    if (state_->deviceOpen)
        return true;
    if (!state_->subsystemUp) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("audio: cannot start SDL audio: %s", SDL_GetError());
            return false;
        }
        state_->subsystemUp = true;
    }
    // Decoders that are missing only make their files fail to load, so the result is
    // not checked here.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open the audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state_->subsystemUp = false;
        return false;
    }
    state_->deviceOpen = true;
    state_->channels = Mix_AllocateChannels(kInitialChannels);
    return true;
}

bool SdlMixerAudioBackend::isOpen() const {
    return state_->deviceOpen;
}

void SdlMixerAudioBackend::preloadEffect(const std::string& path) {
    if (state_->deviceOpen)
        state_->effect(path);
}

void SdlMixerAudioBackend::playEffect(const std::string& path) {
    if (!state_->deviceOpen)
        return;
    Mix_Chunk* chunk = state_->effect(path);
    if (!chunk)
        return;
    state_->play(chunk, path);
}

void SdlMixerAudioBackend::playSound(std::shared_ptr<const PcmSound> sound, const std::string& name) {
    if (!state_->deviceOpen || !sound || sound->empty())
        return;
    // Sweeping before each new sound keeps the list from growing with sounds that have ended.
    state_->reapMemorySounds();
    // Loaded through a WAV image so the mixer converts rate and format to the device's.
    const std::vector<std::uint8_t> wav = encodeWav(*sound);
    Mix_Chunk* chunk = nullptr;
    // The stream reads straight from `wav`, which must stay alive until loading ends; the chunk
    // then holds its own converted samples.
    if (SDL_RWops* stream = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()))) {
        chunk = Mix_LoadWAV_RW(stream, 0);
        SDL_RWclose(stream);
    }
    if (!chunk) {
        log("audio: cannot play sound %s: %s", name.c_str(), Mix_GetError());
        return;
    }
    const int channel = state_->play(chunk, name);
    // No channel took the chunk and it is not in the list, so it has to be freed here.
    if (channel < 0) {
        Mix_FreeChunk(chunk);
        return;
    }
    state_->memorySounds.push_back(State::Playing{channel, chunk});
}

void SdlMixerAudioBackend::unloadEffect(const std::string& path) {
    auto found = state_->effects.find(FileUtils::shared().fullPath(path));
    if (found == state_->effects.end())
        return;
    // Freeing a chunk halts the channels that still play it.
    if (found->second)
        Mix_FreeChunk(found->second);
    // Dropping the entry also forgets a failed load, so the next request for this path tries the
    // disk again.
    state_->effects.erase(found);
}

void SdlMixerAudioBackend::preloadMusic(const std::string& path) {
    if (state_->deviceOpen)
        state_->track(path);
}

void SdlMixerAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!state_->deviceOpen)
        return;
    Mix_Music* track = state_->track(path);
    if (!track)
        return;
    // The count is the number of times to play: -1 repeats without end, 1 plays the track once.
    if (Mix_PlayMusic(track, loop ? -1 : 1) != 0)
        log("audio: cannot play music %s: %s", path.c_str(), Mix_GetError());
}

void SdlMixerAudioBackend::stopMusic() {
    if (state_->deviceOpen)
        Mix_HaltMusic();
}

void SdlMixerAudioBackend::pauseMusic() {
    if (state_->deviceOpen)
        Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeMusic() {
    if (state_->deviceOpen)
        Mix_ResumeMusic();
}

bool SdlMixerAudioBackend::isMusicPlaying() const {
    // Mix_PlayingMusic() also reports paused music as playing, hence the separate pause test.
    return state_->deviceOpen && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlMixerAudioBackend::setMusicVolume(float volume) {
    if (state_->deviceOpen)
        Mix_VolumeMusic(mixerVolume(volume));
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    // Stored as well as applied, because play() needs the value for channels it adds later.
    state_->effectsVolume = mixerVolume(volume);
    if (state_->deviceOpen)
        Mix_Volume(-1, state_->effectsVolume);
}

int SdlMixerAudioBackend::cachedEffectCount() const {
    // Null entries, the failed loads, convert to false and are not counted.
    return static_cast<int>(std::count_if(state_->effects.begin(), state_->effects.end(),
                                          [](const auto& entry) { return entry.second; }));
}

}  // namespace qe
