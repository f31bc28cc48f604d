// The phone host's activity knows its own market page; the store identifier is not needed.
#include "app/KvRate.h"

#include "app/KvHostActivity.h"

void KvRate::go_to_ios_rate_page(const char*) {
    KvHostActivity::callStatic("goToAppMarket");
}
