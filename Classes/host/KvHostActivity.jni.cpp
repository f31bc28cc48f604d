/*
 * Keeps one replaceable class path and reads it at each call, so a replacement applies from the
 * next call on.
 */
#include "host/KvHostActivity.h"

#include <string>

#include "jni/JavaBridge.h"

namespace {

constexpr const char* kDefaultClassPath = "cn/mavo/bramble/Quillet";

std::string& classPathText() {
    static std::string path = kDefaultClassPath;
    return path;
}

}  // namespace

const char* KvHostActivity::classPath() {
    // Points into the stored string: do not keep it across setClassPath().
    return classPathText().c_str();
}

void KvHostActivity::setClassPath(const char* path) {
    classPathText() = path ? path : kDefaultClassPath;
}

void KvHostActivity::callStatic(const char* name) {
    qe::JavaBridge::callStaticVoidMethod(classPath(), name);
}
