// What the word book and progress pages share: a layer that opens the touch gate the menu
// closed when it enters, a back button at the top left beside the page's title, Escape as
// that button, and building its page container.
#pragma once

#include <string>

#include "base/Log.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace qe {
class Menu;
}  // namespace qe

class SpellLearnPage : public qe::Layer {
public:
    // A new page container holding a new `Page`; null, with a log line, when building fails.
    template <class Page>
    static qe::Scene* sceneOf(const char* name) {
        Page* page = Page::create();
        if (!page) {
            qe::log("%s: the page could not be built", name);
            return nullptr;
        }
        qe::Scene* container = qe::Scene::create();
        container->addChild(page);
        return container;
    }

    // Opens the touch gate.
    void onEnter() override;
    // Back to the page below (the menu).
    virtual void back_toggled(qe::Ref* sender);
    void keyBackClicked() override;

protected:
    // The layer with keys on, the back button and `title` from the page's top; returns the
    // running height below them. The back button's menu is added to the page.
    float initWithTitle(const std::string& title);
    // The menu holding the back button (z 2, over the page's content).
    qe::Menu* titleMenu() const { return titleMenu_; }

private:
    qe::Menu* titleMenu_ = nullptr;
};
