// The application the desktop host runs: the game (--showcase runs the engine's showcase).
#include "ApplicationFactory.h"
#include "app/SpellApplication.h"

std::unique_ptr<qe::Application> makeGameApplication() {
    return std::make_unique<SpellApplication>();
}
