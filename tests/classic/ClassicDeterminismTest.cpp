// A seeded game repeats itself: the same words in the same order, the same shuffles and
// fly-offs, so the same node tree and the same pixels.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "classic/SpellGamePage.h"
#include "classic/SpellScorePage.h"
#include "data/SpellWord.h"
#include "data/WordDB.h"
#include "testing/EngineHarness.h"
#include "widgets/SpellLetterButton.h"

namespace {

struct GameRecord {
    std::vector<std::string> words;  // in the order drawn, with their shuffles
    std::string midWordDump, resultDump;
    std::string midWordPng, resultPng;
};

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Plays a four-letter game on the shipped list: three words right, the fourth missed.
GameRecord play(long seed) {
    GameRecord run;
    qe::EngineHarness h({.seed = seed});
    WordDB::closeShared();  // the store opens the list copied into this run's directory
    h.runScene(SpellGamePage::scene(4));
    auto game = [&h] { return h.find<SpellGamePage>("class=SpellGamePage"); };
    for (int round = 0; round < 4; ++round) {
        h.advance(1.0);
        SpellGamePage* page = game();
        if (page == nullptr || page->curWord == nullptr) {
            ADD_FAILURE() << "no word in round " << round;
            break;
        }
        run.words.push_back(std::string(page->curWord->word) + "/" + page->letters);
        if (round == 3)
            break;
        h.typeKeys(page->curWord->word);
        h.advance(0.4 + 1.2);
    }
    h.typeKeys(std::string(1, game()->curWord->word[0]));
    h.advance(0.2);
    const std::string shot = h.writableDir() + "shot.png";
    run.midWordDump = h.dumpJson();
    h.screenshot(shot);
    run.midWordPng = bytesOf(shot);
    h.advanceUntil([&h] { return h.find("class=SpellScorePage") != nullptr; }, 30);
    h.advance(0.7);
    run.resultDump = h.dumpJson();
    h.screenshot(shot);
    run.resultPng = bytesOf(shot);
    WordDB::closeShared();
    return run;
}

TEST(ClassicDeterminism, SeededGameRepeatsByteForByte) {
    const GameRecord first = play(7);
    const GameRecord second = play(7);
    ASSERT_EQ(first.words.size(), 4u);
    EXPECT_EQ(first.words, second.words);
    EXPECT_EQ(first.midWordDump, second.midWordDump);
    EXPECT_EQ(first.resultDump, second.resultDump);
    EXPECT_FALSE(first.resultPng.empty());
    EXPECT_TRUE(first.midWordPng == second.midWordPng) << "mid-word screenshots differ";
    EXPECT_TRUE(first.resultPng == second.resultPng) << "result screenshots differ";
    EXPECT_NE(play(8).words, first.words) << "another seed draws other words";
}

}  // namespace
