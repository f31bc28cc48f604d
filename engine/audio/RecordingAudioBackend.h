// A back end for tests: plays nothing and records every call as one text line, e.g.
// "playEffect c/music/spl_key_1.wav", "playSound tea",
// "playMusic c/music/spl_bg.mp3 loop" (or "once"),
// "stopMusic", "pauseMusic", "resumeMusic", "musicVolume 0.50".
#pragma once

#include <string>
#include <vector>

#include "audio/SilentAudioBackend.h"

namespace qe {

class RecordingAudioBackend : public AudioBackend {
public:
    void preloadEffect(const std::string& path) override;
    void playEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void playSound(std::shared_ptr<const PcmSound> sound, const std::string& name) override;
    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return state_.isMusicPlaying(); }
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;

    // Every call so far, oldest first.
    const std::vector<std::string>& calls() const { return calls_; }
    // The sounds given to playSound(), oldest first, kept so tests can measure them.
    const std::vector<std::shared_ptr<const PcmSound>>& sounds() const { return sounds_; }
    void clear() {
        calls_.clear();
        sounds_.clear();
    }

private:
    std::vector<std::string> calls_;
    std::vector<std::shared_ptr<const PcmSound>> sounds_;
    SilentAudioBackend state_;
};

}  // namespace qe
