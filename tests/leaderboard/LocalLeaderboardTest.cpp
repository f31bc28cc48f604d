// The desktop's local leaderboards: order, the ten kept, restarts, damaged files, a board
// that another process holds or that cannot be read or written, and the page that shows a
// board.
#include "leaderboard/LocalLeaderboard.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "audio/RecordingAudioBackend.h"
#include "core/Director.h"
#include "data/FaultVfs.h"
#include "data/SpellHighScore.h"
#include "devtools/NodeInspector.h"
#include "host/KvLeaderboard.h"
#include "leaderboard/SpellLeaderboardPage.h"
#include "platform/FileUtils.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "testing/HarnessTest.h"
#include "ui/Label.h"
#include "util/SpellPageStyle.h"
#include "widgets/SpellTextButton.h"

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Another connection (as another process's) that holds `path` inside an exclusive transaction
// for `seconds`, from the moment the constructor returns.
class HeldBoard {
public:
    HeldBoard(const std::string& path, double seconds) {
        std::promise<void> holding;
        auto held = holding.get_future();
        worker_ = std::thread([path, seconds, &holding] {
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
            holding.set_value();
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
        held.wait();
    }
    ~HeldBoard() { worker_.join(); }

private:
    std::thread worker_;
};

class LocalLeaderboardTest : public qe::HarnessTest {
protected:
    void TearDown() override {
        LocalLeaderboard::resetShared();
        qe::HarnessTest::TearDown();
    }
    std::string path() { return h().writableDir() + LocalLeaderboard::kFileName; }
    int asides() {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(h().writableDir()))
            n += entry.path().filename().string().find(".damaged-") != std::string::npos;
        return n;
    }

    // Keeps the order of the entries, so one comparison checks the ranking as well as the values.
    static std::vector<int> scores(const std::vector<LocalLeaderboard::Entry>& entries) {
        std::vector<int> out;
        for (const auto& e : entries)
            out.push_back(e.score);
        return out;
    }
    // A board on the file with a clock that ticks one second a submission.
    std::unique_ptr<LocalLeaderboard> board() {
        auto b = std::make_unique<LocalLeaderboard>(path());
        // The lambda holds the fixture, so a board must not outlive its test. The first reading is
        // 1'700'000'000, the next 1'700'000'001.
        b->setClock([this] { return 1'700'000'000 + clock_++; });
        return b;
    }
    // Kept in the fixture and not in a board: one reopened within a test goes on with later times
    // instead of starting over.
    int64_t clock_ = 0;
};

TEST_F(LocalLeaderboardTest, ScoresFromSeveralGamesAreKeptBestFirstPerBoard) {
    auto b = board();
    for (int score : {4, 9, 1, 9, 6})
        ASSERT_TRUE(b->submit("spell_four_letter_words", score));
    ASSERT_TRUE(b->submit("spell_leaderboard_timed", 30));
    EXPECT_EQ(scores(b->top("spell_four_letter_words")), (std::vector<int>{9, 9, 6, 4, 1}));
    EXPECT_EQ(scores(b->top("spell_leaderboard_timed")), (std::vector<int>{30}));
    // A board nobody has submitted to reads as empty.
    EXPECT_TRUE(b->top("spell_five_letter_words").empty());
    // Equal scores: the earlier game first.
    const auto four = b->top("spell_four_letter_words");
    // The two nines were the second and fourth submissions, so their times are the start plus 1
    // and plus 3 seconds.
    EXPECT_LT(four[0].playedAt, four[1].playedAt);
}

TEST_F(LocalLeaderboardTest, OnlyTheTenBestStay) {
    auto b = board();
    // Rising scores make each new one the best, so from the eleventh on the lowest must give way:
    // 1 to 5 drop out and 6 is left as the tenth.
    for (int score = 1; score <= 15; ++score)
        ASSERT_TRUE(b->submit("spell_three_letter_words", score));
    EXPECT_EQ(scores(b->top("spell_three_letter_words")),
              (std::vector<int>{15, 14, 13, 12, 11, 10, 9, 8, 7, 6}));
    // The submission still answers true: the result tells that it was handled, not that the score
    // entered the ten.
    ASSERT_TRUE(b->submit("spell_three_letter_words", 2));  // below the tenth: not kept
    EXPECT_EQ(b->top("spell_three_letter_words").back().score, 6);
}

TEST_F(LocalLeaderboardTest, BoardsSurviveARestart) {
    // Each board() is a temporary that is destroyed at the end of its statement, so every line
    // here opens the file anew and sees only what the earlier ones left on disk.
    board()->submit("spell_five_letter_words", 12);
    board()->submit("spell_five_letter_words", 3);
    EXPECT_EQ(scores(board()->top("spell_five_letter_words")), (std::vector<int>{12, 3}));
}

TEST_F(LocalLeaderboardTest, ADamagedFileIsSetAsideOnceAndTheBoardsStartEmpty) {
    auto write = [](std::string content) {
        return [content](const std::string& at) { std::ofstream(at, std::ios::binary) << content; };
    };
    auto sql = [](std::string statements) {
        return [statements](const std::string& at) {
            sqlite3* db = nullptr;
            sqlite3_open(at.c_str(), &db);
            sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr);
            sqlite3_close(db);
        };
    };
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
    } damages[] = {
        {"garbage", write(std::string(5000, 'x'))},
        {"truncated header", write(std::string("SQLite format 3\0", 16) + std::string(100, '\x01'))},
        {"short text", write("board: 4 letters, 12 points\n")},
        {"layout 1 with other columns",
         sql("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 3);"
             "PRAGMA user_version = 1;")},
        {"a link to nothing", [](const std::string& at) { fs::create_symlink("gone/leaderboards.db", at); }},
        {"a directory", [](const std::string& at) { fs::create_directory(at); }},
    };
    int expectedAsides = 0;
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        damage.make(path());
        h().log().clear();
        auto b = board();
        EXPECT_TRUE(b->top("spell_four_letter_words").empty());
        EXPECT_TRUE(h().log().contains("set aside")) << "no clear log line";
        EXPECT_TRUE(b->submit("spell_four_letter_words", 5));
        EXPECT_EQ(scores(b->top("spell_four_letter_words")), (std::vector<int>{5}));
        EXPECT_EQ(asides(), ++expectedAsides);
        b.reset();
        // The fresh board is whole: the next launch keeps it and its score.
        EXPECT_EQ(scores(board()->top("spell_four_letter_words")), (std::vector<int>{5}));
        EXPECT_EQ(asides(), expectedAsides) << "set aside twice";
        fs::remove(path());
    }
}

// A damaged file that another process is inside a transaction on (a lock on SQLite's lock
// bytes) stays where it is; once that process lets go, the next open sets it aside.
TEST_F(LocalLeaderboardTest, ADamagedFileIsNotMovedWhileAnotherProcessHoldsIt) {
    const std::string garbage(3000, 'g');
    std::ofstream(path(), std::ios::binary) << garbage;
    const int fd = ::open(path().c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000002;  // a reader's shared byte
    lock.l_len = 1;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    {
        auto b = board();
        EXPECT_FALSE(b->submit("spell_four_letter_words", 5));
        EXPECT_TRUE(h().log().contains("another process is using it"));
        EXPECT_EQ(asides(), 0);
        EXPECT_EQ(bytesOf(path()), garbage);
    }
    ::close(fd);
    auto b = board();
    EXPECT_TRUE(b->submit("spell_four_letter_words", 5));
    EXPECT_EQ(asides(), 1);
}

// A board that another connection holds longer than a second is waited for, at the open
// (fresh or with scores), at a submission and at a read: never set aside, nothing dropped.
TEST_F(LocalLeaderboardTest, ABoardHeldByAnotherConnectionIsWaitedFor) {
    constexpr double kHeld = 1.3;
    enum class When { OpenFresh, OpenWithScores, Submit, Read };
    const struct {
        const char* name;
        When when;
    } cases[] = {{"open of a fresh board", When::OpenFresh},
                 {"open of a board with scores", When::OpenWithScores},
                 {"submission", When::Submit},
                 {"read", When::Read}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path());
        std::vector<int> expected;
        if (c.when != When::OpenFresh) {
            ASSERT_TRUE(board()->submit("spell_three_letter_words", 9));
            expected.push_back(9);
        }
        std::unique_ptr<LocalLeaderboard> b;
        if (c.when == When::Submit || c.when == When::Read)
            b = board();
        {
            HeldBoard held(path(), kHeld);
            if (!b)
                b = board();
            if (c.when == When::Read) {
                EXPECT_EQ(scores(b->top("spell_three_letter_words")), expected);
            } else {
                EXPECT_TRUE(b->submit("spell_three_letter_words", 4));
                expected.push_back(4);
            }
        }
        EXPECT_EQ(scores(b->top("spell_three_letter_words")), expected);
        EXPECT_EQ(asides(), 0);
        EXPECT_FALSE(h().log().contains("not kept"));
    }
}

// A board the process may not write is read for the run, one it may not read is not used;
// either is left byte for byte as it was. The file system refuses as permissions would, so
// the case holds where permissions do not stop the process (root).
TEST_F(LocalLeaderboardTest, ABoardThatCannotBeWrittenOrReadIsLeftAsItIs) {
    const struct {
        const char* name;
        FaultVfs::Fault fault;
        std::vector<int> read;
        const char* logged;
    } cases[] = {{"read-only", FaultVfs::Fault::ReadOnly, {7}, "read-only for this run"},
                 {"unreadable", FaultVfs::Fault::Unreadable, {}, "cannot read"}};
    ASSERT_TRUE(board()->submit("spell_four_letter_words", 7));
    const std::string before = bytesOf(path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h().log().clear();
        {
            FaultVfs refusing(LocalLeaderboard::kFileName, c.fault);
            auto b = board();
            EXPECT_GT(refusing.faults(), 0);
            EXPECT_FALSE(b->writable());
            EXPECT_EQ(scores(b->top("spell_four_letter_words")), c.read);
            EXPECT_FALSE(b->submit("spell_four_letter_words", 30));
            EXPECT_TRUE(h().log().contains(c.logged)) << "no clear log line";
        }
        EXPECT_EQ(asides(), 0);
        EXPECT_EQ(bytesOf(path()), before);
    }
    EXPECT_EQ(scores(board()->top("spell_four_letter_words")), (std::vector<int>{7}));
}

// The same with real permissions, where they bind.
TEST_F(LocalLeaderboardTest, AnUnreadableFileIsNotSetAside) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads a file of mode 000; the case above covers it through the file system";
    ASSERT_TRUE(board()->submit("spell_four_letter_words", 7));
    fs::permissions(path(), fs::perms::none);
    {
        auto b = board();
        EXPECT_TRUE(b->top("spell_four_letter_words").empty());
        EXPECT_FALSE(b->submit("spell_four_letter_words", 30));
    }
    fs::permissions(path(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(asides(), 0);
    EXPECT_EQ(scores(board()->top("spell_four_letter_words")), (std::vector<int>{7}));
}

TEST_F(LocalLeaderboardTest, AFileOfAnotherLayoutIsNotOverwritten) {
    {
        // The block closes the board before the sqlite3 command-line tool, which must be
        // installed, changes the version in the same file.
        auto b = board();
        b->submit("spell_four_letter_words", 7);
    }
    // A newer game's file: another schema version.
    ASSERT_EQ(std::system(("sqlite3 '" + path() + "' 'PRAGMA user_version = 9'").c_str()), 0);
    auto b = board();
    // The 7 submitted above must not show: a file of an unknown layout is not read as if it were
    // the current one.
    EXPECT_TRUE(b->top("spell_four_letter_words").empty());
    EXPECT_TRUE(h().log().contains("has layout 9"));
}

// Finished games reach the boards through the high-score store, as on a phone's service;
// the test modes, which have no service board, on boards of their own.
TEST_F(LocalLeaderboardTest, FinishedGamesReachTheirBoardThroughTheHighScores) {
    auto* scoresStore = SpellHighScore::sharedHighScore();
    EXPECT_TRUE(scoresStore->setHighScore(SPELL_GAME_FOUR, 3));
    EXPECT_FALSE(scoresStore->setHighScore(SPELL_GAME_FOUR, 2));  // not a best, still on the board
    EXPECT_TRUE(scoresStore->setHighScore(SPELL_GAME_TIMED_180, 21));
    EXPECT_TRUE(scoresStore->setHighScore(SPELL_GAME_TEST_EASY, 8));
    auto& shared = LocalLeaderboard::shared();
    EXPECT_EQ(scores(shared.top("spell_four_letter_words")), (std::vector<int>{3, 2}));
    EXPECT_EQ(scores(shared.top("spell_leaderboard_timed_180s")), (std::vector<int>{21}));
    // The test mode's best is kept as a best score, and its game on the board of its own.
    EXPECT_EQ(scoresStore->getHighScore(SPELL_GAME_TEST_EASY), 8);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* boards = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT board, score FROM scores ORDER BY board, score", -1, &boards, nullptr),
        SQLITE_OK);
    std::vector<std::string> rows;
    while (sqlite3_step(boards) == SQLITE_ROW)
        rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(boards, 0))) + " " +
                       std::to_string(sqlite3_column_int(boards, 1)));
    sqlite3_finalize(boards);
    sqlite3_close(db);
    EXPECT_EQ(rows, (std::vector<std::string>{"spell_four_letter_words 2", "spell_four_letter_words 3",
                                              "spell_leaderboard_timed_180s 21", "spell_test_easy 8"}));
    EXPECT_TRUE(KvLeaderboard::isGameCenterAPIAvailable());
}

