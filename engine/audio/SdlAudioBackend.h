// Sound on SDL's audio device through our own mixer (Mixer.h): effects are decoded once
// into a cache keyed by their full path, the music streams from its file's image in memory.
//
// Nothing here blocks the main thread on the device or the disk. A loader thread, started
// with the back end (at the game's first sound call), opens the device at the first sound
// played and decodes the files, doing the calls it is handed in the order they came; the
// music state (isMusicPlaying, pause, volumes) answers at once. So:
//  - preloads before the first sound wait for it: until something plays, SDL's audio is not
//    started, no device is opened and nothing is read or decoded (a game with both sounds
//    off pays nothing for sound);
//  - music asked for before the device is ready starts as soon as it is;
//  - an effect asked for before the device is ready plays when it is, unless that took more
//    than a third of a second: a late click would no longer match the player's tap;
//  - with no device, the back end logs one line, decodes nothing and stays silent, keeping
//    the music state;
//  - after five seconds with nothing to hear the device is closed again, so a quiet game
//    has no audio thread waking it; the next sound opens it again.
// A file that cannot be loaded is logged once and then plays nothing; asking again does
// not retry the disk.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/AudioBackend.h"

namespace qe {

class SdlAudioBackend : public AudioBackend {
public:
    // `closeWhenQuiet`: how long the device stays open with nothing to hear.
    explicit SdlAudioBackend(std::chrono::milliseconds closeWhenQuiet = std::chrono::seconds(5));
    // Stops every sound, closes the device and ends the loader; a device being opened is
    // waited for.
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void preloadEffect(const std::string& path) override;
    void playEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void playSound(std::shared_ptr<const PcmSound> sound, const std::string& name) override;
    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;

    // Blocks until the loader has done every call handed to it so far, including opening
    // the device when that was asked for (preloads still waiting for a first sound are not
    // waited for). For tests, benchmarks and tools.
    void waitUntilSettled();
    // True while the device is open; false before, after it closed, or when there is none.
    bool deviceOpen() const;
    // True once opening the device failed: the back end is silent from then on.
    bool deviceMissing() const;
    // preloadEffect() decodes sounds up to this size decoded (bytes of 16-bit samples); a
    // longer one waits for its first play.
    static constexpr std::size_t kLongestPreloadedSound = 1024 * 1024;
    // Effects decoded and held in the cache (failed loads not counted).
    int cachedEffectCount() const;
    // Effects sounding or waiting for the device.
    int playingEffectCount() const;
    // Frames the device has taken from the mixer since the back end was made.
    std::int64_t mixedFrames() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace qe
