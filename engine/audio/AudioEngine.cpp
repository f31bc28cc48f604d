/*
 * Puts one checked front before a replaceable back end. Calls that name a file pass checkPath()
 * first, then go to whatever backend() returns, which creates the SDL back end when there is none.
 * The volumes are stored here as well as sent on, so a back end that arrives later can be brought
 * to the same levels.
 */
#include "audio/AudioEngine.h"

#include <algorithm>

#include "audio/SdlAudioBackend.h"
#include "base/Log.h"

namespace qe {

// The instance is never deleted, so no destructor ends the sound at program exit; shutdown() has
// to do that.
AudioEngine& AudioEngine::shared() {
    static AudioEngine* instance = new AudioEngine();
    return *instance;
}

AudioBackend& AudioEngine::backend() {
    if (!backend_) {
        // Opens nothing yet: the back end's loader opens the device when a sound is due.
        backend_ = std::make_unique<SdlAudioBackend>();
        // Volumes are only sent when they differ from a fresh back end's full volume, so
        // a recording back end sees no calls the game did not make.
        if (musicVolume_ != 1.0f)
            backend_->setMusicVolume(musicVolume_);
        if (effectsVolume_ != 1.0f)
            backend_->setEffectsVolume(effectsVolume_);
    }
    return *backend_;
}

// The assignment destroys the old back end before the new one receives its volumes. A null
// argument leaves nothing to send to, hence the test in both conditions.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    if (backend_ && musicVolume_ != 1.0f)
        backend_->setMusicVolume(musicVolume_);
    if (backend_ && effectsVolume_ != 1.0f)
        backend_->setEffectsVolume(effectsVolume_);
}

// Only the back end goes; the volumes stay, and backend() hands them to the next one.
void AudioEngine::shutdown() {
    backend_.reset();
}

bool AudioEngine::checkPath(const char* operation, const std::string& path) const {
    if (!path.empty())
        return true;
    log("audio: %s without a file name, ignored", operation);
    return false;
}

void AudioEngine::preloadEffect(const std::string& path) {
    if (checkPath("preloadEffect", path))
        backend().preloadEffect(path);
}

void AudioEngine::playEffect(const std::string& path) {
    if (checkPath("playEffect", path))
        backend().playEffect(path);
}

void AudioEngine::playSound(std::shared_ptr<const PcmSound> sound, const std::string& name) {
    if (!sound || sound->empty()) {
        log("audio: playSound of an empty sound (%s), ignored", name.c_str());
        return;
    }
    backend().playSound(std::move(sound), name);
}

void AudioEngine::unloadEffect(const std::string& path) {
    if (checkPath("unloadEffect", path))
        backend().unloadEffect(path);
}

void AudioEngine::preloadMusic(const std::string& path) {
    if (checkPath("preloadMusic", path))
        backend().preloadMusic(path);
}

void AudioEngine::playMusic(const std::string& path, bool loop) {
    if (checkPath("playMusic", path))
        backend().playMusic(path, loop);
}

void AudioEngine::stopMusic() {
    backend().stopMusic();
}

void AudioEngine::pauseMusic() {
    backend().pauseMusic();
}

void AudioEngine::resumeMusic() {
    backend().resumeMusic();
}

// Not const, because asking may create the default back end.
bool AudioEngine::isMusicPlaying() {
    return backend().isMusicPlaying();
}

void AudioEngine::setMusicVolume(float volume) {
    // The clamped value is what is kept, so after a request for 1.5 musicVolume() returns 1.0.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend().setMusicVolume(musicVolume_);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend().setEffectsVolume(effectsVolume_);
}

}  // namespace qe
