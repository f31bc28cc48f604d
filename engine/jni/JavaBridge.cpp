#include "jni/JavaBridge.h"

#include <atomic>
#include <utility>

#include "base/Log.h"

namespace qe {

namespace {

std::atomic<JavaVM*> gVm{nullptr};

// Detaches a thread that currentEnv() attached, when that thread ends: an attached thread
// that exits without detaching keeps the VM from shutting down.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm)
            vm->DetachCurrentThread();
    }
};
thread_local AttachedThread tAttached;

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

bool JavaBridge::isModifiedUtf8(const char* text) {
    if (!text)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (*p) {
        const unsigned char c = *p;
        if (c < 0x80) {
            p += 1;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (!continuation(p[1]))
                return false;
            p += 2;
        } else if (c == 0xC0) {
            // The one two-byte form of U+0000.
            if (p[1] != 0x80)
                return false;
            p += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            // Surrogates (ED A0..BF) stay allowed: supplementary characters are written as pairs.
            if (!continuation(p[1]) || !continuation(p[2]) || (c == 0xE0 && p[1] < 0xA0))
                return false;
            p += 3;
        } else {
            // Stray continuation bytes, C1, and the four-byte forms of standard UTF-8.
            return false;
        }
    }
    return true;
}

void JavaBridge::StaticMethod::release() {
    if (env_ && class_)
        env_->DeleteLocalRef(class_);
    class_ = nullptr;
    method_ = nullptr;
    env_ = nullptr;
}

void JavaBridge::setJavaVM(JavaVM* vm) {
    gVm.store(vm);
}

JavaVM* JavaBridge::javaVM() {
    return gVm.load();
}

JNIEnv* JavaBridge::currentEnv() {
    JavaVM* vm = gVm.load();
    if (!vm)
        return nullptr;
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_4);
    if (state == JNI_OK)
        return static_cast<JNIEnv*>(env);
    if (state != JNI_EDETACHED) {
        log("JavaBridge: the VM refused an environment for this thread (error %d)", static_cast<int>(state));
        return nullptr;
    }
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK || !attached) {
        log("JavaBridge: cannot attach this thread to the VM");
        return nullptr;
    }
    tAttached.vm = vm;
    return attached;
}

bool JavaBridge::lookUpStaticMethod(StaticMethod& out, const char* classPath, const char* name,
                                    const char* signature) {
    out.release();
    if (!classPath || !name || !signature)
        return false;
    // The VM takes these as modified UTF-8 and, checking its arguments, aborts the process on
    // anything else: such a text must never reach it.
    for (const auto& [what, text] : {std::pair{"class path", classPath}, std::pair{"method name", name},
                                     std::pair{"signature", signature}}) {
        if (!isModifiedUtf8(text)) {
            log("JavaBridge: the %s of a host call is not valid modified UTF-8; the call is refused", what);
            return false;
        }
    }
    JNIEnv* env = currentEnv();
    if (!env)
        return false;

    jclass found = env->FindClass(classPath);
    if (clearException(env) || !found)
        return false;
    jmethodID method = env->GetStaticMethodID(found, name, signature);
    if (clearException(env) || !method) {
        env->DeleteLocalRef(found);
        return false;
    }
    out.env_ = env;
    out.class_ = found;
    out.method_ = method;
    return true;
}

bool JavaBridge::callStaticVoidMethod(const char* classPath, const char* name) {
    StaticMethod method;
    if (!lookUpStaticMethod(method, classPath, name, "()V"))
        return false;
    method.env()->CallStaticVoidMethod(method.classRef(), method.method());
    if (clearException(method.env())) {
        log("JavaBridge: %s.%s() threw; the exception was cleared", classPath, name);
        return false;
    }
    return true;
}

}  // namespace qe
