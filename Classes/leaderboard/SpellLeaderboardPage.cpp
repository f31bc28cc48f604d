/*
 * Builds a page that lists one board's saved scores as rows under a title, and leaves it again on
 * the back button or the back key. scene() wraps create(), whose init() adds the title and then
 * reads the board once, so scores stored later do not appear on a page already built. Vertical
 * positions are design points measured down from the top of the page and multiplied by the layout
 * scale s. Both ways out end in back_toggled(), which closing_ lets act once.
 */
#include "leaderboard/SpellLeaderboardPage.h"

#include <cstdint>
#include <ctime>
#include <string>

#include "base/Create.h"
#include "core/Director.h"
#include "data/SpellMusic.h"
#include "leaderboard/LocalLeaderboard.h"
#include "scene/ColorLayer.h"
#include "scene/Scene.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "util/LocalizedString.h"
#include "util/SpellLayout.h"
#include "util/SpellPageStyle.h"
#include "widgets/SpellBtnColor.h"

namespace {

// The board in the theme the timed and test modes play in (and the classic mode starts in).
constexpr SPELL_BTN_COLOR kTheme = SPELL_BTN_ORANGE2;
// Every other row is tinted with the theme's colour, as light as a card's panel.
constexpr std::uint8_t kRowTint = 30;

// Rows of the board, from the top of the page down, in design points.
constexpr float kFirstRowTop = 250;
// Ten rows end 250 + 10 * 76 = 1010 design points below the top, so a taller row or a larger kKept
// pushes the last ones further down the page.
constexpr float kRowHeight = 76;
constexpr float kRowWidth = 560;

// Gives the day in the device's local time zone, so the same stored second can show as a different
// day after the zone changes. A time that cannot be converted gives an empty text, and its row
// then shows no date. With a four-digit year the text takes 10 characters and the terminator, 11
// of the 16 bytes.
std::string dateText(int64_t playedAt) {
    const std::time_t when = static_cast<std::time_t>(playedAt);
    std::tm local{};
    if (!localtime_r(&when, &local))
        return {};
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

qe::Label* addLabel(qe::Node* parent, const std::string& text, const char* font, float size,
                    qe::Color3B color, qe::Vec2 at) {
    qe::Label* label = qe::Label::create(text, font, size);
    label->setColor(color);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

}  // namespace

// The scene is returned even when the page could not be built; it is then empty.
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
    setKeypadEnabled(true);
    const float s = spellLayoutScale();
    addTitle(boardId, s);
    addRows(boardId, s);
    return true;
}

// The lookup counts as failed when it hands the key itself back. For an id "abc" the key is
// "leaderboard_abc"; if that same text returns, the title is plain "abc" without the prefix.
std::string SpellLeaderboardPage::boardTitle(const std::string& boardId) {
    const std::string key = "leaderboard_" + boardId;
    const std::string title = LocalizedString::sharedInstance()->getLocString(key.c_str());
    return title == key ? boardId : title;
}

void SpellLeaderboardPage::addTitle(const std::string& boardId, float s) {
    const qe::Size win = qe::Director::shared().visibleSize();
    qe::ImageButton* back = qe::ImageButton::create(kSpellBackPicture, kSpellBackPicture, this,
                                                    &SpellLeaderboardPage::back_toggled);
    back->setScale(s);
    const qe::Size backSize = back->contentSize();
    // The content size is unscaled, so it is multiplied by s before half of it is added to the
    // 20-point margin. At s = 0.5 a picture 80 wide gets x = 10 + 20 = 30, which leaves 10 free on
    // its left.
    back->setPosition(20 * s + backSize.width * s / 2, win.height - 20 * s - backSize.height * s / 2);
    qe::Menu* menu = qe::Menu::create(back);
    menu->setPosition(0, 0);
    addChild(menu, 1);

    addLabel(this, boardTitle(boardId), kSpellLetterFont, 60 * s, spellBtnTheme(kTheme).themeColor,
             {win.width / 2, win.height - 132 * s});
    addLabel(this, LocalizedString::sharedInstance()->getLocString("leaderboard_best"), kSpellTextFont,
             28 * s, kSpellGreyDark, {win.width / 2, win.height - 200 * s});
}

// Row i starts 250 + 76 * i design points below the top: row 0 at 250, row 2 at 402. The labels
// are placed on the row's middle line, while the tint is placed by its lower edge, one row height
// below top.
void SpellLeaderboardPage::addRows(const std::string& boardId, float s) {
    const qe::Size win = qe::Director::shared().visibleSize();
    const auto entries = LocalLeaderboard::shared().top(boardId);
    if (entries.empty()) {
        // The message is centred 330 points down, within the space the first rows would take, and
        // the early return leaves the board without rows.
        qe::Label* empty =
            addLabel(this, LocalizedString::sharedInstance()->getLocString("leaderboard_empty"),
                     kSpellTextFont, 30 * s, kSpellGreyDark, {win.width / 2, win.height - 330 * s});
        empty->setDimensions({kRowWidth * s, 0});
        empty->setHorizontalAlignment(qe::TextHAlign::Center);
        return;
    }
    const qe::Color3B highlight = spellBtnTheme(kTheme).themeColor;
    const float left = win.width / 2 - kRowWidth * s / 2;
    for (size_t i = 0; i < entries.size(); ++i) {
        const float top = win.height - (kFirstRowTop + kRowHeight * static_cast<float>(i)) * s;
        const float middle = top - kRowHeight * s / 2;
        // Counting from 0, the even rows are tinted, so the first, third and fifth places get a
        // shade. Its z-order of -1 puts it behind the labels.
        if (i % 2 == 0) {
            qe::ColorLayer* shade =
                qe::ColorLayer::create(qe::Color4B(highlight, kRowTint), kRowWidth * s, kRowHeight * s);
            shade->setPosition(left, top - kRowHeight * s);
            addChild(shade, -1);
        }
        const qe::Color3B numberColor = i == 0 ? highlight : kSpellGreyDark;
        // The place is the row's position in the list, so two equal scores still get different
        // numbers.
        addLabel(this, std::to_string(i + 1), kSpellNumberFont, 44 * s, kSpellGreyLight,
                 {left + 50 * s, middle});
        addLabel(this, std::to_string(entries[i].score), kSpellNumberFont, 58 * s, numberColor,
                 {left + 220 * s, middle});
        addLabel(this, dateText(entries[i].playedAt), kSpellTextFont, 26 * s, kSpellGreyDark,
                 {left + 430 * s, middle});
    }
}

void SpellLeaderboardPage::keyBackClicked() {
    back_toggled(nullptr);
}

void SpellLeaderboardPage::back_toggled(qe::Ref*) {
    // A second tap or key while the page is leaving must not pop the page below.
    if (closing_)
        return;
    // Set before the pop, so a second call during the transition returns above without a sound or
    // another pop.
    closing_ = true;
    SpellMusic::sharedMusic()->playBtnVoice();
    qe::Director::shared().popScene();
}
