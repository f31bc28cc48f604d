// The showcase's one page (see ShowcaseApplication.h). Its status line tells which button
// was tapped last; "Still" stops every animation (the page then needs no frames at all),
// "Move" starts them again; the back key leaves the app.
#pragma once

#include <string>
#include <vector>

#include "scene/Layer.h"

namespace qe {

class Label;
class MenuItem;
class Scene;

class ShowcasePage : public Layer {
public:
    // A new page in a new scene (autoreleased).
    static Scene* scene();
    static ShowcasePage* create();
    bool init() override;

    void keyBackClicked() override;
    void keyMenuClicked() override;

    // Whether the animations run (the "Still" and "Move" buttons).
    bool isAnimating() const { return animating_; }

private:
    void addHeader();
    void addSprites();
    void addTextPanel();
    void addMenu();
    void addScrollView();
    void startAnimations();
    void stopAnimations();
    void buttonTapped(MenuItem* item);
    void tick(float dt);
    void setStatus(const std::string& text);

    std::vector<Node*> animated_;
    Label* status_ = nullptr;
    Label* clock_ = nullptr;
    double gameTime_ = 0;
    int shownTenths_ = -1;
    bool animating_ = false;
};

}  // namespace qe
