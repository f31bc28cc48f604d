/*
 * Checks the audio stack at four levels: the engine's forwarding to a recording back end, the SDL
 * back end on SDL's dummy driver, the mixer called block by block, and the samples SDL's disk
 * driver writes to a file. AudioTest gives a test a scratch asset tree and a log capture, and
 * undoes the changes it makes to the process-wide engine and file services. DiskOutputTest adds
 * the disk driver and helpers that turn its file into sound levels. Back-end tests follow one
 * order: set the driver variable, build the back end, ask for sounds, then call waitUntilSettled()
 * before looking at caches, logs or the device, because loading happens in the background. Where
 * the output file is read, the back end must be destroyed first.
 */
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio/AudioEngine.h"
#include "audio/Mixer.h"
#include "audio/RecordingAudioBackend.h"
#include "audio/SdlAudioBackend.h"
#include "audio/SoundClip.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "testing/LogCapture.h"
#include "testing/ScopedEnv.h"
#include "testing/ScratchDir.h"
#include "testing/ToneWav.h"

namespace fs = std::filesystem;

namespace {

// A short tone, enough for the back end to decode and play.
void writeWav(const fs::path& path, double seconds) {
    // At 22050 samples a second a step of 0.06 radians is a tone of about 210 Hz; 0.2 s of it is
    // 4410 samples.
    qe::writeToneWav(path, 22050, seconds, 8000, 0.06);
}

// The engine and the file service outlive a test, so whatever a test changes in them must be
// undone in TearDown. That runs before the members are destroyed, so the engine shuts down while
// its files still exist and its log lines are still captured.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "c" / "music");
        // Saved before makeAssets() or a test replaces it, so that TearDown can put it back.
        previousRoot_ = qe::FileUtils::shared().assetRoot();
    }
    void TearDown() override {
        // The engine hands its volumes on to the next back end, so a value left behind here would
        // show up as extra volume lines in a later test's recorder.
        qe::AudioEngine::shared().setMusicVolume(1.0f);
        qe::AudioEngine::shared().setEffectsVolume(1.0f);
        // Shut down before the root changes back, so that no back end from this test is at work
        // when the old asset tree returns.
        qe::AudioEngine::shared().shutdown();
        qe::FileUtils::shared().setAssetRoot(previousRoot_);
    }
    // Puts a recorder in the engine and returns a plain pointer to it. The engine owns the
    // recorder, so the pointer must not be used once another back end is set or the engine is shut
    // down.
    qe::RecordingAudioBackend* installRecorder() {
        auto recorder = std::make_unique<qe::RecordingAudioBackend>();
        auto* raw = recorder.get();
        qe::AudioEngine::shared().setBackend(std::move(recorder));
        return raw;
    }
    // Asset tree with one real effect, one alias to it and one file that is not audio.
    void makeAssets() {
        writeWav(dir_ / "c/music/spl_key_1.wav", 0.2);
        writeWav(dir_ / "c/music/spl_bg.wav", 0.5);
        // Long enough that dozens of plays started in a row are still sounding together when they
        // are counted.
        writeWav(dir_ / "c/music/spl_long.wav", 2.0);
        std::ofstream(dir_ / "c/music/broken.wav") << "not a sound";
        // Begins with the real Ogg page mark, so a look at the first four bytes does not give it
        // away; broken.wav fails even that look.
        std::ofstream(dir_ / "c/music/broken.ogg") << "OggS and then not a Vorbis stream";
        // One alias a line: the name the game uses, a tab, then the file that exists. The .mp3
        // names below have no file of their own.
        std::ofstream(dir_ / "asset-aliases.txt") << "c/music/spl_key_1.mp3\tc/music/spl_key_1.wav\n"
                                                  << "c/music/spl_bg.mp3\tc/music/spl_bg.wav\n";
        // Switched last, when the files and the alias list are complete.
        qe::FileUtils::shared().setAssetRoot(dir_.string());
    }
    qe::ScratchDir scratch_{"audio"};
    // Initialised from scratch_, so it has to stay declared after it.
    const std::filesystem::path dir_ = scratch_.path();
    std::string previousRoot_;
    qe::LogCapture logCapture_;
    // Points into logCapture_, so it must be declared after it; it is a short way to the captured
    // lines.
    qe::MemoryLogSink* log_ = &logCapture_.sink();
};

using qe::ScopedEnv;

}  // namespace

namespace {

// The in-memory counterpart of writeWav: the same amplitude and step, but at a rate the caller
// picks, so the pitch changes with the rate.
std::shared_ptr<const qe::PcmSound> toneSound(int rate, double seconds) {
    auto sound = std::make_shared<qe::PcmSound>();
    sound->sampleRate = rate;
    // The cast drops a fraction of a sample: 22050 * 0.25 is 5512.5 and gives 5512 samples.
    sound->samples.resize(static_cast<std::size_t>(rate * seconds));
    for (std::size_t i = 0; i < sound->samples.size(); ++i)
        sound->samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.06));
    return sound;
}

}  // namespace

