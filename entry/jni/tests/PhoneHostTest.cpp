// The phone host's native methods in a real JVM: the game played from Java through the
// library that System.load loads, and the lifecycle through the same entry points called as
// the VM calls them.
#include <gtest/gtest.h>
#include <jni.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TestVm.h"
#include "app/SpellApplication.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "core/Director.h"
#include "data/SpellMusic.h"
#include "data/WordDB.h"
#include "devtools/NodeInspector.h"
#include "devtools/NodeSelector.h"
#include "jni/EngineNative.h"
#include "jni/JavaBridge.h"
#include "jni/PhoneHost.h"
#include "jni/PluginJavaBridge.h"
#include "platform/View.h"
#include "scene/Scene.h"
#include "testing/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 360;
constexpr int kHeight = 640;
constexpr float kFrame = 1.0f / 60;

// A fresh data directory per process, so the game's first run copies its word list there;
// QE_KEEP_TEST_OUTPUT=1 keeps it (and the frames the play writes). Made at the first call,
// removed by the test environment's tear-down once the launch's worker is done with it.
std::unique_ptr<qe::ScratchDir>& scratch() {
    static std::unique_ptr<qe::ScratchDir> dir;
    return dir;
}

const fs::path& dataDir() {
    if (!scratch())
        scratch() = std::make_unique<qe::ScratchDir>("phone");
    return scratch()->path();
}

// What the library reads from the environment when the engine first looks: its data
// directory, an English device, a sound device that plays nothing.
void setUpEnvironment(const fs::path& data) {
    ::setenv("QUORBLE_DATA_DIR", data.c_str(), 1);
    ::setenv("LANGUAGE", "en", 1);
    ::setenv("LC_ALL", "C", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

struct Environment : ::testing::Environment {
    void TearDown() override {
        // The launch copies the word list into the directory on a worker, which may still run.
        WordDB::finishPreparing();
        scratch().reset();
    }
};

using jnitest::testEnv;
using jnitest::testVm;

// Everything the log prints to standard error while it lives (the library's log goes there
// on this host).
class StderrCapture {
public:
    StderrCapture() { ::testing::internal::CaptureStderr(); }
    std::string take() { return ::testing::internal::GetCapturedStderr(); }
};

int occurrences(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++n;
    return n;
}

// ---- The game played from Java ---------------------------------------------------------

TEST(PhonePlayTest, JavaPlaysFromTheFirstSurfaceToAGameAndBackToTheMenu) {
    ASSERT_NE(testVm(), nullptr) << "the JVM did not start";
    JNIEnv* env = testEnv();
    jclass play = env->FindClass("cn/mavo/bramble/test/PhonePlay");
    ASSERT_NE(play, nullptr);
    jmethodID run = env->GetStaticMethodID(
        play, "play", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    ASSERT_NE(run, nullptr);
    const std::string gamePng = (dataDir() / "phone-game.png").string();
    const std::string menuPng = (dataDir() / "phone-menu.png").string();
    jstring library = env->NewStringUTF(QUORBLE_JNI_LIBRARY);
    jstring game = env->NewStringUTF(gamePng.c_str());
    jstring menu = env->NewStringUTF(menuPng.c_str());

    StderrCapture capture;
    auto failures = static_cast<jstring>(env->CallStaticObjectMethod(play, run, library, game, menu));
    const std::string log = capture.take();
    ASSERT_FALSE(env->ExceptionCheck());
    ASSERT_NE(failures, nullptr);
    const char* text = env->GetStringUTFChars(failures, nullptr);
    EXPECT_STREQ(text, "") << log;
    env->ReleaseStringUTFChars(failures, text);

    // One launch, for all the surfaces; each pause and resume through the game's handlers.
    EXPECT_EQ(occurrences(log, "== start load analytics plugin =="), 1) << log;
    EXPECT_EQ(occurrences(log, "drawing surface recreated"), 1) << log;
    EXPECT_EQ(occurrences(log, "## stop session###"), 2) << log;
    EXPECT_EQ(occurrences(log, "## g start session finished##"), 2) << log;
    EXPECT_EQ(occurrences(log, "phone host: frame called off the engine's main thread; refused"), 3) << log;
    for (const std::string& png : {gamePng, menuPng}) {
        ASSERT_TRUE(fs::exists(png)) << png;
        EXPECT_GT(fs::file_size(png), 1000u) << png;
    }
    env->DeleteLocalRef(failures);
    env->DeleteLocalRef(library);
    env->DeleteLocalRef(game);
    env->DeleteLocalRef(menu);
    env->DeleteLocalRef(play);
}

// ---- The lifecycle through the entry points ---------------------------------------------

// Launched as the VM would: the library's JNI_OnLoad, then the first surface, then frames
// until the menu is on stage.
class PhoneLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(testVm(), nullptr) << "the JVM did not start";
        env_ = testEnv();
        log_ = std::make_shared<qe::MemoryLogSink>();
        qe::setLogSink(log_);
        auto audio = std::make_unique<qe::RecordingAudioBackend>();
        audio_ = audio.get();
        qe::AudioEngine::shared().setBackend(std::move(audio));
        ASSERT_EQ(JNI_OnLoad(testVm(), nullptr), JNI_VERSION_1_4);
    }
    void TearDown() override {
        qe::setLogSink(nullptr);
        EXPECT_FALSE(env_->ExceptionCheck()) << "a Java exception was left pending";
    }

    void surfaceReady(int width = kWidth, int height = kHeight) {
        Java_qe_host_EngineNative_nativeSurfaceReady(env_, nullptr, width, height);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            Java_qe_host_EngineNative_nativeFrame(env_, nullptr, kFrame);
    }
    static bool shown(const char* selector) {
        return qe::NodeInspector::find(qe::Director::shared().runningScene(),
                                       *qe::NodeSelector::parse(selector)) != nullptr;
    }
    void launchToMenu() {
        surfaceReady();
        for (int i = 0; i < 300 && !shown("class=SpellMenuPage"); ++i)
            frames(1);
        ASSERT_TRUE(shown("class=SpellMenuPage"));
        frames(30);
    }
    int count(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : log_->lines())
            n += line.find(fragment) != std::string::npos;
        return n;
    }

    JNIEnv* env_ = nullptr;
    std::shared_ptr<qe::MemoryLogSink> log_;
    qe::RecordingAudioBackend* audio_ = nullptr;
};

