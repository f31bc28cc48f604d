// The menu page on the harness, as the splash page leaves it: the sound service started
// afresh, the touch gate open, the build's settings empty. `menu()` is the page on stage.
#pragma once

#include <string>

#include <algorithm>

#include "audio/RecordingAudioBackend.h"
#include "core/Director.h"
#include "data/SpellMusic.h"
#include "devtools/NodeInspector.h"
#include "front/SpellMenuPage.h"
#include "host/KvBuildSettings.h"
#include "platform/RecordingHostServices.h"
#include "scene/Scene.h"
#include "testing/HarnessTest.h"
#include "ui/ScrollView.h"
#include "widgets/SpellTouch.h"

class MenuStage : public qe::HarnessTest {
protected:
    void SetUp() override {
        qe::HarnessTest::SetUp();
        KvBuildSettings::shared().clear();
        SpellTouch::sharedInstance()->setUsable(true);
    }
    void TearDown() override {
        KvBuildSettings::shared().clear();
        qe::HarnessTest::TearDown();
    }

    // Builds the menu on stage; stored settings written before this are what it reads.
    SpellMenuPage* showMenu() {
        SpellMusic::sharedMusic()->init();  // each menu is the first use of a launch
        qe::Scene* scene = SpellMenuPage::scene();
        h().runScene(scene);
        menu_ = h().find<SpellMenuPage>("class=SpellMenuPage");
        h().audio().clear();
        h().log().clear();
        return menu_;
    }
    SpellMenuPage* menu() const { return menu_; }

    // Scrolls the sheet so that the node's centre is in view, at once.
    void bringIntoView(const qe::Node* node) {
        qe::ScrollView* view = menu_->scrollView;
        const float h = view->viewSize().height;
        // Where the node sits on the sheet: a toggle's picture sits in the toggle, not on it.
        const float y = qe::NodeInspector::worldCentre(*node).y - view->contentOffset().y;
        const float offset = std::min(0.0f, std::max(view->minContainerOffset().y, h / 2 - y));
        view->setContentOffset({0, offset}, false);
        this->h().step();
    }
    // Taps the button showing `picture` after scrolling it into view.
    void tapButton(const std::string& picture) {
        qe::Node* node = h().find("picture=" + picture);
        ASSERT_NE(node, nullptr) << picture;
        bringIntoView(node);
        ASSERT_TRUE(h().tapNode("picture=" + picture)) << picture;
    }

private:
    SpellMenuPage* menu_ = nullptr;
};
