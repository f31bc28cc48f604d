// The test result page on the harness: layout, what it shows, its buttons, keys and ads.
#include "testmode/SpellTestScorePage.h"

#include <string>

#include "ads/KvAdManager.h"
#include "data/SpellHighScore.h"
#include "data/SpellMusic.h"
#include "host/KvBuildSettings.h"
#include "leaderboard/SpellLeaderboardPage.h"
#include "platform/RecordingHostServices.h"
#include "plugin/RecordingAdsPlugin.h"
#include "scene/FadeTransition.h"
#include "testmode/TestModeStage.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "util/SpellPageStyle.h"

namespace {

class SpellTestScorePageTest : public TestModeStage {
protected:
    // Puts a result page over the menu, as the game page's switch leaves it.
    SpellTestScorePage* show(int score, const char* word = "apple", const char* meaning = "n. 苹果；苹果树",
                             SPELL_GAME_TYPE type = SPELL_GAME_TEST_MEDIUM) {
        qe::Director::shared().pushScene(
            SpellTestScorePage::scene(type, score, SPELL_BTN_ORANGE2, word, meaning));
        // Both steps last zero seconds, so the frames run without adding to the time a test
        // measures.
        h().step(0);
        // The word is said in the next frame.
        h().step(0);
        return scorePage();
    }
    // A null node and a node that is no label both give null, so one ASSERT_NE on the result
    // covers a missing text and a wrong node type.
    static const qe::Label* labelOf(const qe::Node* node) { return dynamic_cast<const qe::Label*>(node); }
    // How often `word` has been spoken so far.
    int timesSaid(const std::string& word) {
        // Speech is recorded as "playSound", while played() counts "playEffect" calls, so button
        // sounds never enter this count. Each match adds 1, and clearSounds() starts the count
        // afresh.
        int count = 0;
        for (const std::string& call : h().audio().calls())
            count += call == "playSound " + word;
        return count;
    }
};

TEST_F(SpellTestScorePageTest, TheLayoutAt640Points) {
    SpellTestScorePage* page = show(0);
    ASSERT_NE(page, nullptr);
    // The vertical gaps are multiples of 1.2% of the page height: 0.012 * 1136 = 13.632 points.
    const float u = 0.012f * 1136;
    const qe::Label* word = labelOf(h().find("text=apple"));
    ASSERT_NE(word, nullptr);
    // Text heights are read from the labels, since they depend on the font; the rest of the column
    // is worked out from them.
    const float wh = word->contentSize().height;
    // Positions are centres and y grows upwards: the word's top edge lies 6 * 13.632 = 81.792
    // points below the page's top, and half its height leads on to its centre.
    const float wordY = 1136 - 6 * u - wh / 2;
    ASSERT_NE(page->phoneticLabel, nullptr);
    const float ph = page->phoneticLabel->contentSize().height;
    // The transcription hangs directly under the word, its top edge on the word's bottom edge.
    EXPECT_NEAR(page->phoneticLabel->position().y, wordY - wh / 2 - ph / 2, 0.01);
    const float meaningY = wordY - wh / 2 - ph - 10 - 1.5f * 28;  // 10: the transcription's gap
    // From the meaning's centre: 42 down to the bottom of its 84-point box, a gap of 3u = 40.896,
    // then 160, half the card's height.
    const float cardY = meaningY - 1.5f * 28 - 2 * u - u - 160;
    // Half the card, a gap of 2u = 27.264, then 70, half a button's height.
    const float rowY = cardY - 160 - u - u - 70;
    struct Case {
        const char* selector;
        qe::Vec2 position;
        qe::Size size;  // on screen
    };
    // The digits' ink is centred in the card's panel, 20 points below the card's centre; the
    // number font's digits ride 18 points above the middle of their 180-point line.
    const Case cases[] = {
        {"text=apple", {320, wordY}, word->contentSize()},
        {"text=n. 苹果；苹果树", {320, meaningY}, {512, 84}},
        {"picture=c/score/score_bg_orange2_cn.png", {320, cardY}, {460, 320}},
        {"text=0", {320, cardY - 38}, labelOf(h().find("text=0"))->contentSize()},
        {"picture=c/score/score_main_orange2.png", {95, rowY}, {150, 140}},
        {"picture=c/score/score_replay_orange2.png", {245, rowY}, {150, 140}},
        {"picture=c/score/score_lb_orange2.png", {395, rowY}, {150, 140}},
        {"picture=c/score/score_share_orange2.png", {545, rowY}, {150, 140}},
    };
    // The four 150-point buttons at 95, 245, 395 and 545 touch each other and fill 20 to 620,
    // which leaves 20 points free on both sides. The digits' label sits 20 + 18 = 38 points below
    // the card's centre.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        const qe::Node* node = h().find(c.selector);
        ASSERT_NE(node, nullptr);
        EXPECT_NEAR(node->position().x, c.position.x, 0.01);
        EXPECT_NEAR(node->position().y, c.position.y, 0.01);
        // The content size is unscaled, so it is multiplied by the node's scale to compare with
        // the size on screen.
        const qe::Size size = node->contentSize() * node->scale();
        EXPECT_NEAR(size.width, c.size.width, 0.01);
        EXPECT_NEAR(size.height, c.size.height, 0.01);
    }
    struct Font {
        const char* selector;
        const char* font;
        float size;
        qe::Color3B color;
    };
    const Font fonts[] = {
        {"text=apple", "fonts/Copperplate.ttf", 90, spellTextOnPage({255, 84, 60})},
        {"text=n. 苹果；苹果树", "Arial", 28, kSpellGreyDark},
        {"text=0", "fonts/Piximisa.ttf", 180, {232, 228, 216}},
    };
    for (const Font& f : fonts) {
        SCOPED_TRACE(f.selector);
        const qe::Label* label = labelOf(h().find(f.selector));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->fontName(), f.font);
        EXPECT_FLOAT_EQ(label->fontSize(), f.size);
        EXPECT_EQ(label->color(), f.color);
    }
}

