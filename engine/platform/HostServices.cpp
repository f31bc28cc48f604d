/*
 * Holds one owned services object behind shared() and install(); the methods of the base class
 * serve as the logging default.
 */
#include "platform/HostServices.h"

#include "base/Log.h"

namespace qe {

namespace {

std::unique_ptr<HostServices>& installed() {
    // Built on first use, so shared() has an object to return even when no host has called
    // install().
    static std::unique_ptr<HostServices> services = std::make_unique<HostServices>();
    return services;
}

}  // namespace

void HostServices::leaveApp() {
    log("host: leave the app (no host installed)");
}

void HostServices::openAppMarket(const std::string& link) {
    log("host: open the app market at \"%s\" (no host installed)", link.c_str());
}

bool HostServices::copyToClipboard(const std::string&) {
    log("host: no clipboard (no host installed)");
    return false;
}

HostServices& HostServices::shared() {
    return *installed();
}

void HostServices::install(std::unique_ptr<HostServices> services) {
    installed() = services ? std::move(services) : std::make_unique<HostServices>();
}

}  // namespace qe
