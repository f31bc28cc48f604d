// The game's one sound service: the background-music and sound-effect switches (kept in the
// stored settings as "on" / "off"), the looping background music, and the short effects the
// pages ask for by event. Effect requests are dropped while the effects switch is off.
#pragma once

#include "base/Ref.h"

class SpellMusic : public qe::Ref {
public:
    // The one instance, made on first use (which runs init()) and never destroyed.
    static SpellMusic* sharedMusic();

    // Start-up: reads both switches (an absent one is switched on and stored), preloads the
    // sounds and starts the music when its switch is on. sharedMusic() runs it once.
    bool init();

    // Sets the music switch, starts or stops the music, stores "on"/"off" and flushes.
    void setBgMusicOn(bool on);
    // Sets the effects switch, stores "on"/"off" and flushes; plays and stops nothing.
    void setMusicEffectOn(bool on);

    // Starts the looping background music when its switch is on.
    void playBgMusic();
    // Stops the background music whatever the switch says, keeping its data loaded.
    void stopBgMusic();

    // One effect each, played once when the effects switch is on.
    void playBtnVoice();
    void playRightVoice();
    void playErrorVoice();
    void playTimeoutVoice();
    void playShowBtnVoice();
    void playShowScoreVoice();
    // The soft tick of each of a countdown's last seconds; not preloaded (it is small).
    void playTickVoice();

    // The switches; read directly by the application's background and foreground handlers.
    bool bgMusicOn = true;
    bool musicEffectOn = true;

private:
    SpellMusic() = default;
    void playEffect(const char* path);
};
