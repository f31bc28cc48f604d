// Sound through SDL2_mixer: effects are decoded once into a cache keyed by their full path
// and played on free mixer channels; background music streams from its file.
//
// A file that cannot be loaded is logged once and then plays nothing; asking again does
// not retry the disk. The back end owns the audio device from open() until destruction.
#pragma once

#include <memory>
#include <string>

#include "audio/AudioBackend.h"

namespace qe {

class SdlMixerAudioBackend : public AudioBackend {
public:
    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;

    // Opens SDL's audio subsystem and the mixer device. False, with a log line, when no
    // device can be opened; the back end then must not be used.
    bool open();
    bool isOpen() const;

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

    // Number of effects decoded and held in the cache (failed loads not counted).
    int cachedEffectCount() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace qe
