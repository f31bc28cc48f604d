// The phone host's bridges in a real JVM: KvAppInfo and KvRate must reach the host
// activity's static methods once per call, and a missing class or method must be silent.
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestVm.h"
#include "base/Log.h"
#include "host/KvAppInfo.h"
#include "host/KvHostActivity.h"
#include "host/KvLeaderboard.h"
#include "host/KvRate.h"
#include "host/KvShare.h"
#include "jni/JavaBridge.h"

namespace {

using jnitest::testEnv;
using jnitest::testVm;

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(testVm(), nullptr) << "the JVM did not start";
        log_ = std::make_shared<qe::MemoryLogSink>();
        qe::setLogSink(log_);
        // Exactly what the host's System.loadLibrary does.
        ASSERT_EQ(JNI_OnLoad(testVm(), nullptr), JNI_VERSION_1_4);
        KvHostActivity::setClassPath(nullptr);
        setCount("cn/mavo/bramble/Quillet", "exitCalls", 0);
        setCount("cn/mavo/bramble/Quillet", "marketCalls", 0);
        setCount("cn/mavo/bramble/test/WithoutHostMethods", "calls", 0);
        setCount("cn/mavo/bramble/test/ThrowingHost", "calls", 0);
    }
    void TearDown() override {
        KvHostActivity::setClassPath(nullptr);
        qe::setLogSink(nullptr);
        EXPECT_FALSE(testEnv()->ExceptionCheck()) << "a Java exception was left pending";
        testEnv()->ExceptionClear();
    }

    static int count(const char* classPath, const char* field) {
        JNIEnv* env = testEnv();
        jclass cls = env->FindClass(classPath);
        if (!cls) {
            env->ExceptionClear();
            ADD_FAILURE() << "test class missing: " << classPath;
            return -1;
        }
        const jint value = env->GetStaticIntField(cls, env->GetStaticFieldID(cls, field, "I"));
        env->DeleteLocalRef(cls);
        return value;
    }
    static void setCount(const char* classPath, const char* field, int value) {
        JNIEnv* env = testEnv();
        jclass cls = env->FindClass(classPath);
        ASSERT_NE(cls, nullptr) << classPath;
        env->SetStaticIntField(cls, env->GetStaticFieldID(cls, field, "I"), value);
        env->DeleteLocalRef(cls);
    }

    std::shared_ptr<qe::MemoryLogSink> log_;
};

TEST_F(HostBridgeTest, LibraryLoadHandsTheVmToTheEngine) {
    EXPECT_EQ(qe::JavaBridge::javaVM(), testVm());
    EXPECT_EQ(qe::JavaBridge::currentEnv(), testEnv());
    EXPECT_STREQ(KvHostActivity::classPath(), "cn/mavo/bramble/Quillet");
}

// The host loads the library with System.load; the VM itself then calls the library's
// JNI_OnLoad and must accept the version it returns (it throws UnsatisfiedLinkError
// otherwise). The library keeps its own copy of the engine inside, so what it does with the
// VM is seen through the calls of the tests above, which run the same code linked in here.
TEST_F(HostBridgeTest, JavaLoadingTheLibraryAcceptsItsEntryPoint) {
    JNIEnv* env = testEnv();
    jclass system = env->FindClass("java/lang/System");
    ASSERT_NE(system, nullptr);
    jmethodID load = env->GetStaticMethodID(system, "load", "(Ljava/lang/String;)V");
    ASSERT_NE(load, nullptr);
    jstring path = env->NewStringUTF(QUORBLE_JNI_LIBRARY);
    env->CallStaticVoidMethod(system, load, path);
    const bool threw = env->ExceptionCheck();
    if (threw)
        env->ExceptionDescribe();
    env->DeleteLocalRef(path);
    env->DeleteLocalRef(system);
    ASSERT_FALSE(threw);
    // The library's copy is its own: loading it leaves this one as it was.
    EXPECT_EQ(qe::JavaBridge::javaVM(), testVm());
}

// Checked JNI aborts the whole process on a class path that is not modified UTF-8; the
// bridge refuses such a path with a log line, and the game goes on.
TEST_F(HostBridgeTest, ClassPathThatIsNotModifiedUtf8IsRefusedWithALogLine) {
    const char* const bad[] = {
        "cn/mavo/\xff\xfe",                  // no UTF-8 at all
        "cn/mavo/\xF0\x9F\x98\x80/Quillet",  // four-byte form, which modified UTF-8 writes as a pair
        "cn/mavo/\xC3",                      // cut inside a character
        "cn/mavo/\xC1\x81",                  // overlong
        "cn/mavo/\xE0\x80\x80",              // overlong
    };
    for (const char* path : bad) {
        SCOPED_TRACE(path);
        log_->clear();
        KvHostActivity::setClassPath(path);
        KvAppInfo::exitGame();
        EXPECT_FALSE(testEnv()->ExceptionCheck());
        EXPECT_TRUE(log_->contains("class path of a host call is not valid modified UTF-8"));
    }
    qe::JavaBridge::StaticMethod method;
    EXPECT_FALSE(qe::JavaBridge::lookUpStaticMethod(method, "cn/mavo/bramble/Quillet", "exit\x80", "()V"));
    EXPECT_TRUE(log_->contains("method name of a host call"));

    // Valid modified UTF-8 that names no class is only a missing class: quiet.
    log_->clear();
    for (const char* path : {"cn/mavo/bramble/\xC3\x9C"
                             "bung",
                             "cn/\xED\xA0\xBD\xED\xB8\x80/Host",
                             "a\xC0\x80"
                             "b"}) {
        KvHostActivity::setClassPath(path);
        KvAppInfo::exitGame();
    }
    EXPECT_TRUE(log_->lines().empty());
    EXPECT_EQ(count("cn/mavo/bramble/Quillet", "exitCalls"), 0);
}