class LeaderboardPageTest : public LocalLeaderboardTest {};

TEST_F(LeaderboardPageTest, ShowingABoardPushesItsPageAndBackReturns) {
    // Neither score contains a 2 or a 3, so those texts can only come from the ranks checked
    // below.
    LocalLeaderboard::shared().submit("spell_four_letter_words", 11);
    LocalLeaderboard::shared().submit("spell_four_letter_words", 4);
    qe::Scene* below = qe::Scene::create();
    below->addChild(qe::Layer::create());
    h().runScene(below);
    KvLeaderboard::showLeaderboard("spell_four_letter_words");
    h().advance(0.5);
    ASSERT_NE(h().find("class=SpellLeaderboardPage"), nullptr);
    EXPECT_NE(h().find("text=4 Letters"), nullptr);
    EXPECT_NE(h().find("text=Best scores"), nullptr);
    EXPECT_NE(h().find("text=11"), nullptr);
    EXPECT_NE(h().find("text=4"), nullptr);
    EXPECT_NE(h().find("text=2"), nullptr);  // the second rank
    EXPECT_EQ(h().find("text=3"), nullptr);  // only two rows

    h().key("back");
    h().key("back");  // a second press while leaving must not pop the page below
    h().advance(0.1);
    EXPECT_EQ(h().find("class=SpellLeaderboardPage"), nullptr);
    // Exactly one scene was popped, although back was pressed twice.
    EXPECT_EQ(h().runningScene(), below);
}

