/*
 * Loads libraries with dlopen() and looks up their symbols, keeping one object per file name for
 * the process. Two flags of state decide ok(): the handle, and whether every lookup so far
 * succeeded.
 */
#include "base/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

#include "base/Log.h"

namespace qe {

SharedLibrary& SharedLibrary::open(const std::string& fileName, const char* without) {
    static std::mutex mutex;
    // Allocated and never freed, so libraries and the pointers taken from them stay valid during
    // exit.
    static auto* opened = new std::map<std::string, std::unique_ptr<SharedLibrary>>();
    std::lock_guard lock(mutex);
    auto& library = (*opened)[fileName];
    // Only the first call for a name uses `without`; the pointer is kept, not the text, so it must
    // outlive the library object.
    if (!library)
        library = std::make_unique<SharedLibrary>(fileName, without);
    return *library;
}

SharedLibrary::SharedLibrary(std::string fileName, const char* without)
    : fileName_(std::move(fileName)), without_(without) {
    // RTLD_LOCAL: the library's symbols serve only the pointers taken from it.
    handle_ = dlopen(fileName_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = "cannot load " + fileName_ + ": " + (why ? why : "unknown error");
        log("library: %s; %s", error_.c_str(), without_);
    }
}

bool SharedLibrary::ok() const {
    std::lock_guard lock(mutex_);
    return handle_ != nullptr && complete_;
}

std::string SharedLibrary::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void* SharedLibrary::find(const char* symbol) {
    std::lock_guard lock(mutex_);
    if (!handle_) {
        // complete_ doubles as the "not yet reported" mark: the first failed lookup logs and
        // clears it, later ones stay quiet.
        if (complete_)
            log("library: %s is not loaded, so it has no %s; %s", fileName_.c_str(), symbol, without_);
        complete_ = false;
        return nullptr;
    }
    // dlerror() keeps its state per thread; the lock keeps error_ and complete_ whole.
    dlerror();
    void* address = dlsym(handle_, symbol);
    if (!address) {
        if (complete_) {
            // error_ keeps naming the first missing symbol.
            error_ = fileName_ + " has no " + symbol;
            log("library: %s (another version?); %s", error_.c_str(), without_);
        }
        complete_ = false;
    }
    return address;
}

}  // namespace qe
