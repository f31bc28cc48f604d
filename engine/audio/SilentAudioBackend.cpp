/*
 * Keeps two flags in place of real playback; starting or stopping clears a pause, pausing needs
 * music, and an empty path counts as none.
 */
#include "audio/SilentAudioBackend.h"

namespace qe {

void SilentAudioBackend::playMusic(const std::string& path, bool) {
    hasMusic_ = !path.empty();
    paused_ = false;
}

void SilentAudioBackend::stopMusic() {
    hasMusic_ = false;
    paused_ = false;
}

void SilentAudioBackend::pauseMusic() {
    if (hasMusic_)
        paused_ = true;
}

void SilentAudioBackend::resumeMusic() {
    paused_ = false;
}

bool SilentAudioBackend::isMusicPlaying() const {
    return hasMusic_ && !paused_;
}

}  // namespace qe