TEST_F(LeaderboardPageTest, AnEmptyBoardSaysSoAndTheBackButtonCloses) {
    qe::Scene* below = qe::Scene::create();
    h().runScene(below);
    KvLeaderboard::showLeaderboard("spell_leaderboard_timed");
    h().advance(0.5);
    EXPECT_NE(h().find("text=90 Seconds"), nullptr);
    EXPECT_NE(h().find("text=No scores yet. Play a game to set the first one!"), nullptr);
    ASSERT_TRUE(h().tapNode("picture=c/game2/game_btn_back.png"));
    h().advance(0.1);
    EXPECT_EQ(h().runningScene(), below);
    // The click is the last sound recorded, so closing the page plays nothing after it.
    EXPECT_EQ(h().audio().calls().back(), "playEffect c/music/spl_key_1.wav");
}

TEST_F(LocalLeaderboardTest, GamesThatScoredNothingAreNotListed) {
    auto b = board();
    ASSERT_TRUE(b->submit("spell_four_letter_words", 0));
    EXPECT_TRUE(b->top("spell_four_letter_words").empty());
    ASSERT_TRUE(b->submit("spell_four_letter_words", 2));
    ASSERT_TRUE(b->submit("spell_four_letter_words", 0));
    EXPECT_EQ(scores(b->top("spell_four_letter_words")), (std::vector<int>{2}));
}

