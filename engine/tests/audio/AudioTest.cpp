#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "audio/SdlAudioBackend.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "testing/LogCapture.h"
#include "testing/ScratchDir.h"
#include "testing/ToneWav.h"

namespace fs = std::filesystem;

namespace {

// A short tone, enough for the back end to decode and play.
void writeWav(const fs::path& path, double seconds) {
    qe::writeToneWav(path, 22050, seconds, 8000, 0.06);
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "c" / "music");
        previousRoot_ = qe::FileUtils::shared().assetRoot();
    }
    void TearDown() override {
        qe::AudioEngine::shared().setMusicVolume(1.0f);
        qe::AudioEngine::shared().setEffectsVolume(1.0f);
        qe::AudioEngine::shared().shutdown();
        qe::FileUtils::shared().setAssetRoot(previousRoot_);
    }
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
        writeWav(dir_ / "c/music/spl_long.wav", 2.0);
        std::ofstream(dir_ / "c/music/broken.wav") << "not a sound";
        std::ofstream(dir_ / "c/music/broken.ogg") << "OggS and then not a Vorbis stream";
        std::ofstream(dir_ / "asset-aliases.txt") << "c/music/spl_key_1.mp3\tc/music/spl_key_1.wav\n"
                                                  << "c/music/spl_bg.mp3\tc/music/spl_bg.wav\n";
        qe::FileUtils::shared().setAssetRoot(dir_.string());
    }
    qe::ScratchDir scratch_{"audio"};
    const std::filesystem::path dir_ = scratch_.path();
    std::string previousRoot_;
    qe::LogCapture logCapture_;
    qe::MemoryLogSink* log_ = &logCapture_.sink();
};

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old, hadOld_ = true;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (hadOld_) {
            ::setenv(name_, old_.c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

}  // namespace

namespace {

std::shared_ptr<const qe::PcmSound> toneSound(int rate, double seconds) {
    auto sound = std::make_shared<qe::PcmSound>();
    sound->sampleRate = rate;
    sound->samples.resize(static_cast<std::size_t>(rate * seconds));
    for (std::size_t i = 0; i < sound->samples.size(); ++i)
        sound->samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.06));
    return sound;
}

}  // namespace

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
    EXPECT_EQ(first->calls(), (std::vector<std::string>{"musicVolume 1.00", "effectsVolume 0.00"}));
    audio.setMusicVolume(0.5f);
    auto* second = installRecorder();
    EXPECT_EQ(second->calls(), (std::vector<std::string>{"musicVolume 0.50", "effectsVolume 0.00"}));
}

TEST_F(AudioTest, BackendPlaysEffectsAndMusicOnTheDummyDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    makeAssets();
    qe::SdlAudioBackend backend;

    // The alias and the file it names share one cache entry.
    backend.preloadEffect("c/music/spl_key_1.mp3");
    backend.preloadEffect("c/music/spl_key_1.wav");
    backend.waitUntilSettled();
    EXPECT_EQ(backend.cachedEffectCount(), 1);
    EXPECT_FALSE(backend.deviceOpen()) << "nothing was to be heard yet";

    // Many effects at once; beyond the voices the back end has, one log line.
    for (int i = 0; i < 40; ++i)
        backend.playEffect("c/music/spl_long.wav");
    backend.waitUntilSettled();
    EXPECT_TRUE(backend.deviceOpen());
    EXPECT_FALSE(log_->contains("cannot"));
    EXPECT_EQ(backend.playingEffectCount(), 40);
    for (int i = 0; i < 40; ++i)
        backend.playEffect("c/music/spl_long.wav");
    backend.waitUntilSettled();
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
    EXPECT_EQ(backend.cachedEffectCount(), 1) << "only the long effect is left";
    backend.playEffect("c/music/spl_key_1.wav");  // reloads
    backend.waitUntilSettled();
    EXPECT_EQ(backend.cachedEffectCount(), 2);
    EXPECT_EQ(log_->lines().size(), 1u);
}

