/*
 * Drives the game's sound switches through the process-wide SpellMusic object and compares the
 * calls that reach the audio engine, the texts stored in the settings and the log lines. SetUp
 * installs a recording back end and an empty settings file, so a test can expect an exact list of
 * calls. The switch fields survive from one test to the next, so a test sets the ones it depends
 * on. One test replaces the recorder with the SDL back end under the dummy driver, to see when a
 * device opens.
 */
#include "data/SpellMusic.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "audio/SdlAudioBackend.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/Settings.h"
#include "testing/LogCapture.h"
#include "testing/ScopedEnv.h"
#include "testing/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// Compared as a whole list, so the order of the preloads is checked too. The music file is among
// these seven, ahead of the six short effects.
const Lines kPreloads = {
    "preloadEffect c/music/spl_bg.mp3",         "preloadEffect c/music/spl_key_1.wav",
    "preloadEffect c/music/spl_error_1.wav",    "preloadEffect c/music/spl_right_2.mp3",
    "preloadEffect c/music/spl_show_score.caf", "preloadEffect c/music/spl_timeout_3.wav",
    "preloadEffect c/music/spl_show_btn_2.m4a",
};
// Compared as exact text: both the file and the word loop have to match.
const std::string kPlayMusic = "playMusic c/music/spl_bg.mp3 loop";

// Takes the first list by value, so appending never changes the shared kPreloads. The nested call
// of the first-run case gives 1 + 7 + 1 = 9 lines.
Lines concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Settings on a file of the test's own, sounds into a recording back end. The service is a
// process-wide singleton: each test runs its start-up again, as a new launch would.
class SpellMusicTest : public ::testing::Test {
protected:
    // Settings and recorder go in before sharedMusic(), because the first call in the process runs
    // the start-up, which reads the one and sounds into the other.
    void SetUp() override {
        settingsPath_ = (dir_ / "settings.xml").string();
        qe::Settings::shared().open(settingsPath_);
        auto recorder = std::make_unique<qe::RecordingAudioBackend>();
        // Taken before the move hands ownership to the engine. The pointer is good only until the
        // engine gets another back end.
        sound_ = recorder.get();
        qe::AudioEngine::shared().setBackend(std::move(recorder));
        music_ = SpellMusic::sharedMusic();  // the first call of the process starts up once
        // That first start-up may have stored switches here. Removing the file and opening it
        // again gives each test an empty store, whichever test runs first.
        fs::remove(settingsPath_);
        qe::Settings::shared().open(settingsPath_);
        sound_->clear();
        log_->clear();
    }
    void TearDown() override { qe::AudioEngine::shared().setBackend(nullptr); }

    // What a later launch would read from disk.
    std::string stored(const char* key) const {
        // Reopens a copy and leaves the shared object alone, so a change that was set but never
        // flushed does not show up here.
        qe::Settings onDisk = qe::Settings::shared();
        onDisk.open(settingsPath_);
        return onDisk.getString(key);
    }
    // A null leaves its key as it is and does not remove it, so a caller that wants a switch
    // absent has to begin with a fresh file.
    void storeSwitches(const char* bgm, const char* effect) {
        auto& settings = qe::Settings::shared();
        if (bgm)
            settings.setString("SPELL_KEY_IS_BGM_ON", bgm);
        if (effect)
            settings.setString("SPELL_KEY_IS_EFFECT_ON", effect);
        ASSERT_TRUE(settings.flush());
    }

    // Members are initialised in the order of declaration: scratch_ has to stand before dir_, and
    // logCapture_ before log_, which take their values from them.
    qe::ScratchDir scratch_{"music"};
    const std::filesystem::path dir_ = scratch_.path();
    std::string settingsPath_;
    qe::RecordingAudioBackend* sound_ = nullptr;
    qe::LogCapture logCapture_;
    qe::MemoryLogSink* log_ = &logCapture_.sink();
    SpellMusic* music_ = nullptr;
};

