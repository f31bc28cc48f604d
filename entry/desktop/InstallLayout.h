// Where an installed game keeps its assets: beside the binary's prefix, so the install
// works wherever it was put (/usr, /usr/local, a staging directory).
#pragma once

#include <string>

// The asset tree of an installed binary ("<prefix>/share/quorble/assets" for
// "<prefix>/bin/quorble"), or empty when the running binary is not an installed one (a
// build tree), in which case the build's own asset tree stays the default.
std::string installedAssetRoot();
// The same for a binary at `executable` (tests).
std::string installedAssetRootFor(const std::string& executable);
