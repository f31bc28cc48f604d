// Which application the desktop host runs.
#pragma once

#include <memory>

#include "platform/Application.h"

// The game's application (see GameApplication.cpp).
std::unique_ptr<qe::Application> makeGameApplication();
// The engine showcase, for --showcase and the engine's own tests.
std::unique_ptr<qe::Application> makeShowcaseApplication();
