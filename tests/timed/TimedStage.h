// The engine harness with a timed game on stage over a word list of the test's own.
//
// The list is a real SQLite file in the harness's writable directory, where the shared word
// store opens it; every timed page the test makes (replays included) reads it. Touches are delivered in
// frames of no time, so a test's waits are exactly the game time that passes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/RecordingAudioBackend.h"
#include "core/Director.h"
#include "data/DataTestSupport.h"
#include "data/WordDB.h"
#include "scene/Scene.h"
#include "testing/HarnessTest.h"
#include "timed/SpellTimedPage.h"
#include "ui/Label.h"
#include "widgets/TimedLetterButton.h"

// One row of a test word list.
struct TimedWord {
    const char* word;
    int hard = 0;
    int subject = 1;
};

class TimedStage : public qe::HarnessTest {
protected:
    // Letters that spell every word of kWords, two c-a-t sets among them.
    static constexpr const char* kBoard = "catcatdogbirdx";

    void TearDown() override {
        WordDB::closeShared();
        qe::HarnessTest::TearDown();
    }

    // Makes the word store read a new list holding `words`; an empty list has the table
    // and no rows.
    void useWords(const std::vector<TimedWord>& words) {
        WordDB::closeShared();
        const std::string file = h().writableDir() + WordDB::kFileName;
        std::filesystem::remove(file);
        std::string rows = datatest::kWordlistTable;
        for (const TimedWord& w : words) {
            rows += "insert into wordlist(word,answer,len,cn,hard,subject) values('" + std::string(w.word) +
                    "','" + w.word + ";'," + std::to_string(std::string(w.word).size()) + ",'n.'," +
                    std::to_string(w.hard) + "," + std::to_string(w.subject) + ");";
        }
        datatest::sql(file, rows);
    }

    // The words most tests play with: the board's words, a two-letter one, and five-letter
    // words for the refills.
    void useStandardWords() {
        useWords({{"cat"}, {"act"}, {"at"}, {"dog"}, {"bird"}, {"zebra"}, {"apple"}, {"lemon"}});
    }

    // Pushes a new game of `type` over a stand-in for the menu, without a transition, as
    // the menu does; its countdown has started.
    SpellTimedPage* start(int type = SPELL_GAME_TIMED) {
        menu_ = qe::Scene::create();
        h().runScene(menu_);
        qe::Scene* scene = SpellTimedPage::scene(type);
        EXPECT_NE(scene, nullptr);
        qe::Director::shared().pushScene(scene);
        h().step(0);
        return page();
    }
    // The page under the game.
    qe::Scene* menu() const { return menu_; }
    // Starts a game of `type` and sets the tiles' letters to `letters`.
    SpellTimedPage* startWithBoard(const std::string& letters = kBoard, int type = SPELL_GAME_TIMED) {
        SpellTimedPage* p = start(type);
        setBoard(letters);
        return p;
    }
    // The timed page on stage, or null.
    SpellTimedPage* page() { return h().find<SpellTimedPage>("class=SpellTimedPage"); }

    void setBoard(const std::string& letters) {
        for (std::size_t i = 0; i < letters.size() && i < page()->letterButtons.size(); ++i)
            page()->letterButtons[i]->setText(letters[i]);
    }
    std::string board() {
        std::string letters;
        for (const TimedLetterButton* tile : page()->letterButtons)
            letters += tile->letter;
        return letters;
    }
    std::vector<bool> selection() {
        std::vector<bool> out;
        for (const TimedLetterButton* tile : page()->letterButtons)
            out.push_back(tile->selected);
        return out;
    }

    // A finger on the world point, lifted at once, in frames of no time.
    void tapAt(qe::Vec2 world) {
        h().driver().touchDown(world);
        h().step(0);
        h().driver().touchUp(world);
        h().step(0);
    }
    void tapTile(int index) {
        tapAt(page()->letterButtons[static_cast<std::size_t>(index)]->convertToWorldSpace({0, 0}));
    }
    // Taps, for each letter, the first unselected tile showing it.
    void spell(const std::string& word) {
        for (char c : word) {
            const auto& tiles = page()->letterButtons;
            const auto it = std::find_if(tiles.begin(), tiles.end(), [c](const TimedLetterButton* t) {
                return !t->selected && t->letter[0] == c;
            });
            ASSERT_NE(it, tiles.end()) << "no free tile shows " << c << " on " << board();
            tapTile((*it)->index);
        }
    }
    void tapCheck() {
        tapAt(page()->checkButton->convertToWorldSpace(page()->checkButton->anchorPointInPoints()));
    }
    void tapDelete() {
        tapAt(page()->deleteButton->convertToWorldSpace(page()->deleteButton->anchorPointInPoints()));
    }
    void submit(const std::string& word) {
        spell(word);
        tapCheck();
    }

    std::string wordText() { return page()->wordLabel->string(); }
    std::string scoreText() { return page()->scoreLabel->string(); }
    std::string timeText() { return page()->timeLabel->string(); }
    // How often the sound `path` was played so far.
    int played(const std::string& path) {
        const auto& calls = h().audio().calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), "playEffect " + path));
    }
    int logged(const std::string& line) {
        int n = 0;
        for (const auto& l : h().log().lines())
            n += l.find(line) != std::string::npos ? 1 : 0;
        return n;
    }

    static constexpr const char* kBtnSound = "c/music/spl_key_1.wav";
    static constexpr const char* kRightSound = "c/music/spl_right_2.mp3";
    static constexpr const char* kErrorSound = "c/music/spl_error_1.wav";
    static constexpr const char* kTimeoutSound = "c/music/spl_timeout_3.wav";

private:
    qe::Scene* menu_ = nullptr;
};
