// The phone host's library entry: the VM that loads the library goes to the engine's
// native-interface layer (every later call into the host activity) and then to the plug-in
// bridge's; the host's surface then launches SpellApplication through the engine's native
// methods (engine/jni/EngineNative.cpp).
#include <jni.h>

#include <memory>

#include "app/QuorbleIdentity.h"
#include "app/SpellApplication.h"
#include "jni/JavaBridge.h"
#include "jni/PhoneHost.h"
#include "jni/PluginJavaBridge.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    qe::setAppIdentity(quorbleIdentity());
    qe::JavaBridge::setJavaVM(vm);
    qe::PluginJavaBridge::setJavaVM(vm);
    qe::PhoneHost::shared().setApplicationFactory([] { return std::make_unique<SpellApplication>(); });
    return JNI_VERSION_1_4;
}
