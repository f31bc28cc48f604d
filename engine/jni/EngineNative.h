// The native methods of the host's Java class qe.host.EngineNative (java/qe/host/
// EngineNative.java documents each). Declared here so that tests can call them as the VM
// does; the host's Java side reaches them by their exported names.
#pragma once

#include <jni.h>

extern "C" {

JNIEXPORT void JNICALL Java_qe_host_EngineNative_nativeSurfaceReady(JNIEnv* env, jclass cls, jint width,
                                                                    jint height);
JNIEXPORT void JNICALL Java_qe_host_EngineNative_nativeFrame(JNIEnv* env, jclass cls, jfloat seconds);
JNIEXPORT void JNICALL Java_qe_host_EngineNative_nativeTouchDown(JNIEnv* env, jclass cls, jint id, jfloat x,
                                                                 jfloat y);
// The arrays run in parallel, one slot for each pointer. A null array or unequal lengths refuse
// the whole call before any touch is delivered.
JNIEXPORT void JNICALL Java_qe_host_EngineNative_nativeTouchMove(JNIEnv* env, jclass cls, jintArray ids,
                                                                 jfloatArray xs, jfloatArray ys);
JNIEXPORT void JNICALL Java_qe_host_EngineNative_nativeTouchUp(JNIEnv* env, jclass cls, jint id, jfloat x,
                                                               jfloat y);
// Checks its arrays as the move does, then cancels each pointer as a touch of its own.
JNIEXPORT void JNICALL Java_qe_host_EngineNative_nativeTouchCancel(JNIEnv* env, jclass cls, jintArray ids,
                                                                   jfloatArray xs, jfloatArray ys);
JNIEXPORT void JNICALL Java_qe_host_EngineNative_nativeKeyBack(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_qe_host_EngineNative_nativeKeyMenu(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_qe_host_EngineNative_nativePause(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_qe_host_EngineNative_nativeResume(JNIEnv* env, jclass cls);
// Returns 0 when the host refuses the call, so a 0 need not be a real size.
JNIEXPORT jint JNICALL Java_qe_host_EngineNative_nativeSurfaceWidth(JNIEnv* env, jclass cls);
JNIEXPORT jint JNICALL Java_qe_host_EngineNative_nativeSurfaceHeight(JNIEnv* env, jclass cls);
// The array's length goes to the host as the pixel count. The array is written only after a
// successful read; on JNI_FALSE its contents are unchanged.
JNIEXPORT jboolean JNICALL Java_qe_host_EngineNative_nativeReadPixels(JNIEnv* env, jclass cls,
                                                                      jintArray argb);
// The caller must decode the bytes as UTF-8. Null means that the host refused the call or the
// array could not be allocated.
JNIEXPORT jbyteArray JNICALL Java_qe_host_EngineNative_nativeDumpPage(JNIEnv* env, jclass cls);

}  // extern "C"
