/*
 * Turns a tap into one lookup and at most one write in the shared word book, and picks the toast
 * from which of them succeeded.
 */
#include "pagekit/SpellAddToBook.h"

#include "data/SpellClock.h"
#include "data/SpellMusic.h"
#include "data/SpellWordBook.h"
#include "pagekit/SpellLearnStyle.h"
#include "ui/ImageButton.h"
#include "ui/Menu.h"
#include "util/SpellPageStyle.h"
#include "widgets/KvTipLabel.h"

std::string spellAddToBook(const std::string& word, int type) {
    const bool chinese = spellLanguageIsChinese();
    SpellWordBook& book = SpellWordBook::shared();
    // This return keeps a word already held away from addMissed().
    if (book.find(word))
        return chinese ? "已在单词本里" : "ALREADY IN THE WORD BOOK";
    if (book.addMissed(word, type, spellNow()))
        return chinese ? "已加入单词本" : "ADDED TO THE WORD BOOK";
    return chinese ? "这个词不能加入单词本" : "THIS WORD CANNOT BE KEPT";
}

qe::ImageButton* spellAddToBookButton(qe::Node* page, const std::string& word, int type, float x, float y) {
    qe::ImageButton* button =
        qe::ImageButton::create(kSpellAddPicture, spellPressedPicture(kSpellAddPicture));
    // The word and type are captured by value because the tap comes after this function has
    // returned.
    button->setCallback([word, type](qe::MenuItem*) {
        SpellMusic::sharedMusic()->playBtnVoice();
        KvTipLabel::showText(spellAddToBook(word, type).c_str(), nullptr);
    });
    button->setScale(spellLayoutScale());
    button->setPosition(x, y);
    qe::Menu* menu = qe::Menu::create(button);
    // With the menu at the origin, x and y count in the page's own coordinates.
    menu->setPosition(0, 0);
    page->addChild(menu);
    return button;
}
