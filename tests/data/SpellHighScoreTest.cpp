#include "data/SpellHighScore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/Log.h"
#include "data/SpellBoards.h"
#include "data/SpellWordBook.h"
#include "platform/FileUtils.h"
#include "platform/Settings.h"
#include "testing/LogCapture.h"
#include "testing/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// Settings on a fresh file of the test's own, and the test's own writable directory for
// the boards and the word book; a marker that is set but not flushed tells afterwards
// whether anything flushed the settings.
class SpellHighScoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWritable_ = qe::FileUtils::shared().writablePath();
        qe::FileUtils::shared().setWritableDir(dir_.string());
        useFreshSettings("settings.xml");
    }
    void TearDown() override {
        SpellWordBook::resetShared();
        qe::FileUtils::shared().setWritableDir(savedWritable_);
    }

    // Gives a test another store in the same directory. The path is remembered because the disk
    // checks below open the file again by it, and a name used twice would bring back the values
    // flushed earlier.
    void useFreshSettings(const std::string& name) {
        settingsPath_ = (dir_ / name).string();
        qe::Settings::shared().open(settingsPath_);
    }
    // The flush puts the best on disk before the marker is set, so that it can't be mistaken for a
    // flush made by the code under test. A failing ASSERT_TRUE leaves only this helper; the
    // calling test goes on.
    void storeBest(const char* key, int best) {
        qe::Settings::shared().setInt(key, best);
        ASSERT_TRUE(qe::Settings::shared().flush());
    }
    void markUnflushed() { qe::Settings::shared().setInt("TEST_UNFLUSHED_MARKER", 1); }
    // Works on a copy of the shared settings opened again from the file, so the marker held in
    // memory does not count: it is found only if a flush has written it. The shared object keeps
    // its unflushed values.
    bool flushedSinceMark() const {
        qe::Settings onDisk = qe::Settings::shared();
        onDisk.open(settingsPath_);
        return onDisk.getInt("TEST_UNFLUSHED_MARKER") == 1;
    }
    int storedOnDisk(const char* key) const {
        qe::Settings onDisk = qe::Settings::shared();
        onDisk.open(settingsPath_);
        return onDisk.getInt(key);
    }
    // Log lines that announce a notification or a leaderboard submission, in order.
    std::vector<std::string> events() const {
        // rfind with position 0 matches at the start of the line only, so a line that has one of
        // these texts further in is not taken for an event.
        std::vector<std::string> out;
        for (const auto& line : log_->lines())
            if (line.rfind("do notify", 0) == 0 || line.rfind("leaderboard ", 0) == 0)
                out.push_back(line);
        return out;
    }

    qe::ScratchDir scratch_{"highscore"};
    const std::filesystem::path dir_ = scratch_.path();
    std::string settingsPath_;
    std::string savedWritable_;
    qe::LogCapture logCapture_;
    qe::MemoryLogSink* log_ = &logCapture_.sink();
};

