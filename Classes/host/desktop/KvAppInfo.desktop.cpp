// The desktop host leaves the app by ending its run loop.
#include "host/KvAppInfo.h"

#include "platform/HostServices.h"

void KvAppInfo::exitGame() {
    qe::HostServices::shared().leaveApp();
}
