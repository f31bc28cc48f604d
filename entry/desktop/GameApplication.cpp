// The application the host runs. The game's application takes the showcase's place by
// changing the one line below to make it instead.
#include "ApplicationFactory.h"

std::unique_ptr<qe::Application> makeGameApplication() {
    return makeShowcaseApplication();
}
