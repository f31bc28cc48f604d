/*
 * Checks the colour table of the letter buttons: picture names, letter colours, the order of
 * colours and the fallback for bad values. Table-wide checks loop from 0 to SPELL_BTN_COLOR_COUNT,
 * so a colour added below the count is tested without a change here.
 */
#include "widgets/SpellBtnColor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/Log.h"
#include "testing/LogCapture.h"

namespace {

TEST(SpellBtnColor, TilePicturesFollowTheColourWordExceptTheTwoThirdVariants) {
    for (int i = 0; i < SPELL_BTN_COLOR_COUNT; ++i) {
        const SpellBtnTheme& theme = spellBtnTheme(static_cast<SPELL_BTN_COLOR>(i));
        // The colour word is the middle of the file name: orange2 gives
        // c/game2/game_btn_orange2.png and, pressed, c/game2/game_btn_orange2_p.png. Purple and
        // cyan get a 3 after their word.
        std::string stem = theme.colorWord;
        if (i == SPELL_BTN_PURPLE || i == SPELL_BTN_CYAN)
            stem += "3";
        SCOPED_TRACE(stem);
        EXPECT_EQ(std::string("c/game2/game_btn_") + stem + ".png", theme.tilePicture);
        EXPECT_EQ(std::string("c/game2/game_btn_") + stem + "_p.png", theme.pressedPicture);
    }
}

TEST(SpellBtnColor, OnlyGreenHasTheLighterLetterColour) {
    for (int i = 0; i < SPELL_BTN_COLOR_COUNT; ++i) {
        const qe::Color3B expected =
            i == SPELL_BTN_GREEN ? qe::Color3B{240, 237, 230} : qe::Color3B{232, 228, 216};
        EXPECT_EQ(expected, spellBtnTheme(static_cast<SPELL_BTN_COLOR>(i)).letterColor) << i;
    }
    EXPECT_EQ((qe::Color3B{255, 84, 60}), spellBtnTheme(SPELL_BTN_ORANGE2).themeColor);
}

TEST(SpellBtnColor, ClassicOrderWrapsFromYellowToPurple) {
    EXPECT_EQ(SPELL_BTN_RED, spellBtnNextColor(SPELL_BTN_ORANGE2));
    EXPECT_EQ(SPELL_BTN_PURPLE, spellBtnNextColor(SPELL_BTN_YELLOW2));
}

TEST(SpellBtnColor, ValueOutsideTheTableLogsAndFallsBackToOrange2) {
    // Has to exist before the lookups below, as it collects what they log.
    qe::LogCapture log;
    for (int bad : {-1, 13, 1000}) {
        const auto color = static_cast<SPELL_BTN_COLOR>(bad);
        EXPECT_FALSE(spellBtnColorIsValid(color));
        EXPECT_STREQ("orange2", spellBtnTheme(color).colorWord);
    }
    EXPECT_TRUE(log.contains("SPELL_BTN_COLOR 13 is not a theme"));
}

}  // namespace
