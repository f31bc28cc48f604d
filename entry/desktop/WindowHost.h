// The desktop window: an SDL window sized to the screen, the mouse as one finger, Escape
// and F1 as the back and menu keys, frames at 60 a second while anything moves and none
// while nothing can have changed.
#pragma once

#include "HostOptions.h"

// Runs until the app leaves; returns the exit status. Without a display it prints a
// message pointing to --headless and returns 1.
int runWindow(const HostOptions& options);