TEST_F(AudioTest, BackendLogsAFileItCannotLoadOnceAndPlaysNothing) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    makeAssets();
    qe::SdlAudioBackend backend;
    struct Case {
        const char* path;
        bool music;
    };
    for (const Case& c : {Case{"c/music/missing.wav", false}, Case{"c/music/broken.wav", false},
                          Case{"c/music/broken.ogg", false}, Case{"c/music/missing.mp3", true},
                          Case{"c/music/broken.wav", true}, Case{"c/music/broken.ogg", true}}) {
        SCOPED_TRACE(c.path);
        log_->clear();
        for (int i = 0; i < 3; ++i) {
            if (c.music) {
                backend.playMusic(c.path, true);
            } else {
                backend.playEffect(c.path);
            }
            backend.waitUntilSettled();
        }
        ASSERT_EQ(log_->lines().size(), 1u);
        EXPECT_NE(log_->lines()[0].find(c.path), std::string::npos);
        EXPECT_FALSE(backend.isMusicPlaying());
        EXPECT_EQ(backend.playingEffectCount(), 0);
    }
    EXPECT_EQ(backend.cachedEffectCount(), 0);
}

TEST_F(AudioTest, EngineStaysSilentWithOneLogLineWithoutAnAudioDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    makeAssets();
    auto& audio = qe::AudioEngine::shared();
    audio.setBackend(nullptr);
    audio.playEffect("c/music/spl_key_1.wav");
    audio.playMusic("c/music/spl_bg.mp3", true);
    auto* backend = dynamic_cast<qe::SdlAudioBackend*>(&audio.backend());
    ASSERT_NE(backend, nullptr);
    backend->waitUntilSettled();
    EXPECT_TRUE(backend->deviceMissing());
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
    EXPECT_NE(dynamic_cast<qe::SdlAudioBackend*>(&audio.backend()), nullptr);
    EXPECT_TRUE(log_->lines().empty());
}

TEST_F(AudioTest, EverySoundTheGameNamesDecodes) {
    const std::string assets = QUORBLE_TEST_ASSET_DIR;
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
    EXPECT_EQ(backend.cachedEffectCount(), 7);
    EXPECT_TRUE(backend.isMusicPlaying());
    EXPECT_TRUE(log_->lines().empty()) << log_->lines().front();
}

TEST_F(AudioTest, SoundsFromMemoryPlayAsEffectsAndEmptyOnesAreRefused) {
    auto* recorder = installRecorder();
    auto& audio = qe::AudioEngine::shared();
    auto tone = toneSound(22050, 0.25);
    audio.playSound(tone, "tea");
    audio.playSound(nullptr, "nothing");
    audio.playSound(std::make_shared<qe::PcmSound>(), "silence");
    EXPECT_EQ(recorder->calls(), (std::vector<std::string>{"playSound tea"}));
    ASSERT_EQ(recorder->sounds().size(), 1u);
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
    EXPECT_EQ(backend.playingEffectCount(), 2);
    backend.waitUntilSettled();
    EXPECT_TRUE(backend.deviceOpen());
    EXPECT_TRUE(log_->lines().empty());
}

TEST(PcmSoundTest, MeasuresAndEncodesAsWav) {
    auto tone = toneSound(20000, 0.5);
    EXPECT_DOUBLE_EQ(tone->durationSeconds(), 0.5);
    EXPECT_NEAR(tone->peak(), 8000, 2);
    EXPECT_NEAR(tone->rms(), 8000.0 / std::sqrt(2.0), 60.0);
    const std::vector<std::uint8_t> wav = qe::encodeWav(*tone);
    ASSERT_EQ(wav.size(), 44u + 2u * 10000u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    const std::uint32_t rate = wav[24] | (wav[25] << 8) | (wav[26] << 16) | (wav[27] << 24);
    EXPECT_EQ(rate, 20000u);
    // SDL's own decoder reads it back.
    SDL_RWops* stream = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV_RW(stream, 1, &spec, &buffer, &length), nullptr) << SDL_GetError();
    EXPECT_EQ(spec.freq, 20000);
    EXPECT_EQ(length, 20000u);
    SDL_FreeWAV(buffer);
    EXPECT_EQ(qe::PcmSound{}.rms(), 0.0);
    EXPECT_EQ(qe::PcmSound{}.durationSeconds(), 0.0);
}
