// The showcase's one page (see ShowcaseApplication.h). Its status line tells which button
// was tapped last; the back key leaves the app.
#pragma once

#include "scene/Layer.h"

namespace qe {

class Scene;

class ShowcasePage : public Layer {
public:
    // A new page in a new scene (autoreleased).
    static Scene* scene();
    static ShowcasePage* create();
    bool init() override;

    void keyBackClicked() override;

private:
    void addSwatches();
};

}  // namespace qe