// The texts of the tabs in order, and which one is chosen (the dark one).
std::vector<std::string> tabTexts(qe::EngineHarness& h) {
    std::vector<std::string> out;
    for (SpellTextButton* tab : h.findAllOf<SpellTextButton>())
        out.push_back(tab->text());
    return out;
}

std::string chosenTab(qe::EngineHarness& h) {
    std::string chosen;
    for (SpellTextButton* tab : h.findAllOf<SpellTextButton>()) {
        if (tab->label()->color() == qe::Color3B{255, 255, 255}) {
            EXPECT_TRUE(chosen.empty()) << "two chosen tabs";
            chosen = tab->text();
        }
    }
    return chosen;
}

TEST_F(LeaderboardPageTest, ATabForEveryModeOpenedOnTheBoardAsked) {
    h().runScene(SpellLeaderboardPage::scene("spell_test_medium"));
    EXPECT_EQ(tabTexts(h()),
              (std::vector<std::string>{"3 Letters", "4 Letters", "5 Letters", "90 Seconds", "180 Seconds",
                                        "Easy test", "Medium test", "Hard test", "Listen and spell"}));
    EXPECT_EQ(chosenTab(h()), "Medium test");
    EXPECT_NE(h().find("text=Best scores"), nullptr);
    // Every tab lies inside the window and apart from the others.
    std::vector<qe::Rect> boxes;
    for (SpellTextButton* tab : h().findAllOf<SpellTextButton>()) {
        const qe::Rect box = qe::NodeInspector::worldBounds(*tab);
        EXPECT_GE(box.origin.x, 0);
        EXPECT_LE(box.origin.x + box.size.width, 640);
        for (const qe::Rect& other : boxes)
            EXPECT_FALSE(box.intersects(other)) << tab->text();
        boxes.push_back(box);
    }
}

