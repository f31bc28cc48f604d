// The phone host's activity class, whose static methods the bridges call. Implemented in
// the phone host's library only (KvHostActivity.jni.cpp).
#pragma once

class KvHostActivity {
public:
    // The activity's class path, "cn/mavo/bramble/Quillet" unless replaced.
    static const char* classPath();
    // Replaces the class path (tests pointing the bridges at another class); null restores it.
    static void setClassPath(const char* path);
    // Calls the activity's static method `name` "()V"; silent when the class or method is missing.
    static void callStatic(const char* name);
};
