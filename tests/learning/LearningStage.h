// The learning pages on the engine harness: a word list of the test's own (with its table of
// transcriptions) where the word store opens it, a fresh word book beside it, and the
// learning clock set to noon of a known day.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/RecordingAudioBackend.h"
#include "core/Director.h"
#include "data/SpellClock.h"
#include "data/SpellWordBook.h"
#include "data/WordDB.h"
#include "learning/LearningTestSupport.h"
#include "testing/HarnessTest.h"

class LearningStage : public qe::HarnessTest {
protected:
    static constexpr std::int64_t kToday = 20000;

    qe::EngineHarness::Options harnessOptions() const override {
        qe::EngineHarness::Options options;
        options.language = qe::Language::English;
        options.seed = 7;
        options.inputFrame = 0;
        return options;
    }
    void SetUp() override {
        HarnessTest::SetUp();
        WordDB::closeShared();
        SpellWordBook::resetShared();
        setDay(kToday);
    }
    void TearDown() override {
        spellSetClock(nullptr);
        SpellWordBook::resetShared();
        WordDB::closeShared();
        HarnessTest::TearDown();
    }

    // The clock at noon of `day`.
    void setDay(std::int64_t day) {
        const std::int64_t at = learningtest::noonOf(day);
        spellSetClock([at] { return at; });
    }
    // Makes the store read a list of only `words`.
    void useWords(const std::vector<learningtest::ListWord>& words) {
        WordDB::closeShared();
        SpellWordBook::resetShared();
        const std::filesystem::path file = h().writableDir() + WordDB::kFileName;
        std::filesystem::remove(file);
        learningtest::writeList(file, words);
    }
    static qe::Director& director() { return qe::Director::shared(); }
    // Texts of every visible label on the running page.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (qe::Node* node : h().findAll("class=Label"))
            out.push_back(qe::EngineHarness::textOf(node));
        return out;
    }
    bool shows(const std::string& text) {
        for (const std::string& t : texts())
            if (t == text)
                return true;
        return false;
    }
    // "playSound <word>" calls of the recorder: the words spoken.
    std::vector<std::string> spoken() {
        std::vector<std::string> words;
        for (const std::string& call : h().audio().calls())
            if (call.rfind("playSound ", 0) == 0 && call.find('/') == std::string::npos)
                words.push_back(call.substr(10));
        return words;
    }
};
