/*
 * Shows a copy of the book's entries as a scrolling list and keeps that copy in step with the book
 * as words are removed and put back. init() takes the day and the entries first, then makes the
 * label and button that refreshCounts() updates and the list that buildRows() fills, so those
 * parts must exist before either call. Each row button carries its row's index as its tag, and
 * rowOf() turns a tap back into that index. Removing and undoing change the book first, then the
 * page's own lists and counts, and last ask for new rows through rebuildSoon().
 */
#include "learning/SpellWordBookPage.h"

#include <cstdio>
#include <memory>

#include "actions/CallBack.h"
#include "base/Log.h"
#include "core/Director.h"
#include "data/SpellClock.h"
#include "data/SpellMusic.h"
#include "data/SpellWord.h"
#include "data/WordDB.h"
#include "input/TouchPriority.h"
#include "pagekit/SpellLearnStyle.h"
#include "pagekit/SpellWordVoice.h"
#include "scene/ColorLayer.h"
#include "scene/Scene.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/ScrollView.h"
#include "util/SpellMeaningLines.h"
#include "util/SpellPageStyle.h"
#include "widgets/KvMenu.h"
#include "widgets/SpellTouch.h"

namespace {

constexpr float kRowHeight = 176;
constexpr float kMargin = 28;
constexpr const char* kUndoChinese = "c/learn/learn_undo_cn.png";
constexpr const char* kUndoOther = "c/learn/learn_undo_en.png";

// Where the row's word stands, in the device language.
std::string standing(const SpellWordBook::Entry& entry, std::int64_t today, bool chinese) {
    char text[96];
    const int times = entry.timesMissed;
    if (entry.place.learned) {
        // Learned is tested before the due day, so a learned word never reads as due, whatever day
        // its place holds.
        std::snprintf(text, sizeof text, chinese ? "错过 %d 次 · 已掌握" : "MISSED %d× · LEARNED", times);
    } else if (entry.place.dueDay <= today) {
        std::snprintf(text, sizeof text, chinese ? "错过 %d 次 · 今天复习" : "MISSED %d× · REVIEW TODAY",
                      times);
    } else {
        // The due day lies after today here, so the difference is at least 1: due on day 12, seen
        // on day 10, gives 2. An overdue word took the branch above and reads as due today.
        const long days = static_cast<long>(entry.place.dueDay - today);
        std::snprintf(text, sizeof text,
                      chinese ? "错过 %d 次 · %ld 天后复习" : "MISSED %d× · REVIEW IN %ld DAYS", times, days);
    }
    return text;
}

}  // namespace

qe::Scene* SpellWordBookPage::scene() {
    return sceneOf<SpellWordBookPage>("SpellWordBookPage");
}

// Constructor and destructor are defined here because the header only declares SpellWordVoice, and
// the unique_ptr that holds one needs the whole type to destroy it.
SpellWordBookPage::SpellWordBookPage() = default;
SpellWordBookPage::~SpellWordBookPage() = default;

std::string SpellWordBookPage::countsText(const SpellWordBook::Counts& counts, bool chinese) {
    char text[128];
    // Both languages take the numbers in the same order (words, due, learned), so one argument
    // list serves either format. A new translation has to keep that order.
    std::snprintf(
        text, sizeof text,
        chinese ? "%d 个单词 · %d 个今天复习 · %d 个已掌握" : "%d WORDS · %d DUE TODAY · %d LEARNED",
        counts.words, counts.due, counts.learned);
    return text;
}

bool SpellWordBookPage::init() {
    if (!SpellLearnPage::init())
        return false;
    const float s = spellLayoutScale();
    const qe::Size win = qe::Director::shared().winSize();
    const bool chinese = spellLanguageIsChinese();
    today_ = spellToday();
    entries_ = SpellWordBook::shared().entries();

    // From here y runs down the page as each part is placed; what remains of it below the rule
    // becomes the height of the list.
    float y = initWithTitle(chinese ? "单词本" : "WORD BOOK");

    countsLabel = qe::Label::create(" ", kSpellTextFont, 28 * s);
    countsLabel->setColor(kSpellLearnInk);
    countsLabel->setPosition(win.width / 2, y - 18 * s);
    addChild(countsLabel);
    y -= 44 * s;

    const char* undoPicture = chinese ? kUndoChinese : kUndoOther;
    undoButton = qe::ImageButton::create(undoPicture, spellPressedPicture(undoPicture), this,
                                         &SpellWordBookPage::undo_toggled);
    undoButton->setScale(s * 0.8f);
    // The button is drawn at 0.8 * s, so 0.4 * s of its unscaled width is half of what shows. Its
    // right edge therefore stands kMargin * s from the page's edge.
    undoButton->setPosition(win.width - undoButton->contentSize().width * s * 0.4f - kMargin * s,
                            countsLabel->position().y);
    undoButton->setVisible(false);
    titleMenu()->addChild(undoButton);
    refreshCounts();

    y -= 8 * s;
    auto* rule =
        qe::ColorLayer::create(qe::Color4B(kSpellLearnInkSoft, 255), win.width - 2 * kMargin * s, 2 * s);
    rule->setPosition(kMargin * s, y);
    addChild(rule);

    list = qe::ScrollView::create(qe::Size(win.width, y));
    if (!list)
        return false;
    list->setDirection(qe::ScrollDirection::Vertical);
    list->setTouchPriority(qe::TouchPriority::kScrollView);
    // Touches go on past the list so that the row buttons can receive them as well; rowOf() later
    // tells a tap from a drag.
    list->setSwallowsTouches(false);
    list->setPosition(0, 0);
    addChild(list);
    buildRows();
    return true;
}

