// The native methods of qe.host.EngineNative: each turns its Java arguments into one call of
// PhoneHost, which checks the thread and refuses with a log line.
#include "jni/EngineNative.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/Log.h"
#include "jni/PhoneHost.h"

namespace {

using qe::PhoneHost;

// Hands every pointer of a multi-touch event to the host as a touch of `phase`; refuses
// arrays of different lengths, or none, with a log line.
void touchEach(JNIEnv* env, qe::TouchPhase phase, const char* call, jintArray ids, jfloatArray xs,
               jfloatArray ys) {
    if (!PhoneHost::shared().checkCall(call))
        return;
    if (!ids || !xs || !ys) {
        qe::log("phone host: %s without its pointer arrays; refused", call);
        return;
    }
    const jsize count = env->GetArrayLength(ids);
    if (env->GetArrayLength(xs) != count || env->GetArrayLength(ys) != count) {
        qe::log("phone host: %s with %d ids but %d x and %d y values; refused", call, static_cast<int>(count),
                static_cast<int>(env->GetArrayLength(xs)), static_cast<int>(env->GetArrayLength(ys)));
        return;
    }
    std::vector<jint> idValues(static_cast<std::size_t>(count));
    std::vector<jfloat> xValues(idValues.size()), yValues(idValues.size());
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(xs, 0, count, xValues.data());
    env->GetFloatArrayRegion(ys, 0, count, yValues.data());
    for (std::size_t i = 0; i < idValues.size(); ++i)
        PhoneHost::shared().touch(phase, idValues[i], qe::Vec2(xValues[i], yValues[i]));
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_qe_host_EngineNative_nativeSurfaceReady(JNIEnv*, jclass, jint width,
                                                                    jint height) {
    PhoneHost::shared().surfaceReady(width, height);
}

JNIEXPORT void JNICALL Java_qe_host_EngineNative_nativeFrame(JNIEnv*, jclass, jfloat seconds) {
    PhoneHost::shared().frame(seconds);
}

JNIEXPORT void JNICALL Java_qe_host_EngineNative_nativeTouchDown(JNIEnv*, jclass, jint id, jfloat x,
                                                                 jfloat y) {
    PhoneHost::shared().touch(qe::TouchPhase::Began, id, {x, y});
}

JNIEXPORT void JNICALL Java_qe_host_EngineNative_nativeTouchMove(JNIEnv* env, jclass, jintArray ids,
                                                                 jfloatArray xs, jfloatArray ys) {
    touchEach(env, qe::TouchPhase::Moved, "touch move", ids, xs, ys);
}

JNIEXPORT void JNICALL Java_qe_host_EngineNative_nativeTouchUp(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    PhoneHost::shared().touch(qe::TouchPhase::Ended, id, {x, y});
}

JNIEXPORT void JNICALL Java_qe_host_EngineNative_nativeTouchCancel(JNIEnv* env, jclass, jintArray ids,
                                                                   jfloatArray xs, jfloatArray ys) {
    touchEach(env, qe::TouchPhase::Cancelled, "touch cancel", ids, xs, ys);
}

JNIEXPORT void JNICALL Java_qe_host_EngineNative_nativeKeyBack(JNIEnv*, jclass) {
    PhoneHost::shared().keyBack();
}

JNIEXPORT void JNICALL Java_qe_host_EngineNative_nativeKeyMenu(JNIEnv*, jclass) {
    PhoneHost::shared().keyMenu();
}

JNIEXPORT void JNICALL Java_qe_host_EngineNative_nativePause(JNIEnv*, jclass) {
    PhoneHost::shared().pause();
}

JNIEXPORT void JNICALL Java_qe_host_EngineNative_nativeResume(JNIEnv*, jclass) {
    PhoneHost::shared().resume();
}

JNIEXPORT jint JNICALL Java_qe_host_EngineNative_nativeSurfaceWidth(JNIEnv*, jclass) {
    return PhoneHost::shared().checkCall("surface width") ? PhoneHost::shared().surfaceWidth() : 0;
}

JNIEXPORT jint JNICALL Java_qe_host_EngineNative_nativeSurfaceHeight(JNIEnv*, jclass) {
    return PhoneHost::shared().checkCall("surface height") ? PhoneHost::shared().surfaceHeight() : 0;
}

JNIEXPORT jboolean JNICALL Java_qe_host_EngineNative_nativeReadPixels(JNIEnv* env, jclass, jintArray argb) {
    PhoneHost& host = PhoneHost::shared();
    if (!host.checkCall("read pixels"))
        return JNI_FALSE;
    if (!argb) {
        qe::log("phone host: read pixels without an array; refused");
        return JNI_FALSE;
    }
    // Read into our own buffer and copy over: the array is never held while the renderer
    // works, which checked JNI would flag.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(env->GetArrayLength(argb)));
    if (!host.readPixels(pixels.data(), pixels.size()))
        return JNI_FALSE;
    env->SetIntArrayRegion(argb, 0, static_cast<jsize>(pixels.size()),
                           reinterpret_cast<const jint*>(pixels.data()));
    return JNI_TRUE;
}

JNIEXPORT jbyteArray JNICALL Java_qe_host_EngineNative_nativeDumpPage(JNIEnv* env, jclass) {
    PhoneHost& host = PhoneHost::shared();
    if (!host.checkCall("dump page"))
        return nullptr;
    // As UTF-8 bytes: the texts of the page may hold characters that the VM's modified
    // UTF-8 (NewStringUTF) cannot take.
    const std::string dump = host.dumpPage();
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(dump.size()));
    if (!bytes)
        return nullptr;
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(dump.size()),
                            reinterpret_cast<const jbyte*>(dump.data()));
    return bytes;
}

}  // extern "C"
