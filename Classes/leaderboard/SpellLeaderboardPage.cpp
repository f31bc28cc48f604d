/*
 * Shows one board of local scores at a time, with a tab for each board, and switches between them
 * by tap or by the left and right keys. init() builds the fixed parts once: back button, heading,
 * title and tabs. Both ways of switching go through showBoard(), which sets shown_ and has
 * fillBoard() restyle the tabs, change the title and rebuild the rows from LocalLeaderboard.
 * addTabs() also sets rowsTop_, the height at which the rows start, so the title and the tabs must
 * exist before fillBoard() runs.
 */
#include "leaderboard/SpellLeaderboardPage.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>

#include "base/Create.h"
#include "core/Director.h"
#include "data/SpellBoards.h"
#include "data/SpellMusic.h"
#include "leaderboard/LocalLeaderboard.h"
#include "scene/ColorLayer.h"
#include "scene/Scene.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "util/LocalizedString.h"
#include "util/SpellPageStyle.h"
#include "widgets/SpellTextButton.h"

namespace {

// The board's accent: the title and the best score. The orange of the game's themes, dark
// enough to read on the page colour.
constexpr qe::Color3B kAccent{160, 40, 25};
// Every other row is tinted with the accent, lightly.
constexpr std::uint8_t kRowTint = 22;
// The chosen tab is dark with white text, the others light with dark text.
constexpr SpellTextButton::Look kChosenTab{{74, 68, 62}, {255, 255, 255}};
constexpr SpellTextButton::Look kOtherTab{{209, 206, 195}, {74, 68, 62}};

// Design points, scaled by the layout scale.
constexpr float kHeadingDrop = 60;  // "Best scores", beside the back button
constexpr float kTitleDrop = 122;   // the board's name
constexpr float kTabsTop = 172;     // the first row of tabs' top below the top
constexpr float kTabHeight = 54;
constexpr float kTabGap = 8;
constexpr std::size_t kTabsPerRow = 4;
constexpr float kTabFont = 24;
constexpr float kRowWidth = 560;
constexpr float kRowHeight = 76;  // at most; rows shrink to fit the window
constexpr float kMargin = 20;

// The label belongs to `parent` once added; the returned pointer is for further styling and is
// good only while the parent keeps the label.
qe::Label* addLabel(qe::Node* parent, const std::string& text, const char* font, float size,
                    qe::Color3B color, qe::Vec2 at) {
    qe::Label* label = qe::Label::create(text, font, size);
    label->setColor(color);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

}  // namespace

qe::Scene* SpellLeaderboardPage::scene(const std::string& boardId) {
    qe::Scene* scene = qe::Scene::create();
    if (SpellLeaderboardPage* page = create(boardId))
        scene->addChild(page);
    return scene;
}

SpellLeaderboardPage* SpellLeaderboardPage::create(const std::string& boardId) {
    return qe::make<SpellLeaderboardPage>(boardId);
}

bool SpellLeaderboardPage::init(const std::string& boardId) {
    if (!qe::Layer::init())
        return false;
    // Without the keypad the key handlers at the end would not be reached.
    setKeypadEnabled(true);
    const float s = spellLayoutScale();
    const auto boards = spellBoards();
    // The index is the distance from the start of the table, which holds because the lookup
    // returns an element of that same table. An unknown id leaves shown_ as it was.
    if (const SpellBoard* board = spellBoardForId(boardId))
        shown_ = static_cast<std::size_t>(board - boards.data());
    addBackButton(s);
    const qe::Size win = qe::Director::shared().visibleSize();
    addLabel(this, LocalizedString::sharedInstance()->getLocString("leaderboard_best"), kSpellTextFont,
             28 * s, kSpellGreyDark, {win.width / 2, win.height - kHeadingDrop * s});
    title_ =
        addLabel(this, "", kSpellLetterFont, 60 * s, kAccent, {win.width / 2, win.height - kTitleDrop * s});
    addTabs(s);
    // Comes last: it uses title_, tabs_ and rowsTop_.
    fillBoard();
    return true;
}

std::string SpellLeaderboardPage::boardTitle(const std::string& boardId) {
    const SpellBoard* board = spellBoardForId(boardId);
    // An id without a board is shown as it is.
    return board ? LocalizedString::sharedInstance()->getLocString(board->nameKey) : boardId;
}

std::string SpellLeaderboardPage::playedAtText(long long playedAt) {
    const std::time_t when = static_cast<std::time_t>(playedAt);
    // localtime_r fills this local object instead of a buffer shared by the process. A time it
    // cannot convert gives an empty text.
    std::tm local{};
    if (!localtime_r(&when, &local))
        return {};
    // With a four-digit year the text takes 16 characters and its end mark, well within 32.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

void SpellLeaderboardPage::addBackButton(float s) {
    const qe::Size win = qe::Director::shared().visibleSize();
    qe::ImageButton* back = qe::ImageButton::create(kSpellBackPicture, kSpellBackPicture, this,
                                                    &SpellLeaderboardPage::back_toggled);
    back->setScale(s);
    const qe::Size backSize = back->contentSize();
    // Places the button's centre half its scaled size in from the margin, so the gap to the edges
    // is the same whatever the picture's size.
    back->setPosition(kMargin * s + backSize.width * s / 2,
                      win.height - kMargin * s - backSize.height * s / 2);
    qe::Menu* menu = qe::Menu::create(back);
    // At the origin, the menu's items can be placed in page coordinates.
    menu->setPosition(0, 0);
    addChild(menu, 1);
}

void SpellLeaderboardPage::addTabs(float s) {
    const qe::Size win = qe::Director::shared().visibleSize();
    const auto boards = spellBoards();
    // Rounds up, so a partly filled last row counts: 9 boards give (9 + 3) / 4 = 3 rows.
    const std::size_t rows = (boards.size() + kTabsPerRow - 1) / kTabsPerRow;
    const float rowWidth = std::min(kRowWidth * s, win.width - 2 * kMargin * s);
    // Four tabs share the width left by three gaps. With s = 1 in a window 640 wide, rowWidth is
    // 560 and a tab is (560 - 24) / 4 = 134 wide.
    const float width = (rowWidth - kTabGap * s * (kTabsPerRow - 1)) / kTabsPerRow;
    const float height = kTabHeight * s;
    const float left = (win.width - rowWidth) / 2;
    std::vector<qe::MenuItem*> items;
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const std::string name = LocalizedString::sharedInstance()->getLocString(boards[i].nameKey);
        SpellTextButton* tab = SpellTextButton::create(name, {width, height}, kTabFont * s, kOtherTab);
        // Tabs fill from left to right, then downwards: the sixth, i = 5, goes to column 1 of row
        // 1, both counted from 0.
        const float column = static_cast<float>(i % kTabsPerRow), row = static_cast<float>(i / kTabsPerRow);
        tab->setPosition(left + column * (width + kTabGap * s) + width / 2,
                         win.height - kTabsTop * s - row * (height + kTabGap * s) - height / 2);
        // `i` is captured by value, since each tab must keep its own index after the loop.
        tab->setCallback([this, i](qe::MenuItem*) { showBoard(i); });
        tabs_.push_back(tab);
        items.push_back(tab);
    }
    qe::Menu* menu = qe::Menu::createWithItems(items);
    menu->setPosition(0, 0);
    addChild(menu, 1);
    // y grows upwards, so the space used by the tabs is subtracted. With s = 1, a height of 960
    // and two rows: 960 - 172 - 2 * 62 - 20 = 644.
    rowsTop_ = win.height - kTabsTop * s - static_cast<float>(rows) * (height + kTabGap * s) - kMargin * s;
}

void SpellLeaderboardPage::showBoard(std::size_t index) {
    // Also the range check for the right key, which passes shown_ + 1 unchecked. Choosing the tab
    // already shown does not read the scores again.
    if (index >= spellBoards().size() || index == shown_)
        return;
    shown_ = index;
    fillBoard();
}

void SpellLeaderboardPage::fillBoard() {
    const SpellBoard& board = spellBoards()[shown_];
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        tabs_[i]->setLook(i == shown_ ? kChosenTab : kOtherTab);
    title_->setString(LocalizedString::sharedInstance()->getLocString(board.nameKey));
    // All rows hang on one node, so removing it clears the old board at once, shades included.
    // There is none on the first fill.
    if (rows_)
        rows_->removeFromParent();
    rows_ = qe::Node::create();
    addChild(rows_);

    const float s = spellLayoutScale();
    const qe::Size win = qe::Director::shared().visibleSize();
    const float width = std::min(kRowWidth * s, win.width - 2 * kMargin * s);
    const float left = (win.width - width) / 2;
    const auto entries = LocalLeaderboard::shared().top(board.boardId);
    if (entries.empty()) {
        qe::Label* empty =
            addLabel(rows_, LocalizedString::sharedInstance()->getLocString("leaderboard_empty"),
                     kSpellTextFont, 30 * s, kSpellGreyDark, {win.width / 2, rowsTop_ - 60 * s});
        empty->setDimensions({width, 0});
        empty->setHorizontalAlignment(qe::TextHAlign::Center);
        return;
    }
    // Ten rows fit between the tabs and the bottom; on a short window they and their
    // texts shrink together.
    const float height = std::min(kRowHeight * s, (rowsTop_ - kMargin * s) / LocalLeaderboard::kKept);
    const float f = height / (kRowHeight * s);
    // The layout scale is already in `width`, so columns use u alone. In a window 500 wide with s
    // = 1, width is 460, u is about 0.82 and the score's column sits about 164 from the left.
    const float u = width / kRowWidth;  // across: the row's own scale
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const float top = rowsTop_ - height * static_cast<float>(i);
        const float middle = top - height / 2;
        if (i % 2 == 0) {
            qe::ColorLayer* shade = qe::ColorLayer::create(qe::Color4B(kAccent, kRowTint), width, height);
            // The shade is placed by its lower left corner, hence one height below the row's top;
            // z-order -1 keeps it behind the texts.
            shade->setPosition(left, top - height);
            rows_->addChild(shade, -1);
        }
        addLabel(rows_, std::to_string(i + 1), kSpellNumberFont, 44 * s * f, kSpellGreyDark,
                 {left + 50 * u, middle});
        addLabel(rows_, std::to_string(entries[i].score), kSpellNumberFont, 58 * s * f,
                 i == 0 ? kAccent : kSpellGreyDark, {left + 200 * u, middle});
        addLabel(rows_, playedAtText(entries[i].playedAt), kSpellTextFont, 26 * s * f, kSpellGreyDark,
                 {left + 420 * u, middle});
    }
}

void SpellLeaderboardPage::keyBackClicked() {
    // Null is fine here, as back_toggled() ignores its argument.
    back_toggled(nullptr);
}

void SpellLeaderboardPage::keyLeftClicked() {
    // The index is unsigned, so 0 is not lowered. The keys stop at either end and do not wrap
    // round.
    if (shown_ > 0)
        showBoard(shown_ - 1);
}

void SpellLeaderboardPage::keyRightClicked() {
    // On the last board this equals the number of boards and showBoard() ignores it.
    showBoard(shown_ + 1);
}

void SpellLeaderboardPage::back_toggled(qe::Ref*) {
    // A second tap or key while the page is leaving must not pop the page below.
    if (closing_)
        return;
    // Set before the pop and not reset here, so a page leaves only once.
    closing_ = true;
    SpellMusic::sharedMusic()->playBtnVoice();
    qe::Director::shared().popScene();
}