TEST_F(PhoneLifecycleTest, LibraryLoadHandsTheVmToTheEngineAndThenThePlugins) {
    EXPECT_EQ(qe::JavaBridge::javaVM(), testVm());
    EXPECT_EQ(qe::PluginJavaBridge::javaVM(), testVm());
    EXPECT_FALSE(qe::PhoneHost::shared().isLaunched());
}

// Background and foreground with no analytics plug-in: both lines logged, no analytics
// call; the music is paused and resumed only while its switch is on.
class PhoneMusicSwitchTest : public PhoneLifecycleTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PhoneMusicSwitchTest, PauseAndResumeReachTheMusicOnlyWhileItsSwitchIsOn) {
    const bool musicOn = GetParam();
    launchToMenu();
    EXPECT_EQ(g_AnalyticsInstance, nullptr);
    SpellMusic::sharedMusic()->setBgMusicOn(musicOn);
    audio_->clear();
    log_->clear();

    const auto framesBefore = qe::Director::shared().frameCount();
    Java_qe_host_EngineNative_nativePause(env_, nullptr);
    frames(10);
    EXPECT_EQ(qe::Director::shared().frameCount(), framesBefore) << "frames ran in the background";
    Java_qe_host_EngineNative_nativeResume(env_, nullptr);
    frames(3);
    EXPECT_GT(qe::Director::shared().frameCount(), framesBefore);

