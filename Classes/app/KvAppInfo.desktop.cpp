// The desktop host leaves the app by ending its run loop.
#include "app/KvAppInfo.h"

#include "platform/HostServices.h"

void KvAppInfo::exitGame() {
    qe::HostServices::shared().leaveApp();
}