// Names must arrive as given, with no alias resolved on the way, and the loop flag as "loop" or
// "once". The exact list also shows that a new back end gets no volume lines while both volumes
// are at 1.
TEST_F(AudioTest, EngineForwardsEachCallToTheBackendAsOneLine) {
    auto* recorder = installRecorder();
    auto& audio = qe::AudioEngine::shared();
    audio.preloadEffect("c/music/spl_key_1.wav");
    audio.playEffect("c/music/spl_right_2.mp3");
    audio.playMusic("c/music/spl_bg.mp3", true);
    audio.pauseMusic();
    audio.resumeMusic();
    audio.stopMusic();
    audio.playMusic("c/music/other.mp3", false);
    EXPECT_EQ(recorder->calls(), (std::vector<std::string>{
                                     "preloadEffect c/music/spl_key_1.wav",
                                     "playEffect c/music/spl_right_2.mp3",
                                     "playMusic c/music/spl_bg.mp3 loop",
                                     "pauseMusic",
                                     "resumeMusic",
                                     "stopMusic",
                                     "playMusic c/music/other.mp3 once",
                                 }));
}

TEST_F(AudioTest, MusicStateFollowsPlayPauseResumeStop) {
    installRecorder();
    auto& audio = qe::AudioEngine::shared();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.pauseMusic();  // nothing to pause
    audio.resumeMusic();
    // A resume without a track must not make the engine believe that music plays.
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic("c/music/spl_bg.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(AudioTest, EmptyFileNameIsLoggedAndNeverReachesTheBackend) {
    auto* recorder = installRecorder();
    qe::AudioEngine::shared().playEffect("");
    qe::AudioEngine::shared().playMusic("", true);
    EXPECT_TRUE(recorder->calls().empty());
    EXPECT_TRUE(log_->contains("playEffect without a file name"));
    EXPECT_TRUE(log_->contains("playMusic without a file name"));
}

TEST_F(AudioTest, VolumesAreClampedAndCarriedToANewBackend) {
    auto* first = installRecorder();
    auto& audio = qe::AudioEngine::shared();
    audio.setMusicVolume(1.7f);
    audio.setEffectsVolume(-0.5f);
    // 1.7 is cut to 1 and -0.5 to 0 before the back end hears of them. This is read before the
    // second recorder goes in, since `first` must not be used after that.
    EXPECT_EQ(first->calls(), (std::vector<std::string>{"musicVolume 1.00", "effectsVolume 0.00"}));
    audio.setMusicVolume(0.5f);
    auto* second = installRecorder();
    // The new back end is told the current values, so 0.50 and not the 1.00 the first one was
    // given earlier.
    EXPECT_EQ(second->calls(), (std::vector<std::string>{"musicVolume 0.50", "effectsVolume 0.00"}));
}

TEST_F(AudioTest, BackendPlaysEffectsAndMusicOnTheDummyDevice) {
    // SDL reads this variable when its audio starts, so it must be set before the back end plays
    // its first sound. The dummy driver needs no sound card.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    makeAssets();
    qe::SdlAudioBackend backend;

    // Before the first sound, preloads wait: SDL's audio is not started, nothing is read.
    backend.preloadEffect("c/music/spl_key_1.mp3");
    backend.preloadEffect("c/music/spl_key_1.wav");
    backend.waitUntilSettled();
    EXPECT_EQ(backend.cachedEffectCount(), 0);
    EXPECT_FALSE(backend.deviceOpen());
    // Null means that SDL's audio subsystem is not running, which is stronger than the back end
    // merely saying that no device is open.
    EXPECT_EQ(SDL_GetCurrentAudioDriver(), nullptr);
    // The first sound opens the device and brings the preloads in; the alias and the file
    // it names share one cache entry.
    backend.playMusic("c/music/spl_bg.mp3", true);
    backend.waitUntilSettled();
    EXPECT_TRUE(backend.deviceOpen());
    // Two preloads under two names give one entry, and the track played as music is not counted
    // among the effects.
    EXPECT_EQ(backend.cachedEffectCount(), 1);
    backend.stopMusic();

    // Many effects at once; beyond the voices the back end has, one log line.
    for (int i = 0; i < 40; ++i)
        backend.playEffect("c/music/spl_long.wav");
    backend.waitUntilSettled();
    EXPECT_FALSE(log_->contains("cannot"));
    // All 40 found a voice, and the 2 s clip is long enough for them to overlap until this count.
    EXPECT_EQ(backend.playingEffectCount(), 40);
    for (int i = 0; i < 40; ++i)
        backend.playEffect("c/music/spl_long.wav");
    backend.waitUntilSettled();
    // With the first 40 still sounding, the second 40 bring the total asked for to 80, which is
    // more than the voices there are. However many plays are refused, they share one line.
    EXPECT_EQ(log_->lines().size(), 1u);
    EXPECT_TRUE(log_->contains("channels busy"));

    backend.playMusic("c/music/spl_bg.mp3", true);
    EXPECT_TRUE(backend.isMusicPlaying()) << "playing from the call on, while the loader opens it";
    backend.pauseMusic();
    EXPECT_FALSE(backend.isMusicPlaying());
    backend.resumeMusic();
    EXPECT_TRUE(backend.isMusicPlaying());
    backend.stopMusic();
    EXPECT_FALSE(backend.isMusicPlaying());
    backend.playMusic("c/music/spl_bg.mp3", true);  // data kept after stop
    backend.waitUntilSettled();
    EXPECT_TRUE(backend.isMusicPlaying());

    backend.unloadEffect("c/music/spl_key_1.wav");
    // The cache held spl_key_1.wav and spl_long.wav. The unload takes out the first, and the play
    // below brings the count back to 2.
    EXPECT_EQ(backend.cachedEffectCount(), 1) << "only the long effect is left";
    backend.playEffect("c/music/spl_key_1.wav");  // reloads
    backend.waitUntilSettled();
    EXPECT_EQ(backend.cachedEffectCount(), 2);
    // Still the line about busy channels: unloading, reloading and restarting the music logged
    // nothing.
    EXPECT_EQ(log_->lines().size(), 1u);
}

TEST_F(AudioTest, BackendLogsAFileItCannotLoadOnceAndPlaysNothing) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    makeAssets();
    // Far larger than any sound: refused before it is read whole.
    std::ofstream(dir_ / "c/music/huge.wav") << "RIFF";
    // 65 << 20 is 68157440 bytes, that is 65 MiB. Growing the file fills it with zeros after the
    // four header letters, so the test need not write that much itself.
    fs::resize_file(dir_ / "c/music/huge.wav", std::uintmax_t{65} << 20);
    qe::SdlAudioBackend backend;
    struct Case {
        const char* path;
        bool music;
    };
    // The two broken files come both as effect and as music. The log is cleared between cases and
    // a line is expected again, so a failure remembered for the effect must not silence the one
    // for the music.
    for (const Case& c : {Case{"c/music/missing.wav", false}, Case{"c/music/broken.wav", false},
                          Case{"c/music/broken.ogg", false}, Case{"c/music/huge.wav", false},
                          Case{"c/music/missing.mp3", true}, Case{"c/music/broken.wav", true},
                          Case{"c/music/broken.ogg", true}}) {
        SCOPED_TRACE(c.path);
        log_->clear();
        for (int i = 0; i < 3; ++i) {
            if (c.music) {
                backend.playMusic(c.path, true);
            } else {
                backend.playEffect(c.path);
            }
            // Settling inside the loop lets one failure be known before the next try, so the
            // second and third tries test the memory of a failed file and not three requests in
            // flight together.
            backend.waitUntilSettled();
        }
        // An ASSERT, because the next line indexes the first entry.
        ASSERT_EQ(log_->lines().size(), 1u);
        EXPECT_NE(log_->lines()[0].find(c.path), std::string::npos);
        EXPECT_FALSE(backend.isMusicPlaying());
        EXPECT_EQ(backend.playingEffectCount(), 0);
    }
    // A failed load must leave no empty entry behind in the cache.
    EXPECT_EQ(backend.cachedEffectCount(), 0);
}

