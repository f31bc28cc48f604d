/*
 * Turns each call into a line of text, and passes the music calls on to a silent back end that
 * keeps the playing state. That second step is what lets isMusicPlaying() answer although nothing
 * sounds.
 */
#include "audio/RecordingAudioBackend.h"

#include <cstdio>

namespace qe {

namespace {

std::string volumeLine(const char* name, float volume) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%s %.2f", name, static_cast<double>(volume));
    return buffer;
}

}  // namespace

void RecordingAudioBackend::preloadEffect(const std::string& path) {
    calls_.push_back("preloadEffect " + path);
}

void RecordingAudioBackend::playEffect(const std::string& path) {
    calls_.push_back("playEffect " + path);
}

void RecordingAudioBackend::unloadEffect(const std::string& path) {
    calls_.push_back("unloadEffect " + path);
}

void RecordingAudioBackend::playSound(std::shared_ptr<const PcmSound> sound, const std::string& name) {
    calls_.push_back("playSound " + name);
    // Added for every call, even with a null sound, so entry n belongs to the n-th "playSound"
    // line as long as both lists are cleared together.
    sounds_.push_back(std::move(sound));
}

void RecordingAudioBackend::preloadMusic(const std::string& path) {
    calls_.push_back("preloadMusic " + path);
}

void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    calls_.push_back("playMusic " + path + (loop ? " loop" : " once"));
    state_.playMusic(path, loop);
}

void RecordingAudioBackend::stopMusic() {
    calls_.push_back("stopMusic");
    state_.stopMusic();
}

void RecordingAudioBackend::pauseMusic() {
    calls_.push_back("pauseMusic");
    state_.pauseMusic();
}

void RecordingAudioBackend::resumeMusic() {
    calls_.push_back("resumeMusic");
    state_.resumeMusic();
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    calls_.push_back(volumeLine("musicVolume", volume));
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    calls_.push_back(volumeLine("effectsVolume", volume));
}

}  // namespace qe
