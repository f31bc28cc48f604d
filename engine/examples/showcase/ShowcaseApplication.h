// The engine showcase: one page that shows what the engine draws (coloured layers,
// sprites under actions, labels in English and Chinese wrapped in a box, a menu of image
// buttons, a nine-slice and a scroll view). The desktop host runs it until the game's own
// application takes its place, and the engine's tests play scripts against it.
#pragma once

#include "platform/Application.h"

namespace qe {

class ShowcaseApplication : public Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace qe
