#include "jni/JavaBridge.h"

#include <atomic>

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