// At 360 points the layout scale is width / 640: the row of four buttons stays on the
// page, centred.
class NarrowTestScorePageTest : public SpellTestScorePageTest {
protected:
    // Only the view size changes; the language, the seed and the input that takes no time still
    // come from the stage.
    qe::EngineHarness::Options harnessOptions() const override {
        qe::EngineHarness::Options options = SpellTestScorePageTest::harnessOptions();
        options.viewSize = {360, 640};
        return options;
    }
};

// With a scale of 360 / 640 = 0.5625 the 600-point row shrinks to 337.5 points and its 20-point
// margins to 11.25, so it should reach from 11.25 to 348.75.
TEST_F(NarrowTestScorePageTest, TheRowOfButtonsStaysOnThePage) {
    show(0);
    // The extremes start far outside the page on the wrong side, so the first button replaces
    // both.
    float left = 1e9f, right = -1e9f;
    for (const char* kind : {"main", "replay", "lb", "share"}) {
        const qe::Node* b = h().find(std::string("picture=c/score/score_") + kind + "_orange2.png");
        ASSERT_NE(b, nullptr) << kind;
        const qe::Rect box = b->boundingBox();
        left = std::min(left, box.minX());
        right = std::max(right, box.maxX());
    }
    EXPECT_GE(left, 0);
    EXPECT_LE(right, 360);
    EXPECT_NEAR(left, 360 - right, 0.01) << "centred";
}

TEST_F(SpellTestScorePageTest, TextsLongerThanTheirBuffersAreCutOnACharacterBoundary) {
    const std::string longWord(40, 'w');
    std::string longMeaning;
    for (int i = 0; i < 200; ++i)
        longMeaning += "词";  // 600 bytes
    SpellTestScorePage* page = show(3, longWord.c_str(), longMeaning.c_str());
    // Building a string from the field reads up to its terminator, so this also shows that the cut
    // text is still terminated.
    EXPECT_EQ(std::string(page->word), std::string(31, 'w'));
    // Each character takes 3 bytes in UTF-8, so 170 of them make 510; a cut at 511 bytes would
    // leave a broken piece of the 171st.
    EXPECT_EQ(std::string(page->meaning).size(), 510u);  // 170 whole characters
    EXPECT_TRUE(longMeaning.starts_with(page->meaning));
    // Null texts count as empty.
    h().key("back");
    // The back key has taken the first page away, so the old pointer must not be used any more and
    // scorePage() finds the new page.
    page = show(0, nullptr, nullptr);
    EXPECT_STREQ(page->word, "");
    EXPECT_STREQ(page->meaning, "");
}