// Writes each notification into a journal that the test owns. Several recorders may share one
// journal, which then also shows the order of the calls; the journal has to outlive them.
struct Recorder : SpellHighScoreObserver {
    Recorder(std::vector<std::string>* journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    virtual ~Recorder() = default;
    // The best is asked for during the call itself, so the entry shows whether the new score was
    // already stored when the observer ran. A recorder named first, told of 8 in mode 4 while 5 is
    // stored, writes "first 4 8 seen best 5".
    void highScoreChanged(SPELL_GAME_TYPE type, int score) override {
        journal_->push_back(name_ + " " + std::to_string(type) + " " + std::to_string(score) + " seen best " +
                            std::to_string(SpellHighScore::sharedHighScore()->getHighScore(type)));
    }
    std::vector<std::string>* journal_;
    std::string name_;
};

// Keys, leaderboard ids and the value stored under the key, for every mode.
TEST_F(SpellHighScoreTest, EachModeHasItsKeyAndLeaderboard) {
    struct Row {
        SPELL_GAME_TYPE type;
        const char* key;
        const char* board;
    };
    const Row rows[] = {
        {SPELL_GAME_THREE, "SPELL_KEY_HIGHSCORE3", "spell_three_letter_words"},
        {SPELL_GAME_FOUR, "SPELL_KEY_HIGHSCORE4", "spell_four_letter_words"},
        {SPELL_GAME_FIVE, "SPELL_KEY_HIGHSCORE5", "spell_five_letter_words"},
        {SPELL_GAME_TIMED, "SPELL_KEY_HIGHSCORE_TIMED", "spell_leaderboard_timed"},
        {SPELL_GAME_TIMED_180, "SPELL_KEY_HIGHSCORE_TIMED_120S", "spell_leaderboard_timed_180s"},
        {SPELL_GAME_TEST_EASY, "SPELL_KEY_HIGHSCORE_TEST_EASY", nullptr},
        {SPELL_GAME_TEST_MEDIUM, "SPELL_KEY_HIGHSCORE_TEST_MEDIUM", nullptr},
        {SPELL_GAME_TEST_HARD, "SPELL_KEY_HIGHSCORE_TEST_HARD", nullptr},
        {SPELL_GAME_DICTATION, "SPELL_KEY_HIGHSCORE_DICTATION", "spell_leaderboard_dictation"},
    };
    SpellHighScore* scores = SpellHighScore::sharedHighScore();
    int best = 40;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_STREQ(SpellHighScore::keyForType(row.type), row.key);
        if (row.board)
            EXPECT_STREQ(SpellHighScore::leaderboardIdForType(row.type), row.board);
        else
            EXPECT_EQ(SpellHighScore::leaderboardIdForType(row.type), nullptr);

        EXPECT_EQ(scores->getHighScore(row.type), 0);
        log_->clear();
        EXPECT_TRUE(scores->setHighScore(row.type, ++best));
        EXPECT_EQ(storedOnDisk(row.key), best);
        EXPECT_EQ(scores->getHighScore(row.type), best);
        EXPECT_EQ(SpellWordBook::shared().lastScores(row.type), std::vector<int>{best})
            << "kept for the progress page";
        // A test mode has no service board: its games are kept on the desktop's own board.
        const std::string board = row.board ? row.board : spellBoardForType(row.type)->boardId;
        const std::vector<std::string> expected = {"leaderboard " + board + ": score " +
                                                   std::to_string(best) + " submitted to the local board"};
        EXPECT_EQ(events(), expected);
    }
}