TEST_F(AudioTest, EngineStaysSilentWithOneLogLineWithoutAnAudioDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    makeAssets();
    auto& audio = qe::AudioEngine::shared();
    // With no back end set, the engine makes its SDL one at the next call that needs it.
    audio.setBackend(nullptr);
    audio.playEffect("c/music/spl_key_1.wav");
    audio.playMusic("c/music/spl_bg.mp3", true);
    auto* backend = dynamic_cast<qe::SdlAudioBackend*>(&audio.backend());
    ASSERT_NE(backend, nullptr);
    // The missing device is found in the background, so deviceMissing() means something only after
    // this.
    backend->waitUntilSettled();
    EXPECT_TRUE(backend->deviceMissing());
    // Sounds asked for after the failure is known, one from a file and one from memory, must be
    // dropped without a second line.
    audio.playEffect("c/music/spl_key_1.wav");
    audio.playSound(toneSound(22050, 0.1), "tone");
    backend->waitUntilSettled();
    ASSERT_EQ(log_->lines().size(), 1u);
    EXPECT_TRUE(log_->contains("no audio device"));
    EXPECT_EQ(backend->playingEffectCount(), 0);
    // The music state still answers as the game expects.
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(AudioTest, EngineMakesTheSdlBackendLazilyAndAgainAfterShutdown) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    makeAssets();
    auto& audio = qe::AudioEngine::shared();
    audio.setBackend(nullptr);
    audio.setMusicVolume(0.5f);
    audio.playMusic("c/music/spl_bg.mp3", true);
    auto* backend = dynamic_cast<qe::SdlAudioBackend*>(&audio.backend());
    ASSERT_NE(backend, nullptr);
    EXPECT_TRUE(audio.isMusicPlaying());
    backend->waitUntilSettled();
    EXPECT_TRUE(backend->deviceOpen());
    audio.shutdown();  // closes the device while the music plays; the next call makes it again
    audio.playEffect("c/music/spl_key_1.mp3");
    // Asks the engine afresh: `backend` points at the object that was shut down and must not be
    // used any more.
    EXPECT_NE(dynamic_cast<qe::SdlAudioBackend*>(&audio.backend()), nullptr);
    EXPECT_TRUE(log_->lines().empty());
}