struct SwitchCase {
    const char* name;
    const char* opened;
    std::vector<std::string> keys;  // "left", "right", or "tap:<tab text>"
    const char* chosen;
};

class BoardSwitch : public LeaderboardPageTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(BoardSwitch, KeysAndTabsChooseTheBoard) {
    const SwitchCase& c = GetParam();
    LocalLeaderboard::shared().submit("spell_three_letter_words", 7);
    LocalLeaderboard::shared().submit("spell_leaderboard_timed", 31);
    h().runScene(SpellLeaderboardPage::scene(c.opened));
    for (const std::string& key : c.keys) {
        if (key.rfind("tap:", 0) == 0)
            ASSERT_TRUE(h().tapNode("text=" + key.substr(4)));
        else
            h().key(key);
    }
    EXPECT_EQ(chosenTab(h()), c.chosen);
    EXPECT_EQ(h().findAll(std::string("text=") + c.chosen).size(), 2u) << "the tab and the title";
    // The rows follow the board.
    const std::string chosen = c.chosen;
    EXPECT_EQ(h().find("text=7") != nullptr, chosen == "3 Letters");
    EXPECT_EQ(h().find("text=31") != nullptr, chosen == "90 Seconds");
}

INSTANTIATE_TEST_SUITE_P(
    Moves, BoardSwitch,
    ::testing::Values(
        SwitchCase{"RightGoesToTheNext", "spell_five_letter_words", {"right"}, "90 Seconds"},
        SwitchCase{"LeftGoesBack", "spell_four_letter_words", {"left"}, "3 Letters"},
        SwitchCase{"LeftStopsAtTheFirst", "spell_three_letter_words", {"left", "left"}, "3 Letters"},
        SwitchCase{"RightStopsAtTheLast", "spell_leaderboard_dictation", {"right"}, "Listen and spell"},
        SwitchCase{"AClickOnATab", "spell_test_easy", {"tap:90 Seconds"}, "90 Seconds"},
        SwitchCase{"AnUnknownIdOpensTheFirst", "no_such_board", {}, "3 Letters"}),
    [](const auto& p) { return std::string(p.param.name); });

// The best score stands out in the title's colour; every row shows its rank, score, and the
// day and time of day it was made; all in the shared fonts.
TEST_F(LeaderboardPageTest, RowsShowScoreDateAndTimeOfDay) {
    LocalLeaderboard::shared().setClock([] { return int64_t{1'700'000'000}; });
    LocalLeaderboard::shared().submit("spell_five_letter_words", 30);
    LocalLeaderboard::shared().submit("spell_five_letter_words", 12);
    h().runScene(SpellLeaderboardPage::scene("spell_five_letter_words"));
    auto* title = h().findAll("text=5 Letters").front();  // the title, under the tabs
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(h().find<qe::Label>("text=30")->color(), title->color()) << "the best score stands out";
    EXPECT_NE(h().find<qe::Label>("text=12")->color(), title->color());
    const std::string when = SpellLeaderboardPage::playedAtText(1'700'000'000);
    EXPECT_EQ(when.size(), std::string("2023-11-14 22:13").size()) << when;
    EXPECT_EQ(h().findAll("text=" + when).size(), 2u);
    const std::vector<std::string> fonts = {kSpellLetterFont, kSpellNumberFont, kSpellTextFont};
    for (const qe::Label* label : h().findAllOf<qe::Label>())
        EXPECT_NE(std::find(fonts.begin(), fonts.end(), label->fontName()), fonts.end()) << label->string();
}

// Needs no fixture, since the title is worked out from the id alone.
TEST(LeaderboardTitles, UnknownBoardsShowTheirId) {
    EXPECT_EQ(SpellLeaderboardPage::boardTitle("some_new_board"), "some_new_board");
}

}  // namespace
