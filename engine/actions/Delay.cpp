/*
 * Only stores a duration; the inherited advance() lets the time pass.
 */
#include "actions/Delay.h"

namespace qe {

Delay* Delay::create(float seconds) {
    return make<Delay>(seconds);
}

bool Delay::init(float seconds) {
    setDuration(seconds);
    return true;
}

}  // namespace qe