void SpellWordBookPage::refreshCounts() {
    countsLabel->setString(countsText(SpellWordBook::shared().counts(today_), spellLanguageIsChinese()));
    undoButton->setVisible(!removed_.empty());
    // With the undo button at the right, the line moves left to keep clear of it.
    const float W = qe::Director::shared().winSize().width;
    // With the button's left edge at 600 and a scale of 1, the room is 592 and the line is centred
    // at 296.
    const float room = removed_.empty() ? W : undoButton->boundingBox().minX() - 8 * spellLayoutScale();
    countsLabel->setPosition(room / 2, countsLabel->position().y);
}

void SpellWordBookPage::buildRows() {
    const float s = spellLayoutScale();
    const float W = qe::Director::shared().winSize().width;
    const bool chinese = spellLanguageIsChinese();
    const qe::Size view = list->viewSize();
    const float rowHeight = kRowHeight * s;
    // The content is never lower than the view, so a short list still hangs from the top. At scale
    // 1, three rows need 3 * 176 + 16 = 544, and a view 900 high keeps the content at 900.
    const float height = std::max(view.height, rowHeight * static_cast<float>(entries_.size()) + 16 * s);
    const float fromTop = list->scrollContentSize().height + list->contentOffset().y;
    // The old rows leave together with their menu; rowMenu_ is set to the new menu at the end of
    // this method.
    list->container()->removeAllChildren();
    list->setScrollContentSize({W, height});

    std::vector<qe::MenuItem*> buttons;
    float top = height - 8 * s;
    WordDB* store = WordDB::sharedDB();
    // top is the upper edge of the current row, and everything in the row is placed down from it.
    for (std::size_t i = 0; i < entries_.size(); ++i, top -= rowHeight) {
        const SpellWordBook::Entry& entry = entries_[i];
        const float left = kMargin * s;
        qe::Label* word = qe::Label::create(entry.word, kSpellLetterFont, 44 * s);
        word->setColor(kSpellLearnInk);
        word->setAnchorPoint({0, 0.5f});
        word->setPosition(left, top - 34 * s);
        list->addChild(word);

        const std::string ipa = store->phoneticOf(entry.word);
        qe::Label* phonetic = qe::Label::create(ipa.empty() ? " " : "/" + ipa + "/", kSpellIpaFont, 26 * s);
        phonetic->setColor(kSpellLearnInkSoft);
        phonetic->setAnchorPoint({0, 0.5f});
        phonetic->setPosition(left + word->contentSize().width + 16 * s, top - 36 * s);
        list->addChild(phonetic);

        // The page owns the record it gets and needs it only for the meaning. A word the list does
        // not hold keeps its row, with a blank meaning, so it can still be removed.
        std::unique_ptr<SpellWord> record{store->getWord(entry.word)};
        // The 200 * s taken off keeps the text clear of the two buttons at the right.
        const float meaningWidth = W - 2 * left - 200 * s;
        qe::Label* meaning =
            qe::Label::create(record ? spellMeaningByParts(record->cndesc) : " ", kSpellTextFont, 28 * s,
                              qe::Size(meaningWidth, 72 * s), qe::TextHAlign::Left, qe::TextVAlign::Top);
        meaning->setMinimumFontSize(22 * s);
        meaning->setColor(kSpellLearnInk);
        meaning->setAnchorPoint({0, 1});
        meaning->setPosition(left, top - 64 * s);
        list->addChild(meaning);

        qe::Label* state = qe::Label::create(standing(entry, today_, chinese), kSpellTextFont, 22 * s);
        state->setColor(entry.place.learned ? qe::Color3B{40, 110, 50} : kSpellLearnInkSoft);
        state->setAnchorPoint({0, 0.5f});
        state->setPosition(left, top - rowHeight + 22 * s);
        list->addChild(state);

        qe::ImageButton* say =
            qe::ImageButton::create(kSpellSpeakerPicture, spellPressedPicture(kSpellSpeakerPicture), this,
                                    &SpellWordBookPage::speaker_toggled);
        qe::ImageButton* drop =
            qe::ImageButton::create(kSpellRemovePicture, spellPressedPicture(kSpellRemovePicture), this,
                                    &SpellWordBookPage::remove_toggled);
        const float side = say->contentSize().width * s;
        for (qe::ImageButton* button : {say, drop}) {
            button->setScale(s);
            // The tag is an index into entries_, so every change to entries_ must be followed by
            // new rows, or a button would stand for another word.
            button->setTag(static_cast<int>(i));
            buttons.push_back(button);
        }
        // Counted from the right margin, the remove button's centre is half a side in and the
        // speaker's is one side and a gap further. With a side of 80 at scale 1 these are 40 and
        // 132, which leaves 12 between them.
        say->setPosition(W - left - 1.5f * side - 12 * s, top - rowHeight / 2);
        drop->setPosition(W - left - side / 2, top - rowHeight / 2);

        auto* rule = qe::ColorLayer::create(qe::Color4B(220, 214, 200, 255), W - 2 * left, 2 * s);
        rule->setPosition(left, top - rowHeight);
        list->addChild(rule);
    }
    if (entries_.empty()) {
        qe::Label* empty =
            qe::Label::create(chinese ? "还没有单词。游戏里拼错的单词会记在这里。"
                                      : "NO WORDS YET. THE WORDS YOU MISS IN A GAME COME HERE.",
                              kSpellTextFont, 28 * s, qe::Size(W - 4 * kMargin * s, 120 * s),
                              qe::TextHAlign::Center, qe::TextVAlign::Center);
        empty->setColor(kSpellLearnInk);
        empty->setPosition(W / 2, height - 120 * s);
        list->addChild(empty);
    }
    // The buttons of all rows share one menu, so its single moved flag covers a drag that starts
    // on any of them.
    rowMenu_ = KvMenu::createWithArray(&buttons);
    rowMenu_->setPosition(0, 0);
    list->addChild(rowMenu_);
    // The same distance from the top as before, within the new content.
    const float offset = std::min(0.0f, std::max(view.height - height, view.height - fromTop));
    list->setContentOffset({0, entries_.empty() || fromTop <= 0 ? view.height - height : offset}, false);
}

