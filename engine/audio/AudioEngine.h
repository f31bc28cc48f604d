// The game's sound: short effects and one background-music track, over a back end.
//
// Until a back end is set, the first call makes the SDL one (SdlAudioBackend), which opens
// the audio device off the main thread at the first sound played (preloads wait for it);
// when no device can be opened it logs one line and stays silent. Paths are asset paths
// and go through FileUtils::fullPath, so the alias table can map the game's ".mp3",
// ".m4a" and ".caf" names to the files the asset tree holds. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "audio/AudioBackend.h"

namespace qe {

class AudioEngine {
public:
    static AudioEngine& shared();

    // Decodes an effect now so that its first play does not stall a frame.
    void preloadEffect(const std::string& path);
    // Plays an effect once; several effects may sound at the same time.
    void playEffect(const std::string& path);
    // Plays a sound held in memory once, as an effect; `name` labels it in logs and in a
    // recording back end. An empty sound is logged and ignored.
    void playSound(std::shared_ptr<const PcmSound> sound, const std::string& name);
    // Frees a cached effect.
    void unloadEffect(const std::string& path);

    // Loads music ahead of playMusic().
    void preloadMusic(const std::string& path);
    // Starts background music in place of the current one; `loop` repeats it forever.
    void playMusic(const std::string& path, bool loop);
    // Stops the music, keeping its data loaded for the next playMusic().
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    // True while music plays and is not paused.
    bool isMusicPlaying();

    // Volumes from 0 to 1 (clamped); kept across back-end changes.
    void setMusicVolume(float volume);
    void setEffectsVolume(float volume);
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }

    // Replaces the back end (the engine owns it). Null goes back to the default: the SDL
    // back end, made at the next call.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // The back end in use, creating the default one when none is set.
    AudioBackend& backend();
    // Stops every sound and closes the device; the next call opens it again.
    void shutdown();

private:
    AudioEngine() = default;
    bool checkPath(const char* operation, const std::string& path) const;

    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace qe