// The Ogg Vorbis decoder is a library of its own: a launch loads it at its first Ogg sound,
// not at start.
TEST_F(AudioTest, TheOggDecoderLoadsAtTheFirstOggSound) {
    const fs::path ogg = fs::path(QUORBLE_TEST_ASSET_DIR) / "c/music/spl_right_2.ogg";
    if (!fs::exists(ogg))
        GTEST_SKIP() << "the asset tree is not built";
    auto loaded = [] {
        // RTLD_NOLOAD gives a handle only when the library is already in the process, so the probe
        // does not load what it looks for. A handle it does get counts as one more use, which
        // dlclose gives back.
        void* handle = dlopen("libvorbisfile.so.3", RTLD_NOW | RTLD_NOLOAD);
        if (handle)
            dlclose(handle);
        return handle != nullptr;
    };
    // Holds only while nothing in this process has loaded the library yet, so the test depends on
    // what ran before it in the same process.
    EXPECT_FALSE(loaded());
    makeAssets();
    std::string error;
    ASSERT_NE(qe::decodeSoundFile((dir_ / "c/music/spl_key_1.wav").string(), error), nullptr) << error;
    EXPECT_FALSE(loaded()) << "a WAV file needs no Ogg decoder";
    const auto clip = qe::decodeSoundFile(ogg.string(), error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_TRUE(loaded());
}

TEST_F(AudioTest, EverySoundTheGameNamesDecodes) {
    const std::string assets = QUORBLE_TEST_ASSET_DIR;
    // The alias list stands for the whole generated tree: without it the test is skipped, not
    // failed.
    if (!fs::exists(fs::path(assets) / "asset-aliases.txt"))
        GTEST_SKIP() << "the asset tree is not built";
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    qe::FileUtils::shared().setAssetRoot(assets);
    qe::SdlAudioBackend backend;
    const char* sounds[] = {"c/music/spl_bg.mp3",         "c/music/spl_key_1.wav",
                            "c/music/spl_error_1.wav",    "c/music/spl_right_2.mp3",
                            "c/music/spl_show_score.caf", "c/music/spl_timeout_3.wav",
                            "c/music/spl_show_btn_2.m4a"};
    for (const char* sound : sounds)
        backend.preloadEffect(sound);
    backend.playMusic("c/music/spl_bg.mp3", true);
    backend.waitUntilSettled();
    // The background track streams as music: preloading it decodes no copy of it.
    EXPECT_EQ(backend.cachedEffectCount(), 6);
    EXPECT_TRUE(backend.isMusicPlaying());
    backend.playEffect("c/music/spl_bg.mp3");  // played as an effect, it decodes then
    backend.waitUntilSettled();
    EXPECT_EQ(backend.cachedEffectCount(), 7);
    // The message is evaluated only when the check fails, that is when there is a first line, so
    // front() is not called on an empty list.
    EXPECT_TRUE(log_->lines().empty()) << log_->lines().front();
}

TEST_F(AudioTest, SoundsFromMemoryPlayAsEffectsAndEmptyOnesAreRefused) {
    auto* recorder = installRecorder();
    auto& audio = qe::AudioEngine::shared();
    auto tone = toneSound(22050, 0.25);
    audio.playSound(tone, "tea");
    audio.playSound(nullptr, "nothing");
    audio.playSound(std::make_shared<qe::PcmSound>(), "silence");
    // The null sound and the one without samples are stopped in the engine, before any back end
    // sees them.
    EXPECT_EQ(recorder->calls(), (std::vector<std::string>{"playSound tea"}));
    ASSERT_EQ(recorder->sounds().size(), 1u);
    // Compares pointers, not samples: the back end must get the caller's own sound and not a copy.
    EXPECT_EQ(recorder->sounds().front(), tone);
    EXPECT_EQ(log_->lines().size(), 2u);
    EXPECT_TRUE(log_->contains("empty sound (silence)"));
}

TEST_F(AudioTest, BackendPlaysASoundFromMemoryAtAnyRate) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    qe::SdlAudioBackend backend;
    // Other rates than the mixer's: the back end converts them.
    backend.playSound(toneSound(16000, 0.5), "tone");
    backend.playSound(toneSound(22050, 0.5), "tone");
    // Counted before settling: a sound from memory is taken at once, even while the device is
    // still opening.
    EXPECT_EQ(backend.playingEffectCount(), 2);
    backend.waitUntilSettled();
    EXPECT_TRUE(backend.deviceOpen());
    EXPECT_TRUE(log_->lines().empty());
}