    EXPECT_EQ(count("## stop session###"), 1);
    EXPECT_EQ(count("## g start session finished##"), 1);
    EXPECT_EQ(count("analytics"), 0) << "an analytics step ran without a plug-in";
    std::vector<std::string> musicCalls;
    for (const auto& call : audio_->calls()) {
        if (call == "pauseMusic" || call == "resumeMusic")
            musicCalls.push_back(call);
    }
    const std::vector<std::string> expected =
        musicOn ? std::vector<std::string>{"pauseMusic", "resumeMusic"} : std::vector<std::string>{};
    EXPECT_EQ(musicCalls, expected);
    EXPECT_TRUE(shown("class=SpellMenuPage"));
}

std::string switchName(const ::testing::TestParamInfo<bool>& param) {
    return param.param ? "MusicOn" : "MusicOff";
}
INSTANTIATE_TEST_SUITE_P(Switch, PhoneMusicSwitchTest, ::testing::Bool(), switchName);

TEST_F(PhoneLifecycleTest, SecondSurfaceReloadsAndKeepsEveryPage) {
    launchToMenu();
    auto& director = qe::Director::shared();
    qe::Scene* running = director.runningScene();
    const auto pages = director.sceneCount();
    int comeToForeground = 0;
    qe::NotificationCenter::shared().addObserver(this, "event_come_to_foreground",
                                                 [&](qe::Ref*) { ++comeToForeground; });

    // The surface comes back at another size: the new one is drawn into.
    constexpr int kWide = 480, kTall = 800;
    surfaceReady(kWide, kTall);
    qe::NotificationCenter::shared().removeAllObservers(this);
    EXPECT_EQ(comeToForeground, 1);
    EXPECT_EQ(count("drawing surface recreated"), 1);
    EXPECT_EQ(count("== start load analytics plugin =="), 1) << "the launch ran again";
    frames(2);
    EXPECT_EQ(director.runningScene(), running);
    EXPECT_EQ(director.sceneCount(), pages);
    EXPECT_FALSE(shown("class=SpellSplashPage"));

    EXPECT_EQ(Java_qe_host_EngineNative_nativeSurfaceWidth(env_, nullptr), kWide);
    EXPECT_EQ(Java_qe_host_EngineNative_nativeSurfaceHeight(env_, nullptr), kTall);
    jintArray pixels = env_->NewIntArray(kWide * kTall);
    ASSERT_TRUE(Java_qe_host_EngineNative_nativeReadPixels(env_, nullptr, pixels));
    // The middle of the new surface shows the page's grey background, not a blank buffer.
    jint middle = 0;
    env_->GetIntArrayRegion(pixels, kWide * (kTall / 2) + 4, 1, &middle);
    EXPECT_NE(static_cast<std::uint32_t>(middle), 0u);
    EXPECT_EQ(static_cast<std::uint32_t>(middle) >> 24, 0xFFu);
    env_->DeleteLocalRef(pixels);
}

TEST_F(PhoneLifecycleTest, CallsOffTheMainThreadAreRefusedAndTheGameGoesOn) {
    launchToMenu();
    auto& director = qe::Director::shared();
    const auto framesBefore = director.frameCount();
    qe::Scene* running = director.runningScene();
    std::thread([] {
        JNIEnv* env = qe::JavaBridge::currentEnv();
        Java_qe_host_EngineNative_nativeFrame(env, nullptr, kFrame);
        Java_qe_host_EngineNative_nativeTouchDown(env, nullptr, 1, 10, 10);
        Java_qe_host_EngineNative_nativeKeyBack(env, nullptr);
        Java_qe_host_EngineNative_nativePause(env, nullptr);
        Java_qe_host_EngineNative_nativeSurfaceReady(env, nullptr, kWidth, kHeight);
        EXPECT_EQ(Java_qe_host_EngineNative_nativeDumpPage(env, nullptr), nullptr);
    }).join();
    for (const char* call : {"frame", "touch down", "back key", "pause", "surface ready", "dump page"}) {
        EXPECT_EQ(count(std::string("phone host: ") + call + " called off the engine's main thread; refused"),
                  1)
            << call;
    }
    EXPECT_EQ(director.frameCount(), framesBefore);
    EXPECT_EQ(count("drawing surface recreated"), 0);
    EXPECT_EQ(count("## stop session###"), 0);

    frames(3);
    EXPECT_EQ(director.frameCount(), framesBefore + 3);
    EXPECT_EQ(director.runningScene(), running);
}

