// The timed result page's buttons: back to the menu, replay of the same mode, the mode's
// leaderboard, and a share button that does nothing where sharing is unavailable.
#include "timed/SpellTimedScorePage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TimedStage.h"
#include "ads/KvAdManager.h"
#include "core/Director.h"
#include "data/SpellHighScore.h"
#include "data/WordDB.h"
#include "devtools/NodeInspector.h"
#include "host/KvBuildSettings.h"
#include "platform/RecordingHostServices.h"
#include "plugin/RecordingAdsPlugin.h"
#include "ui/Label.h"
#include "util/SpellPageStyle.h"

namespace {

// Shared ground for the result page's tests: showResult() puts the page on stage, tapButton()
// presses one of its picture buttons, and result() looks the page up afresh, so a test can tell
// from null that the page has left.
class SpellTimedScorePageTest : public TimedStage {
protected:
    // The result of a game of `type` that scored `score`, over a stand-in for the menu.
    void showResult(SPELL_GAME_TYPE type, int score) {
        // The list goes in before any page exists, because a replay started from the result deals
        // a timed game that reads its words from it.
        useStandardWords();
        h().runScene(menu_ = qe::Scene::create());
        qe::Director::shared().pushScene(SpellTimedScorePage::scene(type, score, SPELL_BTN_ORANGE2));
        h().step(0);
        // A fatal assertion returns from the function it stands in, which is why this helper is
        // void; a failure ends showResult() only, and the calling test runs on.
        ASSERT_NE(result(), nullptr);
    }
    SpellTimedScorePage* result() { return h().find<SpellTimedScorePage>("class=SpellTimedScorePage"); }
    bool tapButton(const char* name) {
        // The picture's suffix matches the SPELL_BTN_ORANGE2 given to scene(): "lb" becomes
        // c/score/score_lb_orange2.png. A page made in another colour would need another suffix
        // here.
        return h().tapNode(std::string("picture=c/score/score_") + name + "_orange2.png");
    }
    // Separate from the private menu_ of TimedStage, which only start() sets. After showResult()
    // the inherited menu() is still null, so these tests compare with this member.
    qe::Scene* menu_ = nullptr;
};

struct ModeCase {
    SPELL_GAME_TYPE type;
    const char* boardTitle;
    // The full clock of a fresh game, at 50 ticks a second: 90 seconds make 4500 ticks, 180
    // seconds make 9000.
    int replayTicks;
};

class TimedResultOfMode : public SpellTimedScorePageTest, public ::testing::WithParamInterface<ModeCase> {};

// Visits the leaderboard first and replays afterwards, so it also proves that the result page
// survives underneath the board and still knows its mode on return.
TEST_P(TimedResultOfMode, LeaderboardOfTheModeAndReplayOfTheSameMode) {
    const ModeCase& c = GetParam();
    showResult(c.type, 12);
    ASSERT_TRUE(tapButton("lb"));
    h().advance(0.5);
    // The board of the mode, on the desktop's own leaderboard page.
    EXPECT_NE(h().find(std::string("text=") + c.boardTitle), nullptr);
    EXPECT_EQ(played(kBtnSound), 0);
    h().key("back");
    h().advance(0.5);
    ASSERT_NE(result(), nullptr);

    // Forgets the sounds of the leaderboard visit, so the single button sound counted below
    // belongs to the replay tap.
    h().audio().clear();
    ASSERT_TRUE(tapButton("replay"));
    EXPECT_EQ(played(kBtnSound), 1);
    // Waits slightly longer than the fade, since the outgoing result page must be gone for the
    // null check below.
    h().advance(SpellTimedScorePage::kReplayFadeSeconds + 0.05);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->gameType, c.type);
    EXPECT_EQ(page()->countdown.totalTicks, c.replayTicks);
    EXPECT_EQ(page()->score, 0);
    EXPECT_EQ(result(), nullptr);
    // Replaced: the new game lies directly over the menu.
    EXPECT_EQ(qe::Director::shared().sceneCount(), 2u);
}

// The suffix is built from the mode's number because googletest accepts only letters, digits and
// underscores in a test name; a title such as "90 Seconds" has a space.
INSTANTIATE_TEST_SUITE_P(Types, TimedResultOfMode,
                         ::testing::Values(ModeCase{SPELL_GAME_TIMED, "90 Seconds", 4500},
                                           ModeCase{SPELL_GAME_TIMED_180, "180 Seconds", 9000}),
                         [](const auto& p) { return "Type" + std::to_string(p.param.type); });