TEST_F(SpellHighScoreTest, ScoreRules) {
    struct Case {
        const char* what;
        SPELL_GAME_TYPE type;
        int storedBest;  // -1: key absent
        int score;
        bool newBest;
        int bestAfter;
        bool submitted;
        bool flushed;
    };
    const Case cases[] = {
        {"higher score", SPELL_GAME_FOUR, 10, 11, true, 11, true, true},
        {"equal score is no best", SPELL_GAME_FOUR, 10, 10, false, 10, true, false},
        {"lower score", SPELL_GAME_TIMED, 10, 3, false, 10, true, false},
        {"first zero on a fresh install", SPELL_GAME_THREE, -1, 0, false, 0, true, false},
        {"first point on a fresh install", SPELL_GAME_FIVE, -1, 1, true, 1, true, true},
        {"180 s mode under its 120S key", SPELL_GAME_TIMED_180, 4, 9, true, 9, true, true},
        {"test mode beats its best, on its own board", SPELL_GAME_TEST_MEDIUM, 2, 5, true, 5, true, true},
        {"test mode below its best, on its own board", SPELL_GAME_TEST_HARD, 7, 5, false, 7, true, false},
        {"negative score", SPELL_GAME_THREE, -1, -4, false, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useFreshSettings(std::string(c.what) + ".xml");
        const char* key = SpellHighScore::keyForType(c.type);
        if (c.storedBest >= 0)
            storeBest(key, c.storedBest);
        markUnflushed();
        std::vector<std::string> journal;
        Recorder observer(&journal, "menu");
        SpellHighScore::sharedHighScore()->registerObserver(&observer);
        log_->clear();

        EXPECT_EQ(SpellHighScore::sharedHighScore()->setHighScore(c.type, c.score), c.newBest);

        SpellHighScore::sharedHighScore()->removeObserver(&observer);
        EXPECT_EQ(SpellHighScore::sharedHighScore()->getHighScore(c.type), c.bestAfter);
        EXPECT_EQ(journal.size(), c.newBest ? 1u : 0u);
        EXPECT_EQ(flushedSinceMark(), c.flushed);
        if (c.flushed) {
            EXPECT_EQ(storedOnDisk(key), c.bestAfter);
        }
        const auto lines = events();
        const bool sawSubmit = !lines.empty() && lines.front().rfind("leaderboard ", 0) == 0;
        EXPECT_EQ(sawSubmit, c.submitted);
    }
}

TEST_F(SpellHighScoreTest, SubmitsFirstThenNotifiesObserversInOrderBeforeStoring) {
    storeBest("SPELL_KEY_HIGHSCORE4", 5);
    std::vector<std::string> journal;
    Recorder first(&journal, "first"), second(&journal, "second");
    SpellHighScore* scores = SpellHighScore::sharedHighScore();
    scores->registerObserver(&first);
    scores->registerObserver(&second);
    log_->clear();

    EXPECT_TRUE(scores->setHighScore(SPELL_GAME_FOUR, 8));
    scores->removeObserver(&first);
    scores->removeObserver(&second);

    // Both see the previous best: the new one is stored after the round.
    EXPECT_EQ(journal, (std::vector<std::string>{"first 4 8 seen best 5", "second 4 8 seen best 5"}));
    // The notify lines carry the score but no name, so two equal lines mean two observers told;
    // the journal above shows which of them came first.
    EXPECT_EQ(events(), (std::vector<std::string>{
                            "leaderboard spell_four_letter_words: score 8 submitted to the local board",
                            "do notify score:8", "do notify score:8"}));
    EXPECT_EQ(storedOnDisk("SPELL_KEY_HIGHSCORE4"), 8);
}

TEST_F(SpellHighScoreTest, RegisteringTwiceNotifiesTwiceAndRemovingDropsEveryEntry) {
    std::vector<std::string> journal;
    Recorder menu(&journal, "menu");
    SpellHighScore* scores = SpellHighScore::sharedHighScore();
    scores->registerObserver(&menu);
    scores->registerObserver(&menu);
    EXPECT_TRUE(scores->setHighScore(SPELL_GAME_THREE, 1));
    EXPECT_EQ(journal.size(), 2u);

    // One removal has to drop both entries: if one were left, the score of 2 below would add a
    // line to the emptied journal.
    scores->removeObserver(&menu);
    journal.clear();
    EXPECT_TRUE(scores->setHighScore(SPELL_GAME_THREE, 2));
    EXPECT_TRUE(journal.empty());
}

TEST_F(SpellHighScoreTest, ModeOutsideTheRangeReadsZeroNotifiesAndStoresNothing) {
    std::vector<std::string> journal;
    Recorder menu(&journal, "menu");
    SpellHighScore* scores = SpellHighScore::sharedHighScore();
    scores->registerObserver(&menu);
    for (int mode : {2, 12, -1}) {
        SCOPED_TRACE(mode);
        const auto type = static_cast<SPELL_GAME_TYPE>(mode);
        journal.clear();
        markUnflushed();
        EXPECT_EQ(scores->getHighScore(type), 0);
        EXPECT_EQ(SpellHighScore::keyForType(type), nullptr);
        EXPECT_TRUE(scores->setHighScore(type, 3));
        EXPECT_EQ(journal.size(), 1u);
        EXPECT_TRUE(flushedSinceMark());
        EXPECT_EQ(scores->getHighScore(type), 0);
        EXPECT_FALSE(scores->setHighScore(type, 0));
    }
    scores->removeObserver(&menu);
    EXPECT_TRUE(log_->contains("outside 3 to 11"));
}

// An observer that removes another one mid-round must not make the round call a removed one.
TEST_F(SpellHighScoreTest, ObserverRemovedDuringTheRoundIsNotCalled) {
    std::vector<std::string> journal;
    Recorder later(&journal, "later");
    struct Remover : SpellHighScoreObserver {
        virtual ~Remover() = default;
        SpellHighScoreObserver* victim = nullptr;
        int calls = 0;
        void highScoreChanged(SPELL_GAME_TYPE, int) override {
            ++calls;
            SpellHighScore::sharedHighScore()->removeObserver(victim);
        }
    } remover;
    remover.victim = &later;
    SpellHighScore* scores = SpellHighScore::sharedHighScore();
    // The order matters: remover must be registered first, so that its victim is still waiting for
    // its turn when it is removed.
    scores->registerObserver(&remover);
    scores->registerObserver(&later);
    EXPECT_TRUE(scores->setHighScore(SPELL_GAME_FIVE, 4));
    scores->removeObserver(&remover);
    EXPECT_EQ(remover.calls, 1);
    EXPECT_TRUE(journal.empty());
}

}  // namespace
