// The game's identity, which the entry points hand to the engine before anything else.
#pragma once

#include "base/AppIdentity.h"

inline qe::AppIdentity quorbleIdentity() {
    return {.name = "quorble",
            .dataFolder = "quorble",
            .logFileName = "quorble.log",
            .envPrefix = "QUORBLE_",
            .designSize = {640, 1136},
            .languages = {"en", "zh"}};
}