TEST_F(SpellTimedScorePageTest, EnterReplaysAndEscapeGoesBack) {
    showResult(SPELL_GAME_TIMED_180, 3);
    h().key("enter");
    h().advance(SpellTimedScorePage::kReplayFadeSeconds + 0.05);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->gameType, SPELL_GAME_TIMED_180);

    // The replay left the menu with a game on top. Replacing that game, where a push would stack a
    // third scene, puts the result directly over the menu, so going back must reveal menu_.
    qe::Director::shared().replaceScene(SpellTimedScorePage::scene(SPELL_GAME_TIMED, 3, SPELL_BTN_ORANGE2));
    h().step(0);
    ASSERT_NE(result(), nullptr);
    h().key("back");
    EXPECT_EQ(h().runningScene(), menu_);
}

// A recording ad plug-in stands in for the one configured network.
class TimedResultBanner : public SpellTimedScorePageTest {
protected:
    // The base set-up comes first because it provides the harness that takes the plug-in. init()
    // comes last, when both the plug-in and the settings naming it are in place.
    void SetUp() override {
        SpellTimedScorePageTest::SetUp();
        h().providePlugin<qe::RecordingAdsPlugin>("AdsGDT");
        auto& settings = KvBuildSettings::shared();
        settings.clear();
        settings.set(KvBuildSetting::GdtAppId, "1234567890");
        settings.set(KvBuildSetting::GdtBannerId, "9876543210123456");
        settings.set(KvBuildSetting::AdNetworks, "AdsGDT");
        KvAdManager::sharedManager()->init();
    }
    // Settings and ad manager are shared objects that outlive the test, so the manager is
    // initialised again on emptied settings, while the harness is still there, to keep this
    // network out of later tests.
    void TearDown() override {
        KvBuildSettings::shared().clear();
        KvAdManager::sharedManager()->init();
        SpellTimedScorePageTest::TearDown();
    }
    // The plug-in's show and hide calls so far.
    std::vector<std::string> banner() {
        std::vector<std::string> out;
        for (const std::string& call : h().pluginCalls("AdsGDT")) {
            // rfind() with position 0 tests for a prefix. Both names are seven characters long, so
            // the cut below keeps the name and drops whatever arguments the recorded call carries.
            if (call.rfind("showAds", 0) == 0 || call.rfind("hideAds", 0) == 0)
                out.push_back(call.substr(0, 7));
        }
        return out;
    }
};

TEST_F(TimedResultBanner, ShowsFromTheFadeOfTheGameToTheFadeOfTheReplay) {
    useStandardWords();
    startWithBoard();
    // One tick left means a single step of kTickSeconds runs the clock out, without playing a
    // whole round.
    page()->countdown.remainTicks = 1;
    h().step(SpellTimedPage::kTickSeconds);
    h().advance(SpellTimedPage::kTimeUpHoldSeconds + 0.05);
    // The result page has entered the stage at the start of the fade.
    EXPECT_EQ(banner(), std::vector<std::string>{"showAds"});
    // The earlier wait overshot the hold by 0.05 seconds, so a further full fade length carries
    // the transition past its end and leaves the result page ready for taps.
    h().advance(SpellTimedPage::kResultFadeSeconds);
    ASSERT_NE(result(), nullptr);
    ASSERT_TRUE(tapButton("replay"));
    // No time is advanced after the tap, so the banner has to go as the replay's fade begins, not
    // when it ends.
    EXPECT_EQ(banner(), (std::vector<std::string>{"showAds", "hideAds"}));
}

TEST_F(TimedResultBanner, HiddenWhenBackLeavesThePage) {
    showResult(SPELL_GAME_TIMED, 3);
    ASSERT_TRUE(tapButton("main"));
    EXPECT_EQ(banner(), (std::vector<std::string>{"showAds", "hideAds"}));
}

TEST_F(SpellTimedScorePageTest, BackPopsToTheMenu) {
    showResult(SPELL_GAME_TIMED, 3);
    ASSERT_TRUE(tapButton("main"));
    EXPECT_EQ(h().runningScene(), menu_);
    EXPECT_EQ(played(kBtnSound), 1);
}

