// A back end that plays nothing: used when no audio device can be opened. It still keeps
// the music state, so callers that ask whether music plays get a consistent answer.
#pragma once

#include "audio/AudioBackend.h"

namespace qe {

class SilentAudioBackend : public AudioBackend {
public:
    void preloadEffect(const std::string&) override {}
    void playEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    void playSound(std::shared_ptr<const PcmSound>, const std::string&) override {}
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float) override {}
    void setEffectsVolume(float) override {}

private:
    bool hasMusic_ = false;
    bool paused_ = false;
};

}  // namespace qe
