/*
 * Gives the learning pages their common frame: title band, back button and back key. A derived
 * page calls initWithTitle while it is being built and lays out its content below the height
 * returned.
 */
#include "learning/SpellLearnPage.h"

#include "core/Director.h"
#include "data/SpellMusic.h"
#include "pagekit/SpellLearnStyle.h"
#include "ui/ImageButton.h"
#include "ui/Menu.h"
#include "util/SpellPageStyle.h"
#include "widgets/SpellTouch.h"

void SpellLearnPage::onEnter() {
    qe::Layer::onEnter();
    SpellTouch::sharedInstance()->setUsable(true);
}

void SpellLearnPage::back_toggled(qe::Ref*) {
    SpellMusic::sharedMusic()->playBtnVoice();
    qe::Director::shared().popScene();
}

void SpellLearnPage::keyBackClicked() {
    // The null sender is fine because back_toggled ignores it; an override of back_toggled has to
    // allow for it too, since the key also ends up there.
    back_toggled(nullptr);
}

float SpellLearnPage::initWithTitle(const std::string& title) {
    setKeypadEnabled(true);
    titleMenu_ = qe::Menu::create();
    titleMenu_->setPosition(0, 0);
    float y = qe::Director::shared().winSize().height;
    spellAddTitleBand(
        this, titleMenu_,
        qe::ImageButton::create(kSpellBackPicture, kSpellBackPicture, this, &SpellLearnPage::back_toggled),
        title, y);
    addChild(titleMenu_, 2);
    return y;
}