// An absent switch counts as on and is written back as "on". Its log line then has an empty text
// and no "set to" line after it.
TEST_F(SpellMusicTest, StartUpFollowsTheStoredSwitches) {
    struct Case {
        const char* bgm;  // null: absent
        const char* effect;
        bool musicOn, effectsOn;
        const char* bgmAfter;
        const char* effectAfter;
        Lines sounds;
        Lines log;
    };
    const Case cases[] = {
        // First run: both written "on"; the music starts from the switch, then once more at the end.
        {nullptr,
         nullptr,
         true,
         true,
         "on",
         "on",
         concat(concat({kPlayMusic}, kPreloads), {kPlayMusic}),
         {"is music on: ", "false is false", "is effect on: "}},
        {"on",
         "on",
         true,
         true,
         "on",
         "on",
         concat(kPreloads, {kPlayMusic}),
         {"is music on: on", "set to true", "on is on", "is effect on: on", "set to true"}},
        {"off",
         "on",
         false,
         true,
         "off",
         "on",
         kPreloads,
         {"is music on: off", "set to false", "false is false", "is effect on: on", "set to true"}},
        {"on",
         "off",
         true,
         false,
         "on",
         "off",
         concat(kPreloads, {kPlayMusic}),
         {"is music on: on", "set to true", "on is on", "is effect on: off", "set to false"}},
        {"off",
         "off",
         false,
         false,
         "off",
         "off",
         kPreloads,
         {"is music on: off", "set to false", "false is false", "is effect on: off", "set to false"}},
        {"on",
         nullptr,
         true,
         true,
         "on",
         "on",
         concat(kPreloads, {kPlayMusic}),
         {"is music on: on", "set to true", "on is on", "is effect on: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bgm ? c.bgm : "(absent)") + "/" + (c.effect ? c.effect : "(absent)"));
        // Without a fresh file the last row, which stores no effects text, would read the "off"
        // left by the row before it.
        fs::remove(settingsPath_);
        qe::Settings::shared().open(settingsPath_);
        storeSwitches(c.bgm, c.effect);
        // Both fields start at the opposite of the expected value, so a right value afterwards can
        // only come from init().
        music_->bgMusicOn = !c.musicOn;
        music_->musicEffectOn = !c.effectsOn;
        sound_->clear();
        log_->clear();

        EXPECT_TRUE(music_->init());

        EXPECT_EQ(music_->bgMusicOn, c.musicOn);
        EXPECT_EQ(music_->musicEffectOn, c.effectsOn);
        EXPECT_EQ(stored("SPELL_KEY_IS_BGM_ON"), c.bgmAfter);
        EXPECT_EQ(stored("SPELL_KEY_IS_EFFECT_ON"), c.effectAfter);
        EXPECT_EQ(sound_->calls(), c.sounds);
        EXPECT_EQ(log_->lines(), c.log);
    }
}

// Exact, case-sensitive comparison: another text leaves the switch as it was.
TEST_F(SpellMusicTest, StartUpLeavesASwitchAloneForAnUnknownText) {
    storeSwitches("ON", "yes");
    // The two fields get different values, so a start-up that forced both on or both off would
    // fail.
    music_->bgMusicOn = false;
    music_->musicEffectOn = true;
    EXPECT_TRUE(music_->init());
    EXPECT_FALSE(music_->bgMusicOn);
    EXPECT_TRUE(music_->musicEffectOn);
    EXPECT_EQ(sound_->calls(), kPreloads);
    // The unknown text also stays in the file; start-up writes a default only for an absent
    // switch.
    EXPECT_EQ(stored("SPELL_KEY_IS_BGM_ON"), "ON");
    EXPECT_TRUE(log_->contains("false is false"));
}

TEST_F(SpellMusicTest, EachEffectPlaysItsFileOnlyWhileEffectsAreOn) {
    struct Effect {
        // Lambdas without captures convert to plain function pointers, so a row can name the
        // method to call.
        void (*play)(SpellMusic*);
        const char* file;
    };
    const Effect effects[] = {
        {[](SpellMusic* m) { m->playBtnVoice(); }, "c/music/spl_key_1.wav"},
        {[](SpellMusic* m) { m->playRightVoice(); }, "c/music/spl_right_2.mp3"},
        {[](SpellMusic* m) { m->playErrorVoice(); }, "c/music/spl_error_1.wav"},
        {[](SpellMusic* m) { m->playTimeoutVoice(); }, "c/music/spl_timeout_3.wav"},
        {[](SpellMusic* m) { m->playShowBtnVoice(); }, "c/music/spl_show_btn_2.m4a"},
        {[](SpellMusic* m) { m->playShowScoreVoice(); }, "c/music/spl_show_score.caf"},
    };
    // Needed for the playBgMusic() check in both rounds, which expects the music to sound.
    music_->bgMusicOn = true;
    for (bool effectsOn : {true, false}) {
        music_->musicEffectOn = effectsOn;
        for (const Effect& e : effects) {
            SCOPED_TRACE(std::string(e.file) + (effectsOn ? " on" : " off"));
            sound_->clear();
            e.play(music_);
            EXPECT_EQ(sound_->calls(), effectsOn ? Lines{std::string("playEffect ") + e.file} : Lines{});
        }
        // The music follows its own switch whatever the effects switch says.
        sound_->clear();
        music_->playBgMusic();
        EXPECT_EQ(sound_->calls(), Lines{kPlayMusic});
    }
}

TEST_F(SpellMusicTest, MusicSwitchStopsAndStartsAtOnceAndIsStored) {
    music_->setBgMusicOn(false);
    EXPECT_FALSE(music_->bgMusicOn);
    EXPECT_EQ(sound_->calls(), Lines{"stopMusic"});
    // Read back from disk, so the setter itself has to flush.
    EXPECT_EQ(stored("SPELL_KEY_IS_BGM_ON"), "off");

    sound_->clear();
    music_->setBgMusicOn(true);
    EXPECT_TRUE(music_->bgMusicOn);
    EXPECT_EQ(sound_->calls(), Lines{kPlayMusic});
    EXPECT_EQ(stored("SPELL_KEY_IS_BGM_ON"), "on");
}

TEST_F(SpellMusicTest, EffectsSwitchIsStoredAndSoundsNothing) {
    for (bool on : {false, true}) {
        sound_->clear();
        music_->setMusicEffectOn(on);
        EXPECT_EQ(music_->musicEffectOn, on);
        EXPECT_TRUE(sound_->calls().empty());
        EXPECT_EQ(stored("SPELL_KEY_IS_EFFECT_ON"), on ? "on" : "off");
    }
}

// A launch with both sounds off starts no sound at all: SDL's audio stays down, no device
// opens, no file is read. Switched on later, the first sound opens the device and plays.
TEST_F(SpellMusicTest, WithBothSoundsOffNoDeviceOpensUntilASoundIsSwitchedOnAndPlayed) {
    const fs::path assets = QUORBLE_TEST_ASSET_DIR;
    if (!fs::exists(assets / "c/music/spl_key_1.wav"))
        GTEST_SKIP() << "the asset tree is not built";
    // Lets SDL open a device on a machine without sound hardware. It has to be set before SDL's
    // audio starts.
    const qe::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    const std::string previousRoot = qe::FileUtils::shared().assetRoot();
    qe::FileUtils::shared().setAssetRoot(assets.string());
    // Drops the recorder, so sound_ must not be used from here on. The engine then comes up with
    // the SDL back end, which the cast below requires.
    qe::AudioEngine::shared().setBackend(nullptr);
    storeSwitches("off", "off");

    EXPECT_TRUE(music_->init());
    auto* backend = dynamic_cast<qe::SdlAudioBackend*>(&qe::AudioEngine::shared().backend());
    ASSERT_NE(backend, nullptr);
    // The checks below claim that nothing happened, so pending work has to finish first.
    backend->waitUntilSettled();
    music_->playBtnVoice();
    music_->playBgMusic();
    backend->waitUntilSettled();
    EXPECT_FALSE(backend->deviceOpen());
    EXPECT_FALSE(backend->deviceMissing());
    EXPECT_EQ(backend->cachedEffectCount(), 0);
    // SDL names no driver as long as its audio subsystem is not initialised.
    EXPECT_EQ(SDL_GetCurrentAudioDriver(), nullptr);

    music_->setMusicEffectOn(true);
    music_->playBtnVoice();
    backend->waitUntilSettled();
    EXPECT_TRUE(backend->deviceOpen());
    EXPECT_NE(SDL_GetCurrentAudioDriver(), nullptr);
    // Six of the seven preloads: the music file is not counted among the cached effects.
    EXPECT_EQ(backend->cachedEffectCount(), 6) << "the short effects, preloaded at start, now decoded";
    music_->setBgMusicOn(true);
    backend->waitUntilSettled();
    EXPECT_TRUE(backend->isMusicPlaying());
    EXPECT_FALSE(log_->contains("audio:")) << "nothing failed";

    // Shut down while the dummy driver and the test's asset root are still in force.
    qe::AudioEngine::shared().shutdown();
    qe::FileUtils::shared().setAssetRoot(previousRoot);
}

TEST_F(SpellMusicTest, WithMusicOffPlayDoesNothingButStopStillReachesTheEngine) {
    // Set directly, because setBgMusicOn(false) would send a stopMusic of its own.
    music_->bgMusicOn = false;
    music_->playBgMusic();
    EXPECT_TRUE(sound_->calls().empty());
    music_->stopBgMusic();
    EXPECT_EQ(sound_->calls(), Lines{"stopMusic"});
}

}  // namespace
