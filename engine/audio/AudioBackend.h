// What the audio engine asks of a sound back end. Paths are asset paths as the game names
// them ("c/music/spl_bg.mp3"); a back end that reads files resolves them itself through
// FileUtils::fullPath. All calls come from the main thread.
#pragma once

#include <memory>
#include <string>

#include "audio/PcmSound.h"

namespace qe {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Decodes an effect into the back end's cache so the first play does not stall.
    virtual void preloadEffect(const std::string& path) = 0;
    // Plays an effect once on a free channel, loading it first when it is not cached.
    virtual void playEffect(const std::string& path) = 0;
    // Drops a cached effect; playing it again reloads it.
    virtual void unloadEffect(const std::string& path) = 0;
    // Plays a sound held in memory once, as an effect (at the effects volume). The back
    // end may keep `sound` until it has finished playing; `name` only labels it in logs.
    virtual void playSound(std::shared_ptr<const PcmSound> sound, const std::string& name) = 0;

    // Loads a background-music file so that playMusic() of it starts at once.
    virtual void preloadMusic(const std::string& path) = 0;
    // Starts background music, replacing whatever music played; `loop` repeats it forever.
    virtual void playMusic(const std::string& path, bool loop) = 0;
    // Stops the music; its data stays loaded.
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // True while music plays and is not paused.
    virtual bool isMusicPlaying() const = 0;

    // Volumes from 0 (mute) to 1 (full); values outside are clamped by the engine.
    virtual void setMusicVolume(float volume) = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace qe
