/*
 * Keeps two stored switches and passes sound requests to the audio engine according to them.
 * init() reads the switches before its last step, which starts the music only if its switch is on.
 * Later changes go through the two setters, which update the flag in memory and then the stored
 * text; playing looks only at the flag. The methods for single effects all pass through
 * playEffect(), the one place that tests the effects switch.
 */
#include "data/SpellMusic.h"

#include <string>

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "platform/Settings.h"

namespace {

constexpr const char* kBgmKey = "SPELL_KEY_IS_BGM_ON";
constexpr const char* kEffectKey = "SPELL_KEY_IS_EFFECT_ON";

constexpr const char* kBgMusic = "c/music/spl_bg.mp3";
constexpr const char* kBtnVoice = "c/music/spl_key_1.wav";
constexpr const char* kErrorVoice = "c/music/spl_error_1.wav";
constexpr const char* kRightVoice = "c/music/spl_right_2.mp3";
constexpr const char* kShowScoreVoice = "c/music/spl_show_score.caf";
constexpr const char* kTimeoutVoice = "c/music/spl_timeout_3.wav";
constexpr const char* kTickVoice = "c/music/spl_tick.wav";
constexpr const char* kShowBtnVoice = "c/music/spl_show_btn_2.m4a";

// Flushes on each call, unlike init(), which gathers its defaults into one flush. The texts must
// stay "on" and "off", since readSwitch() accepts no others.
void storeSwitch(const char* key, bool on) {
    qe::Settings& settings = qe::Settings::shared();
    settings.setString(key, on ? "on" : "off");
    settings.flush();
}

// Reads the switch stored under `key` into `on`: "on" or "off" set it, nothing stored
// calls `storeDefault`, any other text leaves `on` as it was. `asked` and `switchName` fill
// the log lines ("is <asked> on: ...", "... the <switchName> switch stays as it was").
// Returns the stored text.
template <class StoreDefault>
std::string readSwitch(const char* key, const char* asked, const char* switchName, bool& on,
                       StoreDefault storeDefault) {
    const std::string text = qe::Settings::shared().getString(key);
    qe::log("is %s on: %s", asked, text.c_str());
    // An empty text counts as nothing stored, so the default is taken.
    if (text.empty()) {
        storeDefault();
    } else if (text == "on") {
        on = true;
        qe::log("set to true");
    } else if (text == "off") {
        on = false;
        qe::log("set to false");
    } else {
        // Both flags start as true in the class, so on the first init() an unknown text leaves the
        // sound on. The stored text is not changed here, so it is met again at the next start
        // unless a setter replaces it.
        qe::log("%s holds neither \"on\" nor \"off\"; the %s switch stays as it was", key, switchName);
    }
    return text;
}

}  // namespace

SpellMusic* SpellMusic::sharedMusic() {
    // init() runs while this static is still being initialised, so nothing it calls may go through
    // sharedMusic(): entering it again on the same thread is undefined behaviour.
    static SpellMusic* instance = [] {
        auto* music = new SpellMusic();
        music->init();
        return music;
    }();
    return instance;
}

bool SpellMusic::init() {
    // A first launch stores both defaults with one write, not one per switch: the launch
    // waits for each write's flush to the disk.
    bool storedDefault = false;
    const std::string bgm = readSwitch(kBgmKey, "music", "music", bgMusicOn, [&] {
        bgMusicOn = true;
        playBgMusic();
        qe::Settings::shared().setString(kBgmKey, "on");
        storedDefault = true;
    });
    qe::log("%s", bgm == "on" ? "on is on" : "false is false");
    readSwitch(kEffectKey, "effect", "effects", musicEffectOn, [&] {
        musicEffectOn = true;
        qe::Settings::shared().setString(kEffectKey, "on");
        storedDefault = true;
    });
    if (storedDefault)
        qe::Settings::shared().flush();

    qe::AudioEngine& audio = qe::AudioEngine::shared();
    for (const char* path :
         {kBgMusic, kBtnVoice, kErrorVoice, kRightVoice, kShowScoreVoice, kTimeoutVoice, kShowBtnVoice})
        audio.preloadEffect(path);

    if (bgMusicOn)
        playBgMusic();
    return true;
}

void SpellMusic::setBgMusicOn(bool on) {
    // The flag goes first because playBgMusic() tests it: with the old value false, the music
    // would not start.
    bgMusicOn = on;
    if (on)
        playBgMusic();
    else
        stopBgMusic();
    storeSwitch(kBgmKey, on);
}

void SpellMusic::setMusicEffectOn(bool on) {
    musicEffectOn = on;
    storeSwitch(kEffectKey, on);
}

void SpellMusic::playBgMusic() {
    if (bgMusicOn)
        qe::AudioEngine::shared().playMusic(kBgMusic, true);
}

void SpellMusic::stopBgMusic() {
    qe::AudioEngine::shared().stopMusic();
}

void SpellMusic::playEffect(const char* path) {
    if (musicEffectOn)
        qe::AudioEngine::shared().playEffect(path);
}

void SpellMusic::playBtnVoice() {
    playEffect(kBtnVoice);
}
void SpellMusic::playRightVoice() {
    playEffect(kRightVoice);
}
void SpellMusic::playErrorVoice() {
    playEffect(kErrorVoice);
}
void SpellMusic::playTimeoutVoice() {
    playEffect(kTimeoutVoice);
}
void SpellMusic::playTickVoice() {
    playEffect(kTickVoice);
}
void SpellMusic::playShowBtnVoice() {
    playEffect(kShowBtnVoice);
}
void SpellMusic::playShowScoreVoice() {
    playEffect(kShowScoreVoice);
}
