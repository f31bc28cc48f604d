// A stage for the test-mode pages: a stand-in menu page at the bottom of the stack, the
// Chinese language, and input that takes no game time, so h().now() is exactly the time
// waited. start(type) pushes a test game over the menu as the menu does (without the fade).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "audio/RecordingAudioBackend.h"
#include "core/Director.h"
#include "data/DataTestSupport.h"
#include "data/SpellWord.h"
#include "data/WordDB.h"
#include "scene/Scene.h"
#include "testing/HarnessTest.h"
#include "testmode/SpellTestPage.h"
#include "testmode/SpellTestScorePage.h"

class TestModeStage : public qe::HarnessTest {
protected:
    static constexpr const char* kBtnVoice = "c/music/spl_key_1.wav";
    static constexpr const char* kErrorVoice = "c/music/spl_error_1.wav";
    static constexpr const char* kRightVoice = "c/music/spl_right_2.mp3";
    static constexpr const char* kTimeoutVoice = "c/music/spl_timeout_3.wav";
    static constexpr const char* kShowBtnVoice = "c/music/spl_show_btn_2.m4a";
    // A word's countdown in seconds: 750 ticks of 0.02 s.
    static constexpr double kWordSeconds = SpellTestPage::kTicksPerWord * SpellTestPage::kTickInterval;

    qe::EngineHarness::Options harnessOptions() const override {
        qe::EngineHarness::Options options;
        options.language = qe::Language::Chinese;
        options.seed = 7;
        options.inputFrame = 0;
        return options;
    }

    void SetUp() override {
        HarnessTest::SetUp();
        WordDB::closeShared();  // the next draw opens the list in this test's directory
        menu_ = qe::Scene::create();
        h().runScene(menu_);
    }
    void TearDown() override {
        WordDB::closeShared();
        HarnessTest::TearDown();
    }

    // Makes the store read a list of only these (word, grade) rows instead of the shipped one.
    // `table` false writes a list that passes the store's check but on which every draw fails:
    // its word table is a view whose grade cannot be computed (an integer overflow).
    void useWords(const std::vector<std::pair<std::string, int>>& rows, bool table = true) {
        WordDB::closeShared();
        const std::filesystem::path file = h().writableDir() + WordDB::kFileName;
        std::filesystem::remove(file);
        std::string sql =
            table ? datatest::kWordlistTable
                  : "create table rows(wid integer primary key, word text, answer text default '',"
                    " len integer, cn text, used integer default 0, subject integer default 0);"
                    "create view wordlist as select wid, word, answer, len, cn, used,"
                    " abs(-9223372036854775807 - 1) as hard, subject from rows;"
                    "insert into rows(word, len, cn) values('sun', 3, 'n. sun');";
        for (const auto& [word, grade] : rows) {
            sql += "insert into wordlist(word, len, cn, hard) values('" + word + "', " +
                   std::to_string(word.size()) + ", 'n. " + word + "', " + std::to_string(grade) + ");";
        }
        datatest::sql(file, sql);
    }

    // Pushes a new test game of `type` over the menu; its first word is asked at once.
    SpellTestPage* start(int type) {
        qe::Director::shared().pushScene(SpellTestPage::scene(type));
        h().step(0);
        SpellTestPage* page = testPage();
        EXPECT_NE(page, nullptr);
        return page;
    }

    SpellTestPage* testPage() {
        auto pages = h().findAllOf<SpellTestPage>();
        return pages.empty() ? nullptr : pages.front();
    }
    SpellTestScorePage* scorePage() {
        auto pages = h().findAllOf<SpellTestScorePage>();
        return pages.empty() ? nullptr : pages.front();
    }
    bool menuOnTop() const { return qe::Director::shared().runningScene() == menu_; }

    // The word being asked, as a text.
    static std::string asked(const SpellTestPage* page) { return page->curWord ? page->curWord->word : ""; }

    // How often `path` was played since the last clearSounds().
    int played(const char* path) {
        int n = 0;
        for (const std::string& call : h().audio().calls())
            n += call == std::string("playEffect ") + path;
        return n;
    }
    void clearSounds() { h().audio().clear(); }

    // Types `text` and presses Enter, as a player at the keyboard does.
    void answer(const std::string& text) {
        h().typeKeys(text);
        h().key("enter");
    }

private:
    qe::Scene* menu_ = nullptr;
};
