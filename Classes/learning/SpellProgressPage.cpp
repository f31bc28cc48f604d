/*
 * Builds the progress page in a single pass from one reading of the word book. The language
 * decides which modes are charted, and the number of modes decides how tall the scrolled content
 * is. Layout runs from the top down: title band, summary, then a sheet filling what is left, with
 * one section per mode. A failure to make the sheet or a chart makes init fail as a whole.
 */
#include "learning/SpellProgressPage.h"

#include <cstdio>

#include "base/Log.h"
#include "core/Director.h"
#include "data/SPELL_GAME_TYPE.h"
#include "data/SpellClock.h"
#include "data/SpellMusic.h"
#include "input/TouchPriority.h"
#include "pagekit/SpellLearnStyle.h"
#include "scene/Scene.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/ScrollView.h"
#include "util/SpellPageStyle.h"
#include "widgets/SpellScoreChart.h"
#include "widgets/SpellTouch.h"

namespace {

// These lengths are unscaled; each use multiplies them by the layout scale.
constexpr float kMargin = 28;
constexpr float kChartHeight = 230;
constexpr float kSectionGap = 36;

// One row per mode that can be charted. The order of the table is the order of the sections on the
// page, and chineseOnly keeps a row out of the charts in other languages.
struct ModeNames {
    int type;
    const char* chinese;
    const char* other;
    bool chineseOnly;
};

constexpr ModeNames kModeNames[] = {
    {SPELL_GAME_THREE, "经典 · 三个字母", "CLASSIC · 3 LETTERS", false},
    {SPELL_GAME_FOUR, "经典 · 四个字母", "CLASSIC · 4 LETTERS", false},
    {SPELL_GAME_FIVE, "经典 · 五个字母", "CLASSIC · 5 LETTERS", false},
    {SPELL_GAME_TIMED, "限时 · 90秒", "TIMED · 90 SECONDS", false},
    {SPELL_GAME_TIMED_180, "限时 · 180秒", "TIMED · 180 SECONDS", false},
    {SPELL_GAME_TEST_EASY, "初级测试", "TEST · EASY", true},
    {SPELL_GAME_TEST_MEDIUM, "中级测试", "TEST · MEDIUM", true},
    {SPELL_GAME_TEST_HARD, "高级测试", "TEST · HARD", true},
    {SPELL_GAME_DICTATION, "听写", "LISTEN AND SPELL", false},
};

}  // namespace

qe::Scene* SpellProgressPage::scene() {
    return sceneOf<SpellProgressPage>("SpellProgressPage");
}

std::vector<int> SpellProgressPage::chartedModes(bool chinese) {
    std::vector<int> modes;
    for (const ModeNames& mode : kModeNames)
        if (chinese || !mode.chineseOnly)
            modes.push_back(mode.type);
    return modes;
}

const char* SpellProgressPage::modeName(int type, bool chinese) {
    for (const ModeNames& mode : kModeNames)
        if (mode.type == type)
            return chinese ? mode.chinese : mode.other;
    // A type missing from the table gets an empty name rather than null, so the result can go
    // straight into a label.
    return "";
}

bool SpellProgressPage::init() {
    if (!SpellLearnPage::init())
        return false;
    const float s = spellLayoutScale();
    const qe::Size win = qe::Director::shared().winSize();
    const bool chinese = spellLanguageIsChinese();
    // Read before any layout, since the summary text and the number of sections both come from it.
    progress = SpellProgress::read(SpellWordBook::shared(), chartedModes(chinese), spellToday());

    float y = initWithTitle(chinese ? "进度" : "PROGRESS");

    char summary[192];
    const SpellWordBook::Counts& book = progress.book;
    std::snprintf(summary, sizeof summary,
                  chinese ? "连续玩了 %d 天\n单词本 %d 个 · 今天复习 %d 个 · 已掌握 %d 个"
                          : "DAYS IN A ROW: %d\nWORD BOOK: %d WORDS · %d DUE · %d LEARNED",
                  progress.daysInARow, book.words, book.due, book.learned);
    summaryLabel = qe::Label::create(summary, kSpellTextFont, 28 * s,
                                     qe::Size(win.width - 2 * kMargin * s, 0), qe::TextHAlign::Center);
    summaryLabel->setColor(kSpellLearnInk);
    // Anchored at its top edge, the label hangs down from y; its measured height then lowers y to
    // where the sheet begins.
    summaryLabel->setAnchorPoint({0.5f, 1});
    summaryLabel->setPosition(win.width / 2, y);
    addChild(summaryLabel);
    y -= summaryLabel->contentSize().height + 16 * s;

    sheet = qe::ScrollView::create(qe::Size(win.width, y));
    if (!sheet)
        return false;
    sheet->setDirection(qe::ScrollDirection::Vertical);
    sheet->setTouchPriority(qe::TouchPriority::kScrollView);
    sheet->setPosition(0, 0);
    addChild(sheet);

    // One section is (230 + 36 + 60) * s = 326 * s. Six modes need 6 * 326 + 20 = 1976 * s, and
    // the nine of the Chinese page 2954 * s. The maximum with y keeps the content at least as tall
    // as the visible sheet.
    const float section = (kChartHeight + kSectionGap + 60) * s;
    const float height = std::max(y, section * static_cast<float>(progress.modes.size()) + 20 * s);
    sheet->setScrollContentSize({win.width, height});
    // Heights in the sheet count up from its bottom, so the first mode starts near the full height
    // and each section steps down.
    float top = height - 10 * s;
    for (const SpellProgress::Mode& mode : progress.modes) {
        qe::Label* name = qe::Label::create(modeName(mode.type, chinese), kSpellTextFont, 30 * s);
        name->setColor(kSpellLearnInk);
        name->setAnchorPoint({0, 1});
        name->setPosition(kMargin * s, top);
        sheet->addChild(name);

        char numbers[128];
        // Scores are stored oldest first, so the last element is the latest game.
        const int last = mode.scores.empty() ? 0 : mode.scores.back();
        // The game count is the number of scores read for the chart, not a separate total.
        std::snprintf(numbers, sizeof numbers,
                      chinese ? "%zu 局 · 最佳 %d · 最近 %d" : "%zu GAMES · BEST %d · LAST %d",
                      mode.scores.size(), mode.best(), last);
        qe::Label* figures = qe::Label::create(numbers, kSpellTextFont, 24 * s);
        figures->setColor(kSpellLearnInkSoft);
        figures->setAnchorPoint({1, 1});
        figures->setPosition(win.width - kMargin * s, top - 4 * s);
        sheet->addChild(figures);

        SpellScoreChart* chart = SpellScoreChart::create(
            qe::Size(win.width - 2 * kMargin * s, kChartHeight * s), mode.scores, s, chinese);
        if (!chart)
            return false;
        // The chart is placed 48 + 230 = 278 units (times s) below the section's top, which leaves
        // 48 before the next section's name.
        chart->setPosition(kMargin * s, top - 48 * s - kChartHeight * s);
        sheet->addChild(chart);
        charts.push_back(chart);
        top -= section;
    }
    // Opens the sheet at its top: with y 1000 and height 1976 the offset is -976, and when
    // everything fits it is 0.
    sheet->setContentOffset({0, y - height}, false);
    return true;
}
