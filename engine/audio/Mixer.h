// Mixes the background music and the effects into stereo float frames at kMixRate. The
// audio thread calls mix(); the other members come from the main thread and the sound
// loader. Every member is thread-safe: one lock guards the state and is held for one block
// of mixing at most. mix() neither allocates nor frees: a finished effect's clip and a
// replaced track are released by the next call from another thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/MusicSource.h"
#include "audio/SoundClip.h"

namespace qe {

class Mixer {
public:
    using Clock = std::chrono::steady_clock;

    // `voices`: how many effects may sound at the same time.
    explicit Mixer(int voices = 64);
    ~Mixer();

    // Writes `frames` interleaved stereo frames (left, right) to `out`, replacing what it
    // held; samples stay within -1..1.
    void mix(float* out, int frames);

    // Starts `clip` once at the effects volume; false when every voice is busy. The clip
    // is kept until its voice is reused or stopped. `askedAt` is when the player's action
    // asked for it (see dropEffectsAskedBefore).
    bool playEffect(std::shared_ptr<const SoundClip> clip, Clock::time_point askedAt = Clock::now());
    // Silences the voices that play `clip`.
    void stopEffect(const SoundClip* clip);
    // Silences the effects asked for before `time` that have not sounded yet.
    void dropEffectsAskedBefore(Clock::time_point time);
    int playingEffects() const;

    // Starts a new track in place of the current one; its data comes later through
    // attachMusic() with the returned ticket. Until then the music counts as playing.
    int beginMusic();
    // Gives the track asked for with `ticket`; ignored (and freed) when another track was
    // asked for or the music stopped since.
    void attachMusic(int ticket, std::unique_ptr<MusicSource> source);
    // The track asked for with `ticket` cannot be played: the music stops.
    void failMusic(int ticket);
    void stopMusic();
    void setMusicPaused(bool paused);
    // True while a track is asked for, not paused and not played to its end.
    bool musicPlaying() const;
    // Why the current track stopped early, once; empty when it did not.
    std::string takeMusicError();

    // True while anything would sound: music playing or an effect not finished.
    bool audible() const;

    // 0 to 1, applied to every voice (effects) or the track (music) from the next block.
    void setMusicVolume(float volume);
    void setEffectsVolume(float volume);

private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        std::size_t position = 0;
        bool active = false;
        bool started = false;
        Clock::time_point askedAt;
    };
    void mixMusic(float* out, int frames);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::unique_ptr<MusicSource> music_;
    int ticket_ = 0;
    bool musicWanted_ = false;
    bool musicPaused_ = false;
    std::string musicError_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::vector<std::int16_t> musicBlock_;
};

}  // namespace qe
