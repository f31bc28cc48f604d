/*
 * Checks how a dictionary meaning is split into senses and how these are fitted to a width and a
 * number of lines. The split and join cases compare plain strings. The line cases run on the
 * engine harness, because where a line is cut depends on measured glyphs; they take the returned
 * text apart at its line breaks before checking it.
 */
#include "util/SpellMeaningLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/FontCache.h"
#include "render/TextLayout.h"
#include "testing/HarnessTest.h"
#include "util/SpellPageStyle.h"

namespace {

struct SenseCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* meaning;
    std::vector<std::string> senses;
};

class MeaningSenses : public ::testing::TestWithParam<SenseCase> {};

TEST_P(MeaningSenses, SplitAtEachPartOfSpeech) {
    EXPECT_EQ(spellMeaningSenses(GetParam().meaning), GetParam().senses);
}

INSTANTIATE_TEST_SUITE_P(
    Meanings, MeaningSenses,
    ::testing::Values(SenseCase{"ThreeParts",
                                "vt. 得到, 获得, 变成 vi. 到达, 成为 n. (网球等)救球, 幼兽",
                                {"vt. 得到, 获得, 变成", "vi. 到达, 成为", "n. (网球等)救球, 幼兽"}},
                      SenseCase{"OnePart", "n. 茶；茶叶", {"n. 茶；茶叶"}},
                      SenseCase{"NoMarkAtAll", "茶叶", {"茶叶"}},
                      SenseCase{
                          "BlanksAroundAndBetween", "  n. 熊   v. 承受；忍受  ", {"n. 熊", "v. 承受；忍受"}},
                      SenseCase{"LongerMarks",
                                "adj. 快乐的 adv. 快乐地 abbr. 缩写",
                                {"adj. 快乐的", "adv. 快乐地", "abbr. 缩写"}},
                      // A mark needs a blank before and after it: letters inside a sense are no mark.
                      SenseCase{"NoMarkInsideAWord", "n. 维生素a.的一种", {"n. 维生素a.的一种"}},
                      SenseCase{"LineBreaksCountAsBlanks", "n. 熊\nv. 承受", {"n. 熊", "v. 承受"}},
                      SenseCase{"Empty", "", {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MeaningByParts, JoinsTheSensesByLineBreaksAndKeepsThemWhole) {
    EXPECT_EQ(spellMeaningByParts("n. 熊；（股市中）卖空者 v. 承受；忍受；生育"),
              "n. 熊；（股市中）卖空者\nv. 承受；忍受；生育");
}

using MeaningLinesTest = qe::HarnessTest;  // the fonts of the asset tree

int widthOf(const std::string& line, float size) {
    const int px = static_cast<int>(size);
    return qe::TextLayout::make(line, qe::FontCache::shared().get(kSpellTextFont, px),
                                qe::FontCache::shared().fallback(px), 0)
        .width();
}

// Keeps empty lines: n breaks give n + 1 lines, so a stray break at the end would show up in the
// line counts, and an empty text gives one empty line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1)
        out.push_back(text.substr(start, at - start));
    out.push_back(text.substr(start));
    return out;
}

TEST_F(MeaningLinesTest, EachPartOfSpeechOnOneLineCutWithAnEllipsisToTheWidth) {
    const std::string meaning =
        "vt. 得到, 获得, 变成, 使得, 收获, 接通, 抓住, 染上 vi. 到达, 成为, 变得 n. 幼兽";
    const float width = 360;
    // Four lines are allowed for three senses, so only the width can cause a cut here.
    const auto lines = linesOf(spellMeaningLines(meaning, kSpellTextFont, 32, width, 4));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 4), "vt. ");
    // The ellipsis takes three bytes in UTF-8, so this compares just the last character.
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), "…") << "the long first sense is cut";
    EXPECT_EQ(lines[1], "vi. 到达, 成为, 变得") << "a sense that fits stays whole";
    EXPECT_EQ(lines[2], "n. 幼兽");
    for (const std::string& line : lines)
        EXPECT_LE(widthOf(line, 32), width) << line;
}

// The second sense is whole and still ends in an ellipsis, which stands for the third sense
// dropped by the limit of two lines.
TEST_F(MeaningLinesTest, SensesBeyondTheLastLineAreMarkedAsLeftOut) {
    const auto lines = linesOf(spellMeaningLines("n. 一 v. 二 a. 三", kSpellTextFont, 32, 600, 2));
    EXPECT_EQ(lines, (std::vector<std::string>{"n. 一", "v. 二…"}));
}

}  // namespace
