/*
 * Keeps the process's one identity in a function-local static, built with the defaults on first
 * use.
 */
#include "base/AppIdentity.h"

#include <utility>

namespace qe {

namespace {

AppIdentity& current() {
    static AppIdentity identity;
    return identity;
}

}  // namespace

void setAppIdentity(AppIdentity identity) {
    current() = std::move(identity);
}

const AppIdentity& appIdentity() {
    return current();
}

}  // namespace qe
