// The plug-in bridge's native-interface layer on the phone host: the Java VM that the
// service plug-ins written in Java (analytics, ads, social) are reached through.
//
// The library hands the VM over when it is loaded, after the engine's own layer
// (JavaBridge) has it; a plug-in factory that wraps a Java service takes the VM from here.
#pragma once

#include <jni.h>

namespace qe {

class PluginJavaBridge {
public:
    // Keeps `vm` for the plug-ins (null forgets it).
    static void setJavaVM(JavaVM* vm);
    // The VM handed over by setJavaVM, or null.
    static JavaVM* javaVM();
};

}  // namespace qe
