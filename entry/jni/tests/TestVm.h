// The Java VM of a JNI test process: the test classes (compiled by javac into the build tree)
// on its class path, checked JNI on, no display. Made on first use; the JDK allows one VM
// per process.
#pragma once

#include <jni.h>

namespace jnitest {

// The VM, or null when it did not start.
JavaVM* testVm();
// The calling thread's environment (the thread that made the VM is attached).
JNIEnv* testEnv();

}  // namespace jnitest