// The desktop shares through the clipboard what happened in the game: the mode, the score,
// a new best when the store took it as one, and the link when one is set.
struct ShareCase {
    const char* name;
    // Compared strictly with the score: 10 then 98 is a new best, while 12 then 12 is not.
    int best;  // the stored best before the game
    int score;
    const char* link;
    // The complete list of host calls expected, so an additional call fails the test as surely as
    // a wrong text.
    std::vector<std::string> hostCalls;
};

class TimedResultShare : public SpellTimedScorePageTest, public ::testing::WithParamInterface<ShareCase> {
protected:
    // The share link lives in the shared build settings and would otherwise leak into the next
    // test.
    void TearDown() override {
        KvBuildSettings::shared().clear();
        SpellTimedScorePageTest::TearDown();
    }
};

TEST_P(TimedResultShare, SharesWhatHappenedInTheGame) {
    const ShareCase& c = GetParam();
    KvBuildSettings::shared().set(KvBuildSetting::ResultShareLink, c.link);
    // Order matters: the first call plants the old best, the second plays the finished game's
    // part. Both precede showResult(), because scene() receives just mode, score and colour, and
    // whether a best was set has to come from the store.
    SpellHighScore::sharedHighScore()->setHighScore(SPELL_GAME_TIMED, c.best);
    SpellHighScore::sharedHighScore()->setHighScore(SPELL_GAME_TIMED, c.score);  // as the game page does
    showResult(SPELL_GAME_TIMED, c.score);
    ASSERT_TRUE(tapButton("share"));
    EXPECT_EQ(h().host().calls(), c.hostCalls);
    EXPECT_EQ(played(kBtnSound), 0);
    EXPECT_NE(result(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Links, TimedResultShare,
    ::testing::Values(
        ShareCase{"BelowTheBest",
                  10,
                  3,
                  "https://example.org/q",
                  {"copyToClipboard I scored 3 points in Quorble (90 Seconds). https://example.org/q"}},
        ShareCase{
            "NewBest",
            10,
            98,
            "https://example.org/q",
            {"copyToClipboard New best! I scored 98 points in Quorble (90 Seconds). https://example.org/q"}},
        ShareCase{"EqualToTheBestIsNoNewBest",
                  12,
                  12,
                  "",
                  {"copyToClipboard I scored 12 points in Quorble (90 Seconds)."}},
        ShareCase{
            "NoLinkSet", 0, 3, "", {"copyToClipboard New best! I scored 3 points in Quorble (90 Seconds)."}}),
    [](const auto& p) { return std::string(p.param.name); });

// Under the buttons: the mode's best, or "New best!" when this game set it.
struct BestCase {
    const char* name;
    int best;  // stored before the game
    int score;
    // The label's exact text. An old best is shown with its own number, so 30 stored and 12 scored
    // gives "Best: 30".
    const char* shown;
    bool red;
};

class TimedResultBest : public SpellTimedScorePageTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(TimedResultBest, ShowsTheBestOrANewBestUnderTheButtons) {
    const BestCase& c = GetParam();
    SpellHighScore::sharedHighScore()->setHighScore(SPELL_GAME_TIMED_180, c.best);
    SpellHighScore::sharedHighScore()->setHighScore(SPELL_GAME_TIMED_180, c.score);  // as the game page does
    showResult(SPELL_GAME_TIMED_180, c.score);
    // Looked up by its whole text, so a wrong wording or number shows up as null here, before
    // colour and place are checked.
    auto* line = h().find<qe::Label>(std::string("text=") + c.shown);
    ASSERT_NE(line, nullptr) << c.shown;
    EXPECT_EQ(line->color(), c.red ? kSpellLastSecondsRed : kSpellGreyDark);
    // The back button represents the row of buttons. World y grows upwards, so "under" means the
    // line's top edge is below the button's bottom edge, and its own bottom edge must stay above
    // 0, the foot of the view.
    const qe::Rect buttons =
        qe::NodeInspector::worldBounds(*h().find("picture=c/score/score_main_orange2.png"));
    EXPECT_LT(qe::NodeInspector::worldBounds(*line).maxY(), buttons.minY());
    EXPECT_GT(qe::NodeInspector::worldBounds(*line).minY(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scores, TimedResultBest,
                         ::testing::Values(BestCase{"BelowTheBest", 30, 12, "Best: 30", false},
                                           BestCase{"EqualIsNoNewBest", 12, 12, "Best: 12", false},
                                           BestCase{"NewBest", 12, 31, "New best!", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SpellTimedScorePageTest, TheScoreIsShownOnTheCard) {
    showResult(SPELL_GAME_TIMED_180, 27);
    EXPECT_NE(h().find("text=27"), nullptr);
    EXPECT_NE(h().find("picture=c/score/score_bg_orange2_en.png"), nullptr);
}

}  // namespace

// ---- The words found in the round -------------------------------------------------------

namespace {

// Holds two senses, the first too long for its column, so one word exercises both the choice of
// the first sense and the cut with an ellipsis.
constexpr const char* kZebraMeaning =
    "n. 斑马（产于非洲的一种野生马科动物，身上有黑白相间的条纹，常成群生活在开阔的草原上） adj. 斑马似的";

// Words found in a round, each listed with its first sense.
class TimedFoundWords : public SpellTimedScorePageTest {
protected:
    // Writes a list whose rows carry real meanings, unlike useWords(), which stores a bare "n."
    // for each word. `extra` adds w0, w1 and so on, each with the same short meaning, for lists
    // longer than the page.
    void useWordsWithMeanings(int extra = 0) {
        // The shared store is closed before its file is removed and rewritten, so the next lookup
        // opens the new list and not the old one.
        WordDB::closeShared();
        std::string rows = datatest::kWordlistTable;
        rows +=
            "insert into wordlist(word,answer,len,cn,hard,subject) values"
            "('cat','cat;',3,'n. 猫；猫科动物 vt. 起锚',0,1),('dog','dog;',3,'n. 狗',0,1),"
            "('zebra','zebra;',5,'" +
            std::string(kZebraMeaning) + "',0,1);";
        for (int i = 0; i < extra; ++i)
            rows += "insert into wordlist(word,answer,len,cn,hard,subject) values('w" + std::to_string(i) +
                    "','w;',2,'n. 词',0,1);";
        const std::string file = h().writableDir() + WordDB::kFileName;
        std::filesystem::remove(file);
        datatest::sql(file, rows);
    }
    // Like showResult() but with the round's words handed to the page. It leaves the word list
    // alone, so call useWordsWithMeanings() first; showResult() would overwrite those meanings
    // with the standard list.
    void showFound(std::vector<std::string> found) {
        h().runScene(menu_ = qe::Scene::create());
        qe::Director::shared().pushScene(SpellTimedScorePage::scene(
            SPELL_GAME_TIMED, static_cast<int>(found.size()), SPELL_BTN_ORANGE2, std::move(found)));
        h().step(0);
        ASSERT_NE(result(), nullptr);
    }
    // The texts of the page's labels named `name`, top to bottom.
    std::vector<qe::Label*> labelsNamed(const std::string& name) {
        std::vector<qe::Label*> out;
        for (qe::Label* label : h().findAllOf<qe::Label>())
            if (label->name() == name)
                out.push_back(label);
        return out;
    }
    static std::vector<std::string> textsOf(const std::vector<qe::Label*>& labels) {
        std::vector<std::string> out;
        for (const qe::Label* label : labels)
            out.push_back(label->string());
        return out;
    }
};

TEST_F(TimedFoundWords, ListsEachWordWithItsFirstSenseAndSaysItWhenTapped) {
    useWordsWithMeanings();
    showFound({"cat", "dog", "zebra"});
    EXPECT_EQ(textsOf(labelsNamed("found-word")), (std::vector<std::string>{"cat", "dog", "zebra"}));
    const std::vector<std::string> meanings = textsOf(labelsNamed("found-meaning"));
    ASSERT_EQ(meanings.size(), 3u);
    // The stored text goes on with " vt. 起锚"; that second sense must be dropped, while the "；"
    // inside the first sense stays.
    EXPECT_EQ(meanings[0], "n. 猫；猫科动物");
    EXPECT_EQ(meanings[1], "n. 狗");
    // Cut to its column, with an ellipsis.
    EXPECT_EQ(meanings[2].rfind("n. 斑马", 0), 0u) << meanings[2];
    EXPECT_NE(meanings[2].find("…"), std::string::npos) << meanings[2];
    EXPECT_EQ(labelsNamed("found-more").size(), 0u);

    // Nothing is said on entering: each word waits for its speaker.
    auto said = [this](const std::string& word) {
        // Adds one for each call that equals "playSound " plus the word exactly; the comparison's
        // true counts as 1.
        int n = 0;
        for (const std::string& call : h().audio().calls())
            n += call == "playSound " + word;
        return n;
    };
    // Gives the page one more frame in which it could speak, so the zero below means something.
    h().step(0);
    EXPECT_EQ(said("dog"), 0);
    // The speaker on dog's row.
    const qe::Label* dog = labelsNamed("found-word")[1];
    const qe::Node* speaker = nullptr;
    // Each row has the same speaker picture, so the right one is picked by height: its anchor in
    // world space lies within one point of dog's label. This relies on the label's parent not
    // being shifted vertically against the world.
    for (const qe::Node* node : h().findAll("picture=c/learn/learn_speaker.png"))
        if (std::abs(node->convertToWorldSpace(node->anchorPointInPoints()).y - dog->position().y) < 1)
            speaker = node;
    ASSERT_NE(speaker, nullptr);
    ASSERT_TRUE(h().tapNode(speaker));
    h().step(0);
    h().step(0);
    EXPECT_EQ(said("dog"), 1);
    // Shows that the tapped speaker belonged to dog's row and that its neighbour stayed silent.
    EXPECT_EQ(said("cat"), 0);
}

struct FitCase {
    const char* name;
    qe::Size view;
    qe::Language language;
    // A printf format taking one int, the number of words left out.
    const char* moreFormat;
};

class TimedFoundWordsFit : public TimedFoundWords, public ::testing::WithParamInterface<FitCase> {
protected:
    // View size and language are harness options, so they are set here rather than in the test
    // body, on top of whatever the base fixture asks for.
    qe::EngineHarness::Options harnessOptions() const override {
        qe::EngineHarness::Options options = TimedFoundWords::harnessOptions();
        options.viewSize = GetParam().view;
        options.language = GetParam().language;
        return options;
    }
};

TEST_P(TimedFoundWordsFit, ALongListKeepsTheRowsThatFitAndCountsTheRest) {
    constexpr int kFound = 40;
    // Stores w0 to w39, the same names the loop below hands to the page, so each listed word has a
    // meaning to look up.
    useWordsWithMeanings(kFound);
    std::vector<std::string> found;
    for (int i = 0; i < kFound; ++i)
        found.push_back("w" + std::to_string(i));
    showFound(found);
    const std::vector<qe::Label*> words = labelsNamed("found-word");
    const std::vector<qe::Label*> more = labelsNamed("found-more");
    ASSERT_FALSE(words.empty());
    ASSERT_EQ(more.size(), 1u);
    char expected[48];
    // The number of rows that fit is not fixed here but taken from the page: if 15 words are
    // listed, the last line must read "+25 more", so shown and counted words add up to 40.
    std::snprintf(expected, sizeof expected, GetParam().moreFormat, kFound - static_cast<int>(words.size()));
    EXPECT_EQ(more.front()->string(), expected);
    // Every row below the best line and above the page's foot, none over the next.
    const qe::Node* best =
        h().find(GetParam().language == qe::Language::Chinese ? "text=新纪录！" : "text=New best!");
    // Starts from the lower edge of the best line. If that line is not on the page, the huge value
    // leaves the first row without an upper limit.
    float above = best != nullptr ? best->position().y - best->contentSize().height / 2 : 1e9f;
    std::vector<qe::Label*> rows = words;
    // The counting line is checked as the last row, so it too must clear the word above it and the
    // foot of the page.
    rows.push_back(more.front());
    for (const qe::Label* row : rows) {
        // Half the height either way gives the edges of a label anchored at its middle: a row at y
        // 300 and 20 high spans 290 to 310, so the next row's top may be at most 290.
        const float top = row->position().y + row->contentSize().height / 2;
        const float bottom = row->position().y - row->contentSize().height / 2;
        EXPECT_LE(top, above) << row->string();
        EXPECT_GE(bottom, 0) << row->string();
        above = bottom;
    }
}

// A tall and a small view give different numbers of fitting rows, and each language brings its own
// wording of the counting line.
INSTANTIATE_TEST_SUITE_P(
    Sizes, TimedFoundWordsFit,
    ::testing::Values(FitCase{"Tall640English", {640, 1136}, qe::Language::English, "+%d more"},
                      FitCase{"Small360Chinese", {360, 640}, qe::Language::Chinese, "还有 %d 个"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
