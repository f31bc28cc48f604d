// Rating the app in the app market. The caller makes an (empty) object and calls it.
#pragma once

class KvRate {
public:
    // Opens the app's page in the app market; `storeId` is the caller's store identifier.
    void goToRatePage(const char* storeId) { go_to_ios_rate_page(storeId); }
    // The host's part: the desktop host opens the configured store link (nothing when none is
    // set); the phone host calls the host activity's "goToAppMarket". `storeId` is not used.
    void go_to_ios_rate_page(const char* storeId);
};
