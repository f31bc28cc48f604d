// The first page of the app. It holds a transparent, tilted icon and, as soon as it is on
// stage, pushes the menu over itself: the player never sees it. It stays at the bottom of
// the page stack, below the menu, for the rest of the run.
#pragma once

#include "base/RefPtr.h"
#include "scene/Layer.h"

namespace qe {
class Scene;
class Sprite;
}  // namespace qe

class SpellSplashPage : public qe::Layer {
public:
    static constexpr const char* kIconPicture = "c/splash/splash_icon_1.png";

    // A new splash page in a new page container (autoreleased).
    static qe::Scene* scene();
    // Null when building fails.
    static SpellSplashPage* create();
    // The icon: opacity 0, scaled by the layout scale, at the centre, turned by -30 degrees.
    bool init() override;
    // The layer's own enter handling, then splashAnimationFinished() at once.
    void onEnter() override;
    // Pushes the menu page over the running page, with no transition.
    void splashAnimationFinished();

    // Also a child of the page; held for the page's whole life.
    qe::RefPtr<qe::Sprite> icon;
};
