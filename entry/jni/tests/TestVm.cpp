#include "TestVm.h"

#include <string>

// Sanitizer builds: the VM handles its own SIGSEGV (null checks, safepoints), so the
// sanitizer must leave that signal to it; and what the VM allocates for its own life is not
// ours to account for. Unused in other builds.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjli.so\nleak:libjava.so\nleak:libawt\n";
}

namespace jnitest {

JavaVM* testVm() {
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + QUORBLE_JNI_TEST_CLASSES;
        JavaVMOption options[3];
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        options[2].optionString = const_cast<char*>("-Djava.awt.headless=true");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        const jint result = JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args);
        return result == JNI_OK ? created : nullptr;
    }();
    return vm;
}

JNIEnv* testEnv() {
    void* env = nullptr;
    testVm()->GetEnv(&env, JNI_VERSION_1_4);
    return static_cast<JNIEnv*>(env);
}

}  // namespace jnitest