TEST_F(PhoneLifecycleTest, BadCallsAreRefusedWithALogLine) {
    // Before the first surface only the surface may come.
    frames(1);
    Java_qe_host_EngineNative_nativeKeyBack(env_, nullptr);
    EXPECT_EQ(count("phone host: frame before the first surface ready; refused"), 1);
    EXPECT_EQ(count("phone host: back key before the first surface ready; refused"), 1);
    surfaceReady(0, kHeight);
    EXPECT_EQ(count("surface ready with a size of 0 x 640 pixels; refused"), 1);
    // Beyond the desktop's 8192 a side, or a pixel buffer past 2 GiB: refused before SDL
    // is asked for it.
    for (const auto& [w, h] : {std::pair{8193, kHeight}, std::pair{kWidth, 8193}, std::pair{46341, 46341}}) {
        surfaceReady(w, h);
        EXPECT_EQ(count("surface ready with a size of " + std::to_string(w) + " x " + std::to_string(h) +
                        " pixels, over 8192 a side or 2 GiB of pixels; refused"),
                  1);
    }
    EXPECT_FALSE(qe::PhoneHost::shared().isLaunched());

    launchToMenu();
    // A surface that comes back too large is refused too, and the game goes on as it was.
    surfaceReady(46341, 46341);
    EXPECT_EQ(count("surface ready with a size of 46341 x 46341 pixels"), 2);
    EXPECT_EQ(Java_qe_host_EngineNative_nativeSurfaceWidth(env_, nullptr), kWidth);
    log_->clear();
    jintArray small = env_->NewIntArray(10);
    EXPECT_FALSE(Java_qe_host_EngineNative_nativeReadPixels(env_, nullptr, small));
    EXPECT_FALSE(Java_qe_host_EngineNative_nativeReadPixels(env_, nullptr, nullptr));
    jintArray ids = env_->NewIntArray(2);
    jfloatArray xs = env_->NewFloatArray(2);
    jfloatArray ys = env_->NewFloatArray(1);
    Java_qe_host_EngineNative_nativeTouchMove(env_, nullptr, ids, xs, ys);
    Java_qe_host_EngineNative_nativeTouchCancel(env_, nullptr, nullptr, xs, ys);
    EXPECT_EQ(count("read pixels into 10 pixels, the surface has 360 x 640; refused"), 1);
    EXPECT_EQ(count("read pixels without an array; refused"), 1);
    EXPECT_EQ(count("touch move with 2 ids but 2 x and 1 y values; refused"), 1);
    EXPECT_EQ(count("touch cancel without its pointer arrays; refused"), 1);
    for (jobject ref : {static_cast<jobject>(small), static_cast<jobject>(ids), static_cast<jobject>(xs),
                        static_cast<jobject>(ys)})
        env_->DeleteLocalRef(ref);
    frames(2);
    EXPECT_TRUE(shown("class=SpellMenuPage"));
}

