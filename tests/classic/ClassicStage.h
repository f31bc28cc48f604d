// The classic pages on the engine harness, over a small word list of known words written
// into the harness's writable directory, where the word store opens it. Time is the game's:
// `now()` is exactly the time waited since the page started.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "classic/SpellGamePage.h"
#include "classic/SpellScorePage.h"
#include "core/Director.h"
#include "data/DataTestSupport.h"
#include "data/SpellWord.h"
#include "data/WordDB.h"
#include "testing/HarnessTest.h"
#include "widgets/SpellLetterButton.h"

namespace classictest {

// One row of the fixture list: a playable word (subject 1) unless `subject` says otherwise.
struct Row {
    std::string word;
    std::string answer;  // "tea;eat;ate;"
    int hard = 0;
    std::string cn = "茶";
    int subject = 1;
};

// Words of every classic length below the fresh ceiling (grade 2), and a few the draw must
// never give: too hard, not yet playable.
inline std::vector<Row> defaultRows() {
    return {
        {"tea", "tea;eat;ate;", 0, "n. 茶；茶叶"},
        {"oak", "oak;", 1, "n. 橡树"},
        {"sun", "sun;", 0, "n. 太阳"},
        {"bear", "bear;bare;", 0, "n. 熊"},
        {"lion", "lion;loin;", 1, "n. 狮子"},
        {"frog", "frog;", 0, "n. 青蛙"},
        {"apple", "apple;", 0, "n. 苹果"},
        {"night", "night;thing;", 1, "n. 夜晚"},
        {"zeal", "zeal;", 5, "n. 热情"},
        {"cat", "cat;act;", 0, "n. 猫", 0},
    };
}

class ClassicStage : public qe::HarnessTest {
protected:
    void SetUp() override {
        qe::HarnessTest::SetUp();
        useWords(defaultRows());
    }
    void TearDown() override {
        WordDB::closeShared();
        qe::HarnessTest::TearDown();
    }

    // Replaces the word list the store reads (before the page draws).
    void useWords(const std::vector<Row>& rows) {
        WordDB::closeShared();
        const std::filesystem::path file = h().writableDir() + WordDB::kFileName;
        std::filesystem::remove(file);
        std::string sql = datatest::kWordlistTable;
        for (const Row& r : rows) {
            sql += "insert into wordlist(word, answer, len, cn, used, hard, subject) values('" + r.word +
                   "', '" + r.answer + "', " + std::to_string(r.word.size()) + ", '" + r.cn + "', 1, " +
                   std::to_string(r.hard) + ", " + std::to_string(r.subject) + ");";
        }
        datatest::sql(file, sql);
    }

    // Shows `page` without a transition: as the first page, or in place of the running one.
    void show(qe::Scene* page) {
        if (director().runningScene() == nullptr) {
            h().runScene(page);
        } else {
            director().replaceScene(page);
            h().step(0);
        }
        now_ = 0;
    }
    // Shows a game of `letters`-letter words; its first word is drawn at once.
    SpellGamePage* startGame(int letters) {
        show(SpellGamePage::scene(letters));
        return game();
    }
    SpellGamePage* game() { return h().find<SpellGamePage>("class=SpellGamePage"); }
    SpellScorePage* result() { return h().find<SpellScorePage>("class=SpellScorePage"); }
    static qe::Director& director() { return qe::Director::shared(); }

    double now() const { return now_; }
    void wait(double seconds) {
        h().advance(seconds);
        now_ += seconds;
    }
    void waitUntil(double target) {
        if (target > now_)
            wait(target - now_);
    }
    // Waits for every tile to have grown in (the last starts at 0.12 + 0.14 * 4 s).
    void waitForTiles() { wait(1.0); }

    // Taps a tile where its picture is (its origin is the picture's centre), in frames of
    // no time.
    void tapTile(SpellLetterButton* tile) { tapAt(tile->convertToWorldSpace(qe::Vec2(0, 0))); }
    void tapAt(qe::Vec2 world) {
        h().driver().touchDown(world);
        h().step(0);
        h().driver().touchUp(world);
        h().step(0);
    }
    // The first home tile showing `letter`.
    SpellLetterButton* homeTile(char letter) {
        for (SpellLetterButton* tile : game()->letterButtons) {
            if (!tile->inVacancy && tile->letter[0] == letter)
                return tile;
        }
        ADD_FAILURE() << "no home tile shows " << letter;
        return nullptr;
    }
    // Taps the home tiles spelling `word`, one frame apart, then lets the last one arrive.
    void spell(const std::string& word) {
        for (char c : word) {
            if (SpellLetterButton* tile = homeTile(c))
                tapTile(tile);
        }
        wait(0.4);
    }
    // The letters of the word in play, in order (the first answer is the word).
    std::string currentWord() { return game()->curWord ? game()->curWord->word : ""; }
    // An order of the current letters that is no answer.
    std::string wrongSpelling() {
        const std::string w = currentWord();
        std::string candidate = w;
        std::sort(candidate.begin(), candidate.end());
        do {
            if (!game()->curWord->isRightAnswer(candidate.c_str()))
                return candidate;
        } while (std::next_permutation(candidate.begin(), candidate.end()));
        ADD_FAILURE() << "every order of " << w << " is right";
        return w;
    }

private:
    double now_ = 0;
};

}  // namespace classictest
