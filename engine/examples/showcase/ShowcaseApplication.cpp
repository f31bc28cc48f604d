/*
 * Opens the showcase page at launch, then stops the director's animation while the app is in the
 * background and starts it again on return.
 */
#include "showcase/ShowcaseApplication.h"

#include "base/Log.h"
#include "core/Director.h"
#include "showcase/ShowcasePage.h"

namespace qe {

bool ShowcaseApplication::applicationDidFinishLaunching() {
    auto& director = Director::shared();
    director.setAnimationInterval(1.0f / 60);
    // The 255.0f makes these float divisions; whole numbers would all give 0.
    director.setClearColor({232 / 255.0f, 228 / 255.0f, 216 / 255.0f, 1});
    director.runWithScene(ShowcasePage::scene());
    return true;
}

void ShowcaseApplication::applicationDidEnterBackground() {
    Director::shared().stopAnimation();
    log("showcase: in the background");
}

void ShowcaseApplication::applicationWillEnterForeground() {
    Director::shared().startAnimation();
    log("showcase: in the foreground");
}

}  // namespace qe