// A tap on the menu's first mode while the app is in the background is dropped, not played
// after it comes back; the same tap in the foreground starts the game.
TEST_F(PhoneLifecycleTest, TouchesWhilePausedAreDropped) {
    launchToMenu();
    const qe::Node* button = qe::NodeInspector::find(
        qe::Director::shared().runningScene(), *qe::NodeSelector::parse("picture=c/menu/menu_3l_en.png"));
    ASSERT_NE(button, nullptr);
    // The surface pixel under the button's centre, through the view's own mapping.
    const qe::Vec2 world = qe::NodeInspector::worldCentre(*button);
    const qe::Vec2 view(world.x, qe::Director::shared().winSize().height - world.y);
    const qe::Vec2 origin = qe::View::shared().frameToView({0, 0});
    const qe::Vec2 unit = qe::View::shared().frameToView({1, 1}) - origin;
    const qe::Vec2 pixel((view.x - origin.x) / unit.x, (view.y - origin.y) / unit.y);
    auto tap = [&] {
        Java_qe_host_EngineNative_nativeTouchDown(env_, nullptr, 1, pixel.x, pixel.y);
        Java_qe_host_EngineNative_nativeTouchUp(env_, nullptr, 1, pixel.x, pixel.y);
    };

    Java_qe_host_EngineNative_nativePause(env_, nullptr);
    tap();
    tap();
    Java_qe_host_EngineNative_nativeResume(env_, nullptr);
    frames(90);
    EXPECT_FALSE(shown("class=SpellGamePage")) << "a tap from the background was played";
    EXPECT_EQ(count("phone host: touches while the app is in the background are dropped"), 1);

    tap();
    frames(90);
    EXPECT_TRUE(shown("class=SpellGamePage"));
}

// ---- Two launches in the same second --------------------------------------------------

// The child's part: launch through the entry points with its data in `data` and write the
// second of the launch (-1 when a second began during it) and the next random draws to `out`.
int launchChild(const std::string& out, const char* data) {
    setUpEnvironment(data);
    JNI_OnLoad(nullptr, nullptr);
    const std::time_t before = std::time(nullptr);
    Java_qe_host_EngineNative_nativeSurfaceReady(nullptr, nullptr, kWidth, kHeight);
    const std::time_t after = std::time(nullptr);
    std::ofstream file(out);
    file << (before == after ? static_cast<long long>(before) : -1LL);
    for (int i = 0; i < 8; ++i)
        file << ' ' << lrand48();
    file << '\n';
    return file ? 0 : 1;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PhoneLaunchTest, TwoLaunchesInTheSameSecondDrawTheSameRandomSequence) {
    // Two processes started together; tried again when a second's boundary fell between
    // their launches.
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::vector<fs::path> outs;
        std::vector<pid_t> children;
        for (int i = 0; i < 2; ++i) {
            outs.push_back(dataDir() /
                           ("launch-" + std::to_string(attempt) + "-" + std::to_string(i) + ".txt"));
            const fs::path data = dataDir() / ("child-" + std::to_string(attempt) + "-" + std::to_string(i));
            fs::create_directories(data);
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::execl("/proc/self/exe", "jni_phone_tests", "--launch-child", outs.back().c_str(),
                        data.c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
            children.push_back(pid);
        }
        for (pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a launch failed";
        }
        const std::string first = readAll(outs[0]), second = readAll(outs[1]);
        long long firstSecond = -1, secondSecond = -1;
        std::istringstream(first) >> firstSecond;
        std::istringstream(second) >> secondSecond;
        if (firstSecond < 0 || firstSecond != secondSecond)
            continue;
        EXPECT_EQ(first, second);
        // And they come from the launch's second as the seed: the draws after the launch are
        // a run of that seed's sequence, a little way in (the pages drew some of it).
        std::vector<long> drawn;
        std::istringstream values(first);
        long long ignored = 0;
        values >> ignored;
        for (long value = 0; values >> value;)
            drawn.push_back(value);
        ASSERT_EQ(drawn.size(), 8u);
        srand48(static_cast<long>(firstSecond));
        std::vector<long> seeded;
        for (int i = 0; i < 5000; ++i)
            seeded.push_back(lrand48());
        EXPECT_NE(std::search(seeded.begin(), seeded.end(), drawn.begin(), drawn.end()), seeded.end())
            << "the draws after the launch are not from the time seed";
        return;
    }
    FAIL() << "no two launches fell in the same second in five tries";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--launch-child")
        return launchChild(argv[2], argv[3]);
    ::testing::InitGoogleTest(&argc, argv);
    // Before the VM and the engine read it.
    if (!::testing::GTEST_FLAG(list_tests))
        setUpEnvironment(dataDir());
    ::testing::AddGlobalTestEnvironment(new Environment);
    return RUN_ALL_TESTS();
}
