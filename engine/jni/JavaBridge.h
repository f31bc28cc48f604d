// The engine's native-interface layer on the phone host: keeps the Java VM that loaded the
// library and calls static Java methods of the host.
//
// Built only into the phone host's library (it needs the JDK's jni.h). Everything here runs on
// the thread that calls it; a thread the VM does not know is attached on first use and
// detached again when it ends.
#pragma once

#include <jni.h>

namespace qe {

class JavaBridge {
public:
    // A static method found by lookUpStaticMethod. Owns the local reference to its class and
    // releases it when destroyed; use it on the thread that looked it up.
    class StaticMethod {
    public:
        StaticMethod() = default;
        ~StaticMethod() { release(); }
        StaticMethod(const StaticMethod&) = delete;
        StaticMethod& operator=(const StaticMethod&) = delete;

        explicit operator bool() const { return method_ != nullptr; }
        JNIEnv* env() const { return env_; }
        jclass classRef() const { return class_; }
        jmethodID method() const { return method_; }
        // Deletes the local class reference now (idempotent).
        void release();

    private:
        friend class JavaBridge;
        JNIEnv* env_ = nullptr;
        jclass class_ = nullptr;
        jmethodID method_ = nullptr;
    };

    // Keeps `vm` (called when the library is loaded; null forgets it).
    static void setJavaVM(JavaVM* vm);
    // The VM handed over by setJavaVM, or null.
    static JavaVM* javaVM();
    // The current thread's JNIEnv, attaching the thread when the VM does not know it yet;
    // null without a VM or when attaching fails (with a log line).
    static JNIEnv* currentEnv();

    // Looks up the static method `name` with `signature` on the class `classPath`
    // ("cn/example/Host"). False, leaving `out` empty and no Java exception pending, when the
    // class or the method is missing, and with a log line when one of the three texts is not
    // valid modified UTF-8 (the VM would abort on it).
    static bool lookUpStaticMethod(StaticMethod& out, const char* classPath, const char* name,
                                   const char* signature);
    // Whether `text` is valid modified UTF-8, the encoding the VM's name arguments take:
    // standard UTF-8 of at most three bytes a character, surrogates allowed, no four-byte
    // forms, U+0000 only as C0 80. False for null.
    static bool isModifiedUtf8(const char* text);
    // Calls the static method `name` "()V" of `classPath`. False when it was not found (quietly)
    // or threw (the exception is logged and cleared, so the game goes on).
    static bool callStaticVoidMethod(const char* classPath, const char* name);
};

}  // namespace qe