TEST_F(SpellTestScorePageTest, ButtonsAndKeysReplayOrGoBack) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the harness is
        // handed in instead.
        void (*press)(qe::EngineHarness& h);
        bool replays;
    };
    const Case cases[] = {
        {"replay button", [](qe::EngineHarness& h) { h.tapNode("picture=c/score/score_replay_orange2.png"); },
         true},
        {"Enter", [](qe::EngineHarness& h) { h.key("enter"); }, true},
        {"back button", [](qe::EngineHarness& h) { h.tapNode("picture=c/score/score_main_orange2.png"); },
         false},
        {"Escape", [](qe::EngineHarness& h) { h.key("back"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A replay case leaves its game over the menu. It is popped here so that every case starts
        // from the menu alone.
        if (!menuOnTop())
            qe::Director::shared().popScene();
        h().step(0);
        ASSERT_TRUE(menuOnTop());
        ASSERT_NE(show(2), nullptr);
        // Without this the button sound of the case before would be counted too, and the second
        // case would find 2 instead of 1.
        clearSounds();
        c.press(h());
        EXPECT_EQ(played(kBtnVoice), 1);
        if (c.replays) {
            // Replay goes through a fade, so the new game is looked at only after it has ended;
            // going back needs no waiting.
            h().advance(0.65);
            SpellTestPage* game = testPage();
            ASSERT_NE(game, nullptr);
            EXPECT_EQ(game->gameType, SPELL_GAME_TEST_MEDIUM);
            EXPECT_EQ(game->score, 0);
            EXPECT_NE(game->curWord, nullptr);  // asked once the fade has ended
            // The menu and the game: the result page was replaced, not left underneath.
            EXPECT_EQ(qe::Director::shared().sceneCount(), 2u);
        } else {
            EXPECT_TRUE(menuOnTop());
        }
    }
}

TEST_F(SpellTestScorePageTest, ShareCopiesTheResultAndTheTrophyOpensTheBoardOfTheTestPlayed) {
    // The link is set before the button is pressed and is expected at the end of the copied text,
    // after a space.
    KvBuildSettings::shared().set(KvBuildSetting::ResultShareLink, "https://example.org/quorble");
    show(7);
    clearSounds();
    EXPECT_TRUE(h().tapNode("picture=c/score/score_share_orange2.png"));
    EXPECT_TRUE(h().audio().calls().empty());
    EXPECT_EQ(h().host().calls(),
              std::vector<std::string>{
                  "copyToClipboard 我在 Quorble（中级测试）中得了 7 分！ https://example.org/quorble"});
    EXPECT_NE(scorePage(), nullptr);
    KvBuildSettings::shared().clear();

    EXPECT_TRUE(h().tapNode("picture=c/score/score_lb_orange2.png"));
    h().advance(0.5);
    // Nothing was cleared since the share button, so this shows that neither button makes a sound.
    EXPECT_TRUE(h().audio().calls().empty());
    EXPECT_NE(h().find("class=SpellLeaderboardPage"), nullptr);
    EXPECT_EQ(h().findAll("text=" + SpellLeaderboardPage::boardTitle("spell_test_medium")).size(), 2u)
        << "the medium test's tab is chosen and names the board";
    auto* board = h().find<SpellLeaderboardPage>("class=SpellLeaderboardPage");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->boardIndex(), 6u);
}

TEST_F(SpellTestScorePageTest, SpaceAndTheSpeakerSayTheWordAgainAndTheBestShowsUnderTheButtons) {
    SpellMusic::sharedMusic()->setMusicEffectOn(true);
    // The best score is stored under the type that show() uses by default. It differs from the 4
    // points shown, so the two numbers cannot be confused.
    SpellHighScore::sharedHighScore()->setHighScore(SPELL_GAME_TEST_MEDIUM, 9);
    // Cleared before the page is shown, not after, so that the word said on entering counts as the
    // first.
    clearSounds();
    show(4);
    EXPECT_NE(h().find("text=最佳：9"), nullptr);
    auto spoken = [this] { return timesSaid("apple"); };
    EXPECT_EQ(spoken(), 1);
    h().key("space");
    // Speech comes a frame after the key or tap, so a frame must run before counting.
    h().step(0);
    EXPECT_EQ(spoken(), 2);
    ASSERT_TRUE(h().tapNode("picture=c/learn/learn_speaker.png"));
    h().step(0);
    EXPECT_EQ(spoken(), 3);
}

TEST_F(SpellTestScorePageTest, TheBannerShowsWhileThePageIsOnStage) {
    h().providePlugin<qe::RecordingAdsPlugin>("AdsGDT");
    auto& settings = KvBuildSettings::shared();
    settings.set(KvBuildSetting::GdtAppId, "1234567890");
    settings.set(KvBuildSetting::GdtBannerId, "9876543210123456");
    settings.set(KvBuildSetting::AdNetworks, "AdsGDT");
    // The plug-in and the settings naming it are in place before the manager is initialised.
    KvAdManager::sharedManager()->init();
    // Whether the banner shows: the plug-in's last call showed it.
    auto banner = [&] {
        // No call at all counts as hidden, as does a last call that is not showAds.
        const auto calls = h().pluginCalls("AdsGDT");
        return !calls.empty() && calls.back().starts_with("showAds");
    };

    // Arriving through the game page's fade: the banner shows as the fade begins.
    SpellTestPage* game = start(9);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(banner());
    // Called directly, this ends the game without waiting for the word's 15-second countdown.
    game->finish_show_timeup_tip();
    h().step(0);
    EXPECT_TRUE(banner());
    h().advance(0.65);
    ASSERT_NE(scorePage(), nullptr);
    EXPECT_TRUE(banner());

    // Replay: hidden as soon as its fade begins.
    h().key("enter");
    h().step(0);
    EXPECT_FALSE(banner());
    // The fade has to end first, since the next step ends the replayed game by calling its page.
    h().advance(0.65);

    // Back: hidden as the page leaves.
    testPage()->finish_show_timeup_tip();
    h().advance(0.65);
    EXPECT_TRUE(banner());
    h().key("back");
    // No frame runs between the key and this check, so the banner must be hidden while the key is
    // being handled.
    EXPECT_FALSE(banner());
    EXPECT_TRUE(menuOnTop());
    // The manager outlives the harness: let it drop the plug-in the harness is about to take away.
    settings.clear();
    KvAdManager::sharedManager()->init();
}

}  // namespace

