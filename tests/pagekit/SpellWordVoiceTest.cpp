// The transcriptions of the words a new player meets: the classic pool below the first grade
// ceiling and the easy test band, read from the shipped list (its table of transcriptions, and
// the synthesizer for a word the table lacks), as the result pages show them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Director.h"
#include "data/WordDB.h"
#include "pagekit/SpellWordVoice.h"
#include "scene/Scene.h"
#include "speech/SpeechSynthesizer.h"
#include "testing/HarnessTest.h"
#include "ui/Label.h"
#include "util/SpellIpa.h"

namespace {

class SpellWordVoiceTest : public qe::HarnessTest {
protected:
    qe::EngineHarness::Options harnessOptions() const override {
        return {.assetRoot = QUORBLE_TEST_ASSET_DIR};
    }
};

std::vector<std::string> firstWords(const std::filesystem::path& list) {
    std::vector<std::string> words;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(list.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        // Classic: lengths 3 to 5 below the fresh ceiling of grade 2; easy test band: grades 1 and 2.
        sqlite3_prepare_v2(
            db,
            "select distinct word from wordlist where (subject = 1 and len between 3 and 5 and "
            "hard < 2) or (hard > 0 and hard < 3) order by word;",
            -1, &query, nullptr);
        while (query && sqlite3_step(query) == SQLITE_ROW)
            words.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return words;
}

TEST_F(SpellWordVoiceTest, EveryFirstWordHasATranscriptionThatRendersInFull) {
    const std::filesystem::path assets = QUORBLE_TEST_ASSET_DIR;
    const std::vector<std::string> words = firstWords(assets / "wordlist_1_0_0.db");
    ASSERT_GT(words.size(), 100u);
    h().runScene(qe::Scene::create());
    float y = 500;
    qe::Label* line = spellPhoneticLine(qe::Director::shared().runningScene(), 320, y);
    ASSERT_FALSE(line->usesFallbackFont());
    qe::SpeechSynthesizer synthesizer;
    for (const std::string& word : words) {
        std::string ipa = WordDB::sharedDB()->phoneticOf(word);
        if (ipa.empty()) {
            const qe::Speech speech = synthesizer.synthesizeNow(word, qe::SpeechWant::Transcription);
            ASSERT_TRUE(speech.ok()) << word << ": " << speech.error;
            ipa = spellDictionaryIpa(speech.ipa);
        }
        ASSERT_FALSE(ipa.empty()) << word;
        line->setString("/" + ipa + "/");
        EXPECT_EQ(line->missingGlyphCount(), 0) << word << " " << ipa;
        EXPECT_FALSE(line->usesFallbackFont()) << word << " " << ipa;
    }
    WordDB::closeShared();
}

}  // namespace