TEST(PcmSoundTest, MeasuresAndEncodesAsWav) {
    auto tone = toneSound(20000, 0.5);
    EXPECT_DOUBLE_EQ(tone->durationSeconds(), 0.5);
    // With a step of 0.06 some sample lies within 0.03 radians of each crest, at most about 3.6
    // below 8000; over the many periods here the best one comes within 2.
    EXPECT_NEAR(tone->peak(), 8000, 2);
    // The RMS of a sine is its amplitude divided by the square root of 2, here about 5657. The
    // slack covers the last, incomplete period.
    EXPECT_NEAR(tone->rms(), 8000.0 / std::sqrt(2.0), 60.0);
    const std::vector<std::uint8_t> wav = qe::encodeWav(*tone);
    // A 44-byte header, then 10000 mono samples of two bytes each: 20044 bytes.
    ASSERT_EQ(wav.size(), 44u + 2u * 10000u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    // The rate stands at byte 24, lowest byte first: 20000 is 0x4E20, so the bytes are 20, 4E, 00,
    // 00.
    const std::uint32_t rate = wav[24] | (wav[25] << 8) | (wav[26] << 16) | (wav[27] << 24);
    EXPECT_EQ(rate, 20000u);
    // SDL's own decoder reads it back.
    SDL_RWops* stream = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream itself, also on failure. The buffer is SDL's and is freed
    // with SDL_FreeWAV below.
    ASSERT_NE(SDL_LoadWAV_RW(stream, 1, &spec, &buffer, &length), nullptr) << SDL_GetError();
    EXPECT_EQ(spec.freq, 20000);
    // A length in bytes, not samples: 10000 samples of two bytes.
    EXPECT_EQ(length, 20000u);
    SDL_FreeWAV(buffer);
    // A sound without samples must give 0 and not the result of dividing by zero.
    EXPECT_EQ(qe::PcmSound{}.rms(), 0.0);
    EXPECT_EQ(qe::PcmSound{}.durationSeconds(), 0.0);
}

// ---- The mixer, block by block ----------------------------------------------------------

namespace {

// A clip of `frames` frames holding the same sample values throughout (one per channel).
std::shared_ptr<const qe::SoundClip> steadyClip(std::vector<std::int16_t> frame, std::size_t frames) {
    auto clip = std::make_shared<qe::SoundClip>();
    // The channel count follows from the values given: {8192} is mono, {16384, -16384} is stereo
    // with left first.
    clip->channels = static_cast<int>(frame.size());
    for (std::size_t i = 0; i < frames; ++i)
        clip->samples.insert(clip->samples.end(), frame.begin(), frame.end());
    return clip;
}

// Music made of a steady mono value, through the same opening path as a WAV track.
std::unique_ptr<qe::MusicSource> steadyMusic(std::int16_t value, std::size_t frames, bool loop) {
    qe::PcmSound sound;
    // Music at the mixer's own rate needs no conversion, so the steady value comes out exactly and
    // can be compared as such.
    sound.sampleRate = qe::kMixRate;
    sound.samples.assign(frames, value);
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(qe::encodeWav(sound));
    std::string error;
    auto music = qe::openMusic(bytes, loop, error);
    // An EXPECT, because ASSERT can only be used in a function returning void. On failure the
    // caller gets null.
    EXPECT_NE(music, nullptr) << error;
    return music;
}

std::vector<float> mixBlock(qe::Mixer& mixer, int frames) {
    // Two floats a frame, left then right. The 7 is outside the range of sound, so a sample the
    // mixer fails to write shows up, silent ones included.
    std::vector<float> out(static_cast<std::size_t>(2 * frames), 7.0f);
    mixer.mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(MixerTest, AddsMusicAndEffectsAtTheirVolumesAndClampsTheSum) {
    struct Case {
        const char* name;
        float musicVolume, effectsVolume;
        std::vector<std::int16_t> effectFrame;
        int effects;
        float left, right;
    };
    // Music is a steady 0.5, each effect frame as given (mono or left, right).
    const Case cases[] = {
        {"full volumes", 1.0f, 1.0f, {8192}, 1, 0.75f, 0.75f},
        {"music at half", 0.5f, 1.0f, {8192}, 1, 0.5f, 0.5f},
        {"effects muted", 1.0f, 0.0f, {8192}, 1, 0.5f, 0.5f},
        {"stereo effect keeps its sides", 0.0f, 1.0f, {16384, -16384}, 1, 0.5f, -0.5f},
        {"loud sum clamps", 1.0f, 1.0f, {24576}, 2, 1.0f, 1.0f},
        {"loud negative sum clamps", 0.0f, 1.0f, {-24576, -24576}, 2, -1.0f, -1.0f},
    };
    // Samples are divided by 32768, so 8192 is 0.25 and 16384 is 0.5. "Full volumes" is 0.5 + 0.25
    // = 0.75; "music at half" is 0.25 + 0.25 = 0.5; "loud sum clamps" is 0.5 + 2 * 0.75 = 2, cut
    // to 1. A mono effect goes to both sides at its full level.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qe::Mixer mixer;
        mixer.setMusicVolume(c.musicVolume);
        mixer.setEffectsVolume(c.effectsVolume);
        mixer.attachMusic(mixer.beginMusic(), steadyMusic(16384, 4096, true));
        // 4096 frames outlast the 512 mixed below, so the expected values hold for the whole
        // block.
        for (int i = 0; i < c.effects; ++i)
            ASSERT_TRUE(mixer.playEffect(steadyClip(c.effectFrame, 4096)));
        const std::vector<float> out = mixBlock(mixer, 512);
        for (std::size_t i = 0; i < out.size(); i += 2) {
            ASSERT_NEAR(out[i], c.left, 1e-4) << "frame " << i / 2;
            ASSERT_NEAR(out[i + 1], c.right, 1e-4) << "frame " << i / 2;
        }
    }
}

TEST(MixerTest, TracksEndOrLoopAndAnOutdatedTrackIsIgnored) {
    qe::Mixer mixer;
    // Played once: 100 frames of sound, then silence, and the music counts as stopped.
    mixer.attachMusic(mixer.beginMusic(), steadyMusic(16384, 100, false));
    std::vector<float> out = mixBlock(mixer, 256);
    // Index 2 * 99 is the left sample of the last of the 100 frames, and 2 * 100 is the first one
    // past the end.
    EXPECT_FLOAT_EQ(out[2 * 99], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 100], 0.0f);
    EXPECT_FALSE(mixer.musicPlaying());
    EXPECT_FALSE(mixer.audible());

    // Looped: every frame sounds.
    mixer.attachMusic(mixer.beginMusic(), steadyMusic(16384, 100, true));
    out = mixBlock(mixer, 1000);
    // Ten times round the 100 frames, so a gap or a repeated blend at the seam would show. Exact
    // comparison works because 16384 / 32768 is exactly 0.5 in a float.
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.5f; }));
    EXPECT_TRUE(mixer.musicPlaying());

    // Paused: silent, and the track goes on where it was.
    mixer.setMusicPaused(true);
    EXPECT_FALSE(mixer.audible());
    out = mixBlock(mixer, 64);
    EXPECT_FLOAT_EQ(out[0], 0.0f);

    // A track that arrives for an earlier request is dropped, not played over the new one.
    const int first = mixer.beginMusic();
    const int second = mixer.beginMusic();
    EXPECT_TRUE(mixer.musicPlaying()) << "playing while its data is on the way";
    mixer.attachMusic(first, steadyMusic(16384, 1000, true));
    EXPECT_FLOAT_EQ(mixBlock(mixer, 64)[0], 0.0f);
    mixer.attachMusic(second, steadyMusic(8192, 1000, true));
    EXPECT_FLOAT_EQ(mixBlock(mixer, 64)[0], 0.25f);
    // Stopping makes the current number outdated too, so data or a failure that arrives afterwards
    // for `second` changes nothing.
    mixer.stopMusic();
    mixer.attachMusic(second, steadyMusic(8192, 1000, true));
    EXPECT_FLOAT_EQ(mixBlock(mixer, 64)[0], 0.0f);
    mixer.failMusic(second);
    EXPECT_FALSE(mixer.musicPlaying());
}