namespace {

TEST_F(SpellTestScorePageTest, SaysTheWordOnEnteringAndAgainWhenTheWordIsTapped) {
    SpellMusic::sharedMusic()->setMusicEffectOn(true);
    clearSounds();
    // The word list's transcription, in place of the synthesizer's /ˈpɪktʃɚ/.
    useWords({{"picture", 4}});
    // This must follow useWords(), which deletes the list file and writes a new one, and come
    // before the page is shown. An earlier insert would be lost with the old file.
    datatest::sql(
        h().writableDir() + WordDB::kFileName,
        std::string(datatest::kPhoneticTable) + "insert into phonetic values('picture', 'ˈpɪktʃə');");
    SpellTestScorePage* page = show(2, "picture");
    ASSERT_NE(page, nullptr);
    auto spoken = [this] { return timesSaid("picture"); };
    EXPECT_EQ(spoken(), 1);
    // The table holds the transcription without slashes; the label shows it between them.
    EXPECT_EQ(page->phoneticLabel->string(), "/ˈpɪktʃə/");
    ASSERT_TRUE(h().tapNode("text=picture"));
    h().step(0);
    EXPECT_EQ(spoken(), 2);
    // A tap beside the word says nothing.
    h().tap(qe::Vec2(20, 20));
    // The frame is needed here as well: speech started by the tap would only be recorded in it,
    // and the check would pass too early.
    h().step(0);
    EXPECT_EQ(spoken(), 2);
}

}  // namespace
