// Every meaning the test modes can ask, from the word list as built, one line per part of
// speech, fits the meaning box of the game page and of the result page, on a phone as wide as the design and
// on a narrow one, at a size no smaller than the box's minimum: nothing is cut, nothing drawn outside.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/DataTestSupport.h"
#include "data/SpellWord.h"
#include "data/WordDB.h"
#include "testing/EngineHarness.h"
#include "testmode/SpellTestPage.h"
#include "testmode/SpellTestScorePage.h"
#include "ui/Label.h"
#include "util/SpellMeaningLines.h"

namespace {

// The meanings of every grade a test type draws from (8: 1-2, 9: 4, 10: 6-9), as the game
// holds them (line breaks turned into blanks).
std::vector<std::string> testBandMeanings() {
    const std::filesystem::path shipped = std::filesystem::path(QUORBLE_TEST_ASSET_DIR) / WordDB::kFileName;
    std::vector<std::string> out;
    for (const std::string& cn :
         datatest::rows(shipped,
                        "select cn from wordlist where (hard > 0 and hard < 3) or (hard > 3 and hard < 5)"
                        " or (hard > 5 and hard < 10)")) {
        SpellWord word;
        word.setCndesc(cn.c_str());
        out.push_back(word.cndesc);
    }
    return out;
}

struct Misfit {
    std::string meaning;
    float size;
    bool cut;
};

// Sets every meaning in `label` and returns those that had to be cut or set below the minimum.
std::vector<Misfit> misfits(qe::Label* label, const std::vector<std::string>& meanings) {
    std::vector<Misfit> out;
    for (const std::string& meaning : meanings) {
        label->setString(spellMeaningByParts(meaning));  // as the pages set it
        const qe::Size box = label->dimensions();
        const bool inside = label->textSize().width <= box.width && label->textSize().height <= box.height;
        if (label->isTruncated() || label->fittedFontSize() < label->minimumFontSize() || !inside)
            out.push_back({meaning, label->fittedFontSize(), label->isTruncated()});
    }
    return out;
}

TEST(MeaningFitTest, EveryTestMeaningFitsBothPagesAtTheDesignWidthAndANarrowOne) {
    const std::vector<std::string> meanings = testBandMeanings();
    ASSERT_GT(meanings.size(), 1000u) << "the shipped list holds the test bands";
    for (qe::Size view : {qe::Size(640, 1136), qe::Size(360, 640)}) {
        qe::EngineHarness h({.viewSize = view, .language = qe::Language::Chinese});
        SpellTestPage* game = SpellTestPage::create(SPELL_GAME_TEST_MEDIUM);
        SpellTestScorePage* result =
            SpellTestScorePage::create(SPELL_GAME_TEST_MEDIUM, 0, SPELL_BTN_ORANGE2, "word", "");
        ASSERT_NE(game, nullptr);
        ASSERT_NE(result, nullptr);
        struct Page {
            const char* name;
            qe::Label* label;
        };
        for (const Page& page :
             {Page{"game page", game->meaningLabel}, Page{"result page", result->meaningLabel}}) {
            SCOPED_TRACE(testing::Message() << page.name << " at " << view.width << " points wide");
            const std::vector<Misfit> bad = misfits(page.label, meanings);
            EXPECT_TRUE(bad.empty()) << bad.size() << " of " << meanings.size()
                                     << " meanings do not fit; the first: \"" << bad.front().meaning
                                     << "\" at " << bad.front().size
                                     << (bad.front().cut ? " points, cut" : " points");
        }
    }
}

}  // namespace
