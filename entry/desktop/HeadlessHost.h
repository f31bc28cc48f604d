// --headless: the offscreen software renderer, no window, no sound device, and game time
// that steps 1/60 s per frame as fast as the machine goes.
#pragma once

#include "HostOptions.h"

// Runs the application (and the script, when one is given) and returns the exit status:
// 0, or 1 when the launch failed, the script had errors or an exit file was not written.
int runHeadless(const HostOptions& options);
