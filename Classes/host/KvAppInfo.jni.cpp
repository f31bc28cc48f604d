// The phone host leaves the app through its activity's static "exitGame".
#include "host/KvAppInfo.h"

#include "host/KvHostActivity.h"

void KvAppInfo::exitGame() {
    KvHostActivity::callStatic("exitGame");
}
