// Who the app is. The engine knows no app of its own: the host (the entry layer) hands
// the identity in at start, before it sets up files, logs or the director, and the engine
// reads it where it needs a name, a folder or the design size.
//
//   qe::setAppIdentity({.name = "mygame", .dataFolder = "mygame", .logFileName = "mygame.log",
//                       .envPrefix = "MYGAME_", .designSize = {640, 1136}});
#pragma once

#include <string>
#include <vector>

#include "base/Geometry.h"

namespace qe {

struct AppIdentity {
    // The app's name, for the host's messages.
    std::string name = "qengine";
    // The folder of the writable directory under the user's data directory.
    std::string dataFolder = "qengine";
    // The log file the host writes in the writable directory.
    std::string logFileName = "qengine.log";
    // Prefix of the environment variables the engine reads: <prefix>ASSETS (the asset
    // root) and <prefix>DATA_DIR (the writable directory).
    std::string envPrefix = "QENGINE_";
    // The logical view in points that pages are laid out for: the director's window size
    // and the renderers' view until a host sets another.
    Size designSize{640, 1136};
    // The languages the app has texts in, by ISO 639-1 code ("en", "zh"): the first entry
    // of LANGUAGE that names one of them is the device language. Empty: any the engine knows.
    std::vector<std::string> languages;
};

// Replaces the identity; FileUtils takes its defaults from it on first use, so set it first.
void setAppIdentity(AppIdentity identity);
// The identity handed in, or the engine's neutral one.
const AppIdentity& appIdentity();

}  // namespace qe