TEST(MixerTest, VoicesAreReusedAndStaleUnheardEffectsDropped) {
    // Two voices, so that the limit is reached with two effects.
    qe::Mixer mixer(2);
    auto clip = steadyClip({8192}, 100);
    const auto now = qe::Mixer::Clock::now();
    // The time of asking is passed in, so effects can be made old without sleeping.
    EXPECT_TRUE(mixer.playEffect(clip, now - std::chrono::seconds(1)));
    EXPECT_TRUE(mixer.playEffect(clip, now));
    EXPECT_FALSE(mixer.playEffect(clip)) << "both voices busy";
    // The limit lies between the two: the effect asked for 1 s ago goes, the one asked for now
    // stays.
    mixer.dropEffectsAskedBefore(now - std::chrono::milliseconds(500));
    EXPECT_EQ(mixer.playingEffects(), 1);
    // Once heard, an effect is never cut by the stale rule.
    mixBlock(mixer, 10);
    // A limit in the future would drop any unheard effect, but this one has had 10 of its 100
    // frames mixed.
    mixer.dropEffectsAskedBefore(now + std::chrono::seconds(1));
    EXPECT_EQ(mixer.playingEffects(), 1);
    // Played to its end, the voice is free again.
    mixBlock(mixer, 100);
    EXPECT_EQ(mixer.playingEffects(), 0);
    EXPECT_TRUE(mixer.playEffect(clip));
    EXPECT_TRUE(mixer.playEffect(clip));
    // Stops by clip and not by voice, so both plays of it end together.
    mixer.stopEffect(clip.get());
    EXPECT_EQ(mixer.playingEffects(), 0);
    // Both voices are free here, so the refusal comes from the clip having no frames.
    EXPECT_FALSE(mixer.playEffect(steadyClip({1}, 0))) << "an empty clip";
}

// ---- What comes out of the device -------------------------------------------------------

