#include "app/KvShare.h"

bool KvShare::available_at_native() {
    return false;
}

void KvShare::share_at_native(const char*) {}
