// The phone host leaves the app through its activity's static "exitGame".
#include "app/KvAppInfo.h"

#include "app/KvHostActivity.h"

void KvAppInfo::exitGame() {
    KvHostActivity::callStatic("exitGame");
}