namespace {

// The back end on SDL's disk driver, which writes every mixed frame to a file: what the
// player would hear, sample by sample. The driver writes a block every few milliseconds
// rather than in real time, so the tests wait for frames, not for seconds.
class DiskOutputTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        makeAssets();
        // All three are at the mixer's rate, so no conversion changes their levels. ding.wav has
        // another step, hence another pitch, which lets its power be told apart from the music's.
        qe::writeToneWav(dir_ / "c/music/tune.wav", qe::kMixRate, 1.0, 8000, 0.06);
        qe::writeToneWav(dir_ / "c/music/short.wav", qe::kMixRate, 0.25, 8000, 0.06);
        qe::writeToneWav(dir_ / "c/music/ding.wav", qe::kMixRate, 0.4, 12000, 0.21);
    }

    // Waits until the device has taken `seconds` more of sound from the mixer.
    void waitForOutput(const qe::SdlAudioBackend& backend, double seconds) {
        // Counted from the frames already taken, so calls can follow one another: at 44100 frames
        // a second, 0.3 s means 13230 more.
        const std::int64_t target = backend.mixedFrames() + static_cast<std::int64_t>(seconds * qe::kMixRate);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (backend.mixedFrames() < target) {
            // A failed ASSERT leaves this helper but not the test that called it; the time limit
            // keeps a stalled device from hanging the run.
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the device stopped taking sound";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The left samples of what was written, after checking that both sides agree (every
    // sound here is mono). Read once the back end is gone, so the file is complete.
    std::vector<float> writtenSamples() {
        std::ifstream file(output_, std::ios::binary);
        std::vector<float> stereo;
        float frame[2];
        // Reads one stereo frame of two floats at a time; an incomplete frame at the end makes the
        // read fail and is left out.
        while (file.read(reinterpret_cast<char*>(frame), sizeof frame))
            stereo.insert(stereo.end(), frame, frame + 2);
        std::vector<float> left;
        bool sidesAgree = true;
        for (std::size_t i = 0; i < stereo.size(); i += 2) {
            sidesAgree = sidesAgree && stereo[i] == stereo[i + 1];
            left.push_back(stereo[i]);
        }
        EXPECT_TRUE(sidesAgree);
        return left;
    }

    // Declared before the variables below, since file_ takes its text. All of them are set when
    // the fixture is built, before a test can make a back end.
    const fs::path output_ = dir_ / "out.raw";
    ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv file_{"SDL_DISKAUDIOFILE", output_.c_str()};
    ScopedEnv delay_{"SDL_DISKAUDIODELAY", "4"};
};

// Root mean square of each window of `frames` samples.
std::vector<double> levels(const std::vector<float>& samples, std::size_t frames) {
    std::vector<double> out;
    // Windows do not overlap, and a last one that is not full is left out, because its level could
    // not be compared with the rest.
    for (std::size_t at = 0; at + frames <= samples.size(); at += frames) {
        double sum = 0.0;
        for (std::size_t i = at; i < at + frames; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        out.push_back(std::sqrt(sum / static_cast<double>(frames)));
    }
    return out;
}

// The RMS of a sine of `amplitude` in 16-bit units, as the device's floats.
double sineLevel(double amplitude) {
    // An amplitude of 8000 gives 8000 / 32768 / 1.414, about 0.173.
    return amplitude / 32768.0 / std::sqrt(2.0);
}

int windowsNear(const std::vector<double>& windows, double level) {
    // Within 3 %: for a level of 0.0863, from about 0.0837 to 0.0889. Tests count windows instead
    // of checking places, because the moment a sound starts in the file varies from run to run.
    return static_cast<int>(std::count_if(windows.begin(), windows.end(),
                                          [&](double w) { return std::abs(w - level) < 0.03 * level; }));
}

// The output as runs of sound (true) and silence (false), in 10 ms windows; the windows
// in which a sound starts or stops belong to neither and are left out.
std::vector<std::pair<bool, int>> runs(const std::vector<float>& samples) {
    std::vector<std::pair<bool, int>> out;
    for (double level : levels(samples, 441)) {
        // The 8000 tone measures about 0.173, far above the upper bound. A window at its edge
        // still counts as sound once roughly a twelfth of it is tone, so run lengths need some
        // slack.
        if (level > 0.01 && level < 0.05)
            continue;
        const bool loud = level >= 0.05;
        // A change between sound and silence opens a new run; otherwise the last one grows by one
        // window.
        if (out.empty() || out.back().first != loud)
            out.emplace_back(loud, 0);
        ++out.back().second;
    }
    // The silence before the first sound varies in length. Dropping it makes run 0 the first
    // sound, so even runs are sound and odd ones silence.
    if (!out.empty() && !out.front().first)
        out.erase(out.begin());  // before the first sound
    return out;
}

}  // namespace

TEST_F(DiskOutputTest, MusicAndAnEffectComeOutMixedAtTheirVolumes) {
    // Held by pointer so that it can be destroyed in mid-test, which completes the file before it
    // is read.
    auto backend = std::make_unique<qe::SdlAudioBackend>();
    backend->setMusicVolume(0.5f);
    backend->setEffectsVolume(0.5f);
    backend->preloadEffect("c/music/ding.wav");
    backend->playMusic("c/music/tune.wav", true);
    backend->waitUntilSettled();
    waitForOutput(*backend, 0.3);
    backend->playEffect("c/music/ding.wav");
    waitForOutput(*backend, 0.6);
    backend.reset();

    // 40 ms windows: music alone at half of 8000, then with the effect at half of 12000
    // (the tones differ in pitch, so their powers add).
    const std::vector<double> windows = levels(writtenSamples(), 1764);
    const double music = sineLevel(4000);
    // Powers add, so levels combine like the sides of a right angle: 0.0863 and 0.1295 give about
    // 0.156.
    const double both = std::hypot(music, sineLevel(6000));
    EXPECT_GE(windowsNear(windows, music), 5);
    // 0.4 s is ten windows of 40 ms; the windows where the effect starts and ends mix two levels
    // and do not count.
    EXPECT_GE(windowsNear(windows, both), 7) << "the effect lasts 0.4 s";
    // Nothing may be louder than the two together, as it would be if the effect were played twice
    // or a volume were ignored.
    EXPECT_LT(*std::max_element(windows.begin(), windows.end()), both * 1.03);
    EXPECT_TRUE(log_->lines().empty());
}

TEST_F(DiskOutputTest, PauseResumeStopAndLoopShowInTheOutput) {
    auto backend = std::make_unique<qe::SdlAudioBackend>();
    backend->playMusic("c/music/short.wav", true);
    backend->waitUntilSettled();
    // 0.7 s is nearly three rounds of the 0.25 s track, so the music plays here only if it loops.
    waitForOutput(*backend, 0.7);
    EXPECT_TRUE(backend->isMusicPlaying()) << "a looping track goes on past its end";
    backend->pauseMusic();
    waitForOutput(*backend, 0.3);
    backend->resumeMusic();
    waitForOutput(*backend, 0.3);
    backend->stopMusic();
    waitForOutput(*backend, 0.3);
    backend->playMusic("c/music/short.wav", false);
    backend->waitUntilSettled();
    waitForOutput(*backend, 0.5);
    EXPECT_FALSE(backend->isMusicPlaying()) << "a track played once ends";
    backend.reset();

    const std::vector<std::pair<bool, int>> heard = runs(writtenSamples());
    // An ASSERT, since the checks below index all six runs.
    ASSERT_EQ(heard.size(), 6u) << "loop, pause, resume, stop, once, end";
    for (std::size_t i = 0; i < heard.size(); ++i)
        EXPECT_EQ(heard[i].first, i % 2 == 0) << "run " << i;
    EXPECT_GE(heard[0].second, 60) << "three times round the 0.25 s track";
    // About 0.3 s, or 30 windows, was waited for; asking for 20 leaves room for the block in which
    // the change took effect.
    EXPECT_GE(heard[1].second, 20);
    EXPECT_GE(heard[2].second, 20);
    EXPECT_GE(heard[3].second, 20);
    // 0.25 s is 25 windows of 10 ms, give or take the ones at the edges.
    EXPECT_NEAR(heard[4].second, 25, 2) << "the track once, whole";
    EXPECT_TRUE(log_->lines().empty());
}

TEST_F(DiskOutputTest, SoundsAskedForBeforeTheDeviceIsReadyPlayOnceItIs) {
    auto backend = std::make_unique<qe::SdlAudioBackend>();
    // Asked for while the effect is still being decoded and the device not yet open.
    backend->preloadEffect("c/music/ding.wav");
    backend->playEffect("c/music/ding.wav");
    backend->playMusic("c/music/tune.wav", true);
    backend->waitUntilSettled();
    // The effect covers about ten windows of the 0.6 s and the music alone about five; the checks
    // ask for five and three.
    waitForOutput(*backend, 0.6);
    backend.reset();

    const std::vector<double> windows = levels(writtenSamples(), 1764);
    const double music = sineLevel(8000);
    EXPECT_GE(windowsNear(windows, std::hypot(music, sineLevel(12000))), 5) << "the effect over the music";
    EXPECT_GE(windowsNear(windows, music), 3) << "the music alone after it";
    EXPECT_TRUE(log_->lines().empty());
}

TEST_F(DiskOutputTest, ADamagedOrMissingFileIsOneLogLineAndSilence) {
    auto backend = std::make_unique<qe::SdlAudioBackend>();
    backend->playMusic("c/music/broken.ogg", true);
    backend->playEffect("c/music/broken.wav");
    backend->playEffect("c/music/missing.wav");
    backend->waitUntilSettled();
    EXPECT_FALSE(backend->isMusicPlaying());
    // Even with nothing playable the device must run and take silence, or this wait would fail.
    waitForOutput(*backend, 0.2);
    backend.reset();

    const std::vector<float> written = writtenSamples();
    // 0.2 s at 44100 frames a second is 8820 samples on the left side. This also keeps the next
    // check from passing on an empty file.
    EXPECT_GE(written.size(), 8820u);
    EXPECT_TRUE(std::all_of(written.begin(), written.end(), [](float v) { return v == 0.0f; }));
    // Three different files, so three lines; one line for each file holds here too.
    ASSERT_EQ(log_->lines().size(), 3u);
    EXPECT_TRUE(log_->contains("cannot load music c/music/broken.ogg"));
    EXPECT_TRUE(log_->contains("cannot load effect c/music/missing.wav"));
}

TEST_F(DiskOutputTest, TheDeviceClosesWhenQuietAndOpensAgainForTheNextSound) {
    // The argument shortens the quiet time after which the device is closed, so the test need not
    // wait for the usual one.
    qe::SdlAudioBackend backend(std::chrono::milliseconds(100));
    backend.playEffect("c/music/ding.wav");
    backend.waitUntilSettled();
    EXPECT_TRUE(backend.deviceOpen());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls, because the device is closed in the background some time after the effect ends.
    while (backend.deviceOpen() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(backend.deviceOpen()) << "closed once the effect was over";
    // Paused music has nothing to hear either; resumed, it opens the device again.
    backend.playMusic("c/music/tune.wav", true);
    backend.pauseMusic();
    backend.waitUntilSettled();
    backend.resumeMusic();
    // Comes back without a failure only if the device takes frames again, which proves more than
    // deviceOpen() alone.
    waitForOutput(backend, 0.2);
    EXPECT_TRUE(backend.deviceOpen());
    EXPECT_TRUE(log_->lines().empty());
}

TEST_F(DiskOutputTest, ShutdownWhileOpeningOrPlayingStopsCleanly) {
    // The first round destroys the back end while its work may still be under way, the second
    // while it is sounding. The second also shows that audio can start again after such an end.
    for (const bool waitForDevice : {false, true}) {
        SCOPED_TRACE(waitForDevice ? "while playing" : "while the device opens");
        auto backend = std::make_unique<qe::SdlAudioBackend>();
        backend->playMusic("c/music/tune.wav", true);
        for (int i = 0; i < 8; ++i) {
            backend->playEffect("c/music/ding.wav");
            backend->playSound(toneSound(22050, 0.5), "tone");
        }
        if (waitForDevice) {
            backend->waitUntilSettled();
            waitForOutput(*backend, 0.1);
            // The effects last 0.4 s and 0.5 s and only about 0.1 s has been waited for, so the
            // destructor below meets voices in use.
            EXPECT_GT(backend->playingEffectCount(), 0);
        }
        backend.reset();
        EXPECT_TRUE(log_->lines().empty());
    }
}
