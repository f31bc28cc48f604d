/*
 * Holds one process-wide VM pointer, atomic so that threads may store and load it concurrently.
 */
#include "jni/PluginJavaBridge.h"

#include <atomic>

namespace qe {

namespace {

std::atomic<JavaVM*> gPluginVm{nullptr};

}  // namespace

void PluginJavaBridge::setJavaVM(JavaVM* vm) {
    gPluginVm.store(vm);
}

JavaVM* PluginJavaBridge::javaVM() {
    return gPluginVm.load();
}

}  // namespace qe