// The host needs the library's entry points and nothing else: every other symbol it showed
// could clash with the host's own libraries and slowed each load.
TEST(PhoneLibraryTest, ExportsOnlyItsEntryPoints) {
    const std::string command = std::string("nm -D --defined-only '") + QUORBLE_JNI_LIBRARY + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> exported;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string address, kind, name;
        if (fields >> address >> kind >> name)
            exported.push_back(name.substr(0, name.find('@')));
    }
    ASSERT_EQ(::pclose(pipe), 0) << command;
    EXPECT_NE(std::find(exported.begin(), exported.end(), "JNI_OnLoad"), exported.end());
    for (const std::string& name : exported) {
        EXPECT_TRUE(name == "JNI_OnLoad" || name == "JNI_OnUnload" || name.rfind("Java_", 0) == 0)
            << "exported: " << name;
    }
}

TEST_F(HostBridgeTest, ExitAndRateReachTheHostActivityOnceEach) {
    KvAppInfo::exitGame();
    EXPECT_EQ(count("cn/mavo/bramble/Quillet", "exitCalls"), 1);
    EXPECT_EQ(count("cn/mavo/bramble/Quillet", "marketCalls"), 0);

    KvRate rate;
    rate.go_to_ios_rate_page("store-id-not-used");
    EXPECT_EQ(count("cn/mavo/bramble/Quillet", "exitCalls"), 1);
    EXPECT_EQ(count("cn/mavo/bramble/Quillet", "marketCalls"), 1);

    rate.goToRatePage(nullptr);
    EXPECT_EQ(count("cn/mavo/bramble/Quillet", "marketCalls"), 2);
    EXPECT_TRUE(log_->lines().empty());
}

TEST_F(HostBridgeTest, MissingHostClassOrMethodIsSilent) {
    // A class that is not there, and one whose methods have other signatures (an int
    // argument; an instance method).
    for (const char* path : {"cn/mavo/bramble/Nowhere", "cn/mavo/bramble/test/WithoutHostMethods"}) {
        SCOPED_TRACE(path);
        KvHostActivity::setClassPath(path);
        KvAppInfo::exitGame();
        KvRate().go_to_ios_rate_page("id");
        EXPECT_FALSE(testEnv()->ExceptionCheck());
        EXPECT_TRUE(log_->lines().empty());
    }
    EXPECT_EQ(count("cn/mavo/bramble/test/WithoutHostMethods", "calls"), 0);
    EXPECT_EQ(count("cn/mavo/bramble/Quillet", "exitCalls"), 0);
    EXPECT_EQ(count("cn/mavo/bramble/Quillet", "marketCalls"), 0);

    qe::JavaBridge::StaticMethod method;
    EXPECT_FALSE(qe::JavaBridge::lookUpStaticMethod(method, "cn/mavo/bramble/Quillet", "exitGame", "(I)V"));
    EXPECT_FALSE(method);
    EXPECT_TRUE(qe::JavaBridge::lookUpStaticMethod(method, "cn/mavo/bramble/Quillet", "exitGame", "()V"));
    EXPECT_TRUE(method);
}

TEST_F(HostBridgeTest, ThrowingHostMethodIsClearedAndTheGameGoesOn) {
    KvHostActivity::setClassPath("cn/mavo/bramble/test/ThrowingHost");
    KvAppInfo::exitGame();
    EXPECT_FALSE(testEnv()->ExceptionCheck());
    KvRate().go_to_ios_rate_page("id");
    EXPECT_FALSE(testEnv()->ExceptionCheck());
    EXPECT_EQ(count("cn/mavo/bramble/test/ThrowingHost", "calls"), 2);
    EXPECT_TRUE(log_->contains("cn/mavo/bramble/test/ThrowingHost.exitGame() threw"));
    EXPECT_TRUE(log_->contains("cn/mavo/bramble/test/ThrowingHost.goToAppMarket() threw"));
}

TEST_F(HostBridgeTest, AThreadTheVmDoesNotKnowIsAttachedForTheCall) {
    std::thread([] { KvAppInfo::exitGame(); }).join();
    EXPECT_EQ(count("cn/mavo/bramble/Quillet", "exitCalls"), 1);
}

// The test's main thread never returns to Java, so a class reference that a call kept would
// pile up here; the checked JNI mode warns once they pass the frame's capacity.
TEST_F(HostBridgeTest, EachCallReleasesItsClassReference) {
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < 200; ++i)
        KvAppInfo::exitGame();
    for (int i = 0; i < 200; ++i)
        KvRate().go_to_ios_rate_page("id");
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find("local refs"), std::string::npos) << printed;
    EXPECT_EQ(count("cn/mavo/bramble/Quillet", "exitCalls"), 200);
    EXPECT_EQ(count("cn/mavo/bramble/Quillet", "marketCalls"), 200);
}

TEST_F(HostBridgeTest, LeaderboardAndShareStayUnavailableOnThePhoneHost) {
    EXPECT_FALSE(KvLeaderboard::isGameCenterAPIAvailable());
    KvLeaderboard::auth();
    KvLeaderboard::submitScore("spell_four_letter_words", 12);
    KvLeaderboard::showLeaderboard("spell_four_letter_words");
    EXPECT_FALSE(KvShare::available());
    KvShare::share("text");
    EXPECT_EQ(count("cn/mavo/bramble/Quillet", "exitCalls"), 0);
    EXPECT_EQ(count("cn/mavo/bramble/Quillet", "marketCalls"), 0);
}

}  // namespace
