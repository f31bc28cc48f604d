/*
 * Derives the pressed picture's name from the normal one and lays out the title band, sizing it
 * from the back button's scaled height.
 */
#include "pagekit/SpellLearnStyle.h"

#include "core/Director.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "util/SpellPageStyle.h"

std::string spellPressedPicture(const std::string& normal) {
    // A name without ".png" comes back unchanged, so both states then share one picture.
    const auto dot = normal.rfind(".png");
    return dot == std::string::npos ? normal : normal.substr(0, dot) + "_p" + normal.substr(dot);
}

qe::Label* spellAddTitleBand(qe::Node* page, qe::Menu* menu, qe::ImageButton* back, const std::string& title,
                             float& y) {
    const float s = spellLayoutScale();
    const float W = qe::Director::shared().winSize().width;
    const float side = back->contentSize().height * s;
    back->setScale(s);
    back->setPosition(side / 2 + 8 * s, y - side / 2 - 8 * s);
    menu->addChild(back);
    qe::Label* heading = qe::Label::create(title, kSpellLetterFont, 48 * s);
    heading->setColor(kSpellLearnInk);
    heading->setPosition(W / 2, back->position().y);
    page->addChild(heading);
    // The 16 is the 8-point margin above the button plus the same below: a scaled height of 80 at
    // scale 1 takes 96.
    y -= side + 16 * s;
    return heading;
}