// Ends the voice that speaker_toggled() entered; there is none until a speaker button has been
// tapped.
void SpellWordBookPage::onExit() {
    if (voice_)
        voice_->leave();
    qe::Layer::onExit();
}

int SpellWordBookPage::rowOf(qe::Ref* sender) const {
    // A null sender, or one that is no node, comes out of the cast as null and ends as -1, so
    // callers need only test for a negative row.
    auto* button = dynamic_cast<qe::Node*>(sender);
    // A drag over the list ends on a button without tapping it.
    if (!button || (rowMenu_ && rowMenu_->moved) || button->tag() < 0 ||
        static_cast<std::size_t>(button->tag()) >= entries_.size())
        return -1;
    return button->tag();
}

// The rows are laid out again once the menu that reported the tap has finished with it.
void SpellWordBookPage::rebuildSoon() {
    // The action runs on the page itself and not on a row, since buildRows() takes the rows away.
    runAction(qe::CallBack::create([this] { buildRows(); }));
}

void SpellWordBookPage::speaker_toggled(qe::Ref* sender) {
    const int row = rowOf(sender);
    if (row < 0)
        return;
    const std::string& word = entries_[static_cast<std::size_t>(row)].word;
    // A second tap on the same word reuses its voice. For another word the old voice leaves before
    // it is replaced, so each enter() is matched by a leave().
    if (voice_ && voice_->word() == word) {
        voice_->say();
        return;
    }
    if (voice_)
        voice_->leave();
    voice_ = std::make_unique<SpellWordVoice>(word);
    voice_->enter(WordDB::sharedDB()->phoneticOf(word), [](const std::string&) {});
}

void SpellWordBookPage::remove_toggled(qe::Ref* sender) {
    const int row = rowOf(sender);
    if (row < 0)
        return;
    const auto at = entries_.begin() + row;
    // The book goes first: if it refuses, the row stays and nothing is added to the undo list.
    if (!SpellWordBook::shared().remove(at->word))
        return;
    SpellMusic::sharedMusic()->playBtnVoice();
    // The entry is copied before the erase, which makes the iterator invalid.
    removed_.push_back(*at);
    entries_.erase(at);
    refreshCounts();
    rebuildSoon();
}

void SpellWordBookPage::undo_toggled(qe::Ref*) {
    if (removed_.empty())
        return;
    const SpellWordBook::Entry entry = removed_.back();
    // The entry leaves removed_ only after the book has taken it back, so a failed restore can be
    // tried again.
    if (!SpellWordBook::shared().restore(entry))
        return;
    removed_.pop_back();
    // The entries are read again as a whole, not appended to, so the word returns to the place the
    // book's order gives it.
    entries_ = SpellWordBook::shared().entries();
    refreshCounts();
    rebuildSoon();
}

void SpellWordBookPage::keyBackspaceClicked() {
    // The sender is not used by the undo, and its test for an empty list covers a key press while
    // the button is hidden.
    undo_toggled(nullptr);
}
