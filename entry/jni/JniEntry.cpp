// The phone host's library entry: the VM that loads the library is kept for every later call
// into the host activity.
#include <jni.h>

#include "app/QuorbleIdentity.h"
#include "jni/JavaBridge.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    qe::setAppIdentity(quorbleIdentity());
    qe::JavaBridge::setJavaVM(vm);
    return JNI_VERSION_1_4;
}
