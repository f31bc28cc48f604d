// The phone host's activity knows its own market page; the store identifier is not needed.
#include "host/KvRate.h"

#include "host/KvHostActivity.h"

void KvRate::go_to_ios_rate_page(const char*) {
    KvHostActivity::callStatic("goToAppMarket");
}
