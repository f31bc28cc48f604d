/*
 * Sums the active effect voices and the current music track into one stereo float block, then
 * limits the result. Effects enter through playEffect(), which fills an idle voice, and mix()
 * advances each voice until its clip runs out. Music takes two steps: beginMusic() hands out a
 * ticket at once, and attachMusic() or failMusic() answers it later, counting only while that
 * ticket is the newest. All of this state sits behind one mutex, so objects that may be costly to
 * destroy are moved out and released after it is unlocked.
 */
#include "audio/Mixer.h"

#include <algorithm>
#include <utility>

namespace qe {

namespace {

// Maps the 16-bit range onto floats: -32768 becomes -1.0 and 32767 lands just below 1.0.
constexpr float kSampleScale = 1.0f / 32768.0f;
constexpr int kMusicBlockFrames = 1024;

// Adds `frames` frames of `samples` (mono or stereo) times `gain` to stereo `out`.
void addFrames(float* out, const std::int16_t* samples, int channels, int frames, float gain) {
    const float scale = gain * kSampleScale;
    if (channels == 1) {
        for (int i = 0; i < frames; ++i) {
            const float value = static_cast<float>(samples[i]) * scale;
            out[2 * i] += value;
            out[2 * i + 1] += value;
        }
    } else {
        for (int i = 0; i < 2 * frames; ++i)
            out[i] += static_cast<float>(samples[i]) * scale;
    }
}

}  // namespace

// At least one voice exists even for a zero or negative count. The music block has room for
// stereo, so mixMusic() needs no allocation for either channel count.
Mixer::Mixer(int voices) : voices_(static_cast<std::size_t>(std::max(voices, 1))) {
    musicBlock_.resize(2 * kMusicBlockFrames);
}

Mixer::~Mixer() = default;

void Mixer::mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        if (!voice.active)
            continue;
        voice.started = true;
        const SoundClip& clip = *voice.clip;
        // Near the end of a clip only the rest is added: with 1500 frames, position 1024 and a
        // block of 1024, count is 476 and the voice then goes inactive.
        const int count = static_cast<int>(
            std::min<std::size_t>(clip.frames() - voice.position, static_cast<std::size_t>(frames)));
        addFrames(out, clip.samples.data() + voice.position * static_cast<std::size_t>(clip.channels),
                  clip.channels, count, effectsVolume_);
        voice.position += static_cast<std::size_t>(count);
        // The clip is released on the caller's side (playEffect), never here.
        if (voice.position >= clip.frames())
            voice.active = false;
    }
    mixMusic(out, frames);
    // Limiting comes after everything is summed, since voices that are in range alone can exceed
    // it together: 0.8 plus 0.8 gives 1.6, written as 1.0.
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Expects the caller to hold the mutex. Between beginMusic() and attachMusic() there is no source
// yet, so the track counts as playing but adds nothing.
void Mixer::mixMusic(float* out, int frames) {
    if (!music_ || !musicWanted_ || musicPaused_)
        return;
    const int channels = music_->channels();
    int done = 0;
    while (done < frames) {
        // Requests are cut to the size of musicBlock_: 2500 frames are read as 1024, 1024 and 452.
        const int want = std::min(frames - done, kMusicBlockFrames);
        const int got = music_->read(musicBlock_.data(), want);
        addFrames(out + 2 * done, musicBlock_.data(), channels, got, musicVolume_);
        done += got;
        if (got < want) {
            // Played to its end (or damaged): the music stops; the source is freed by
            // the next call from another thread.
            musicWanted_ = false;
            musicError_ = music_->error();
            break;
        }
    }
}

bool Mixer::playEffect(std::shared_ptr<const SoundClip> clip, Clock::time_point askedAt) {
    if (!clip || clip->frames() == 0)
        return false;
    // Declared before the lock so that it is destroyed after it: the finished clips are freed with
    // the mutex already released.
    std::vector<std::shared_ptr<const SoundClip>> released;
    std::lock_guard lock(mutex_);
    Voice* free = nullptr;
    // The loop does not stop at the first idle voice, because it also collects the clips that
    // finished voices still hold.
    for (Voice& voice : voices_) {
        if (voice.active)
            continue;
        if (!free)
            free = &voice;
        if (voice.clip)
            released.push_back(std::move(voice.clip));
    }
    if (!free)
        return false;
    *free = Voice{std::move(clip), 0, true, false, askedAt};
    return true;
}

// The voice only goes inactive here; its reference to the clip stays until a later playEffect()
// collects it.
void Mixer::stopEffect(const SoundClip* clip) {
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        if (voice.active && voice.clip.get() == clip)
            voice.active = false;
    }
}

void Mixer::dropEffectsAskedBefore(Clock::time_point time) {
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        if (voice.active && !voice.started && voice.askedAt < time)
            voice.active = false;
    }
}

int Mixer::playingEffects() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

// The old track is moved into a local declared before the lock, so it is destroyed after unlocking
// and the audio thread does not wait for that.
int Mixer::beginMusic() {
    std::unique_ptr<MusicSource> old;
    std::lock_guard lock(mutex_);
    old = std::move(music_);
    musicWanted_ = true;
    musicPaused_ = false;
    musicError_.clear();
    return ++ticket_;
}

void Mixer::attachMusic(int ticket, std::unique_ptr<MusicSource> source) {
    std::lock_guard lock(mutex_);
    // If track A holds ticket 1 and track B then takes ticket 2, A's late source is refused here.
    // It stays in the parameter, which outlives the lock.
    if (ticket == ticket_ && musicWanted_)
        std::swap(music_, source);
}

void Mixer::failMusic(int ticket) {
    std::lock_guard lock(mutex_);
    if (ticket == ticket_)
        musicWanted_ = false;
}

void Mixer::stopMusic() {
    std::unique_ptr<MusicSource> old;
    std::lock_guard lock(mutex_);
    old = std::move(music_);
    // Makes any ticket still being loaded out of date.
    ++ticket_;
    musicWanted_ = false;
    musicPaused_ = false;
}

// Pausing has no effect when no track is wanted.
void Mixer::setMusicPaused(bool paused) {
    std::lock_guard lock(mutex_);
    musicPaused_ = paused && musicWanted_;
}

bool Mixer::musicPlaying() const {
    std::lock_guard lock(mutex_);
    return musicWanted_ && !musicPaused_;
}

std::string Mixer::takeMusicError() {
    std::lock_guard lock(mutex_);
    return std::exchange(musicError_, std::string());
}

bool Mixer::audible() const {
    std::lock_guard lock(mutex_);
    if (musicWanted_ && !musicPaused_)
        return true;
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; });
}

void Mixer::setMusicVolume(float volume) {
    std::lock_guard lock(mutex_);
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::setEffectsVolume(float volume) {
    std::lock_guard lock(mutex_);
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace qe
