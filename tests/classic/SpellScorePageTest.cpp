/*
 * Shows the result page of a finished word and checks its layout, its buttons and keys, the ad
 * banner and the spoken word. A page is built from a list of answers whose first entry is the word
 * on the tiles, with a meaning, a score and a colour. The layout cases recompute the page
 * downwards from the tiles, while the other tests mostly push the page over an empty menu scene
 * and see where each way out leads. Speech needs a further frame after entering or tapping, so
 * those tests step once more before reading the sounds. Settings, ad manager and synthesizer are
 * shared objects, and tests that change them put them back where later tests depend on it.
 */
#include "classic/SpellScorePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ClassicStage.h"
#include "ads/KvAdManager.h"
#include "audio/RecordingAudioBackend.h"
#include "data/SpellMusic.h"
#include "host/KvBuildSettings.h"
#include "leaderboard/SpellLeaderboardPage.h"
#include "plugin/RecordingAdsPlugin.h"
#include "scene/Scene.h"
#include "speech/SpeechSynthesizer.h"
#include "testing/ScratchDir.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "util/SpellPageStyle.h"

namespace {

using classictest::ClassicStage;
using Answers = std::vector<std::string>;

constexpr const char* kTapSound = "playEffect c/music/spl_key_1.wav";

// ---- Layout at 640 x 1136 points (s = 1) -----------------------------------------------------

struct LayoutCase {
    const char* name;
    qe::Language language;
    // The first entry supplies the tiles; the rest are the other spellings that the English
    // caption lists after "or".
    Answers answers;
    const char* meaning;
    SPELL_BTN_COLOR color;
    // Tiles: centres and size.
    std::vector<float> tileX;
    // Half a tile below 1045.12. Three letters share 460.8 points, which gives 153.6 a tile and a
    // centre at 1045.12 - 76.8 = 968.32.
    float tileY;
    float tileSize;
    // The caption, or empty for none.
    std::string caption;
    const char* captionFont;
    float captionSize;
    qe::Color3B captionColor;
    // The card picture carries both the colour and the language in its name.
    std::string card;
};

// GoogleTest prints a failing case through this overload, so the report shows the name in place of
// raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class ClassicScoreLayoutTest : public ClassicStage, public ::testing::WithParamInterface<LayoutCase> {
protected:
    // The language comes from the case, since it decides the caption's text and font as well as
    // the card picture.
    qe::EngineHarness::Options harnessOptions() const override { return {.language = GetParam().language}; }
};

TEST_P(ClassicScoreLayoutTest, StacksTilesCaptionCardAndButtonsFromTheTopDown) {
    const LayoutCase& c = GetParam();
    // The score of 7 is what the search for the number label relies on further down.
    show(SpellScorePage::scene(c.answers, c.meaning, 7, c.color));
    SpellScorePage* page = result();
    ASSERT_NE(page, nullptr);
    const auto tiles = h().findAllOf<SpellLetterButton>();
    // A different number of tiles would make the loop read past the end of tileX, so it has to end
    // the test.
    ASSERT_EQ(tiles.size(), c.tileX.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_NEAR(tiles[i]->position().x, c.tileX[i], 1e-3) << i;
        EXPECT_NEAR(tiles[i]->position().y, c.tileY, 1e-3) << i;
        EXPECT_NEAR(tiles[i]->contentSize().width, c.tileSize, 1e-3) << i;
        EXPECT_EQ(tiles[i]->letter[0], c.answers.front()[i]) << "the word in the right order";
        EXPECT_EQ(tiles[i]->color, c.color);
    }
    // Below the tiles: a gap of 18, the phonetic line, a gap of 10 (its box never touches
    // the caption's), the caption, a gap of 18, the card.
    float y = c.tileY - c.tileSize / 2 - 18;
    ASSERT_NE(page->phoneticLabel, nullptr);
    // The height depends on the font, so it is measured from the label and the rest of the column
    // is worked out from it.
    const float ph = page->phoneticLabel->contentSize().height;
    EXPECT_NEAR(page->phoneticLabel->position().y, y - ph / 2, 1e-3);
    EXPECT_EQ(page->phoneticLabel->position().x, 320);
    y -= ph + 10;
    qe::Label* caption = nullptr;
    // The caption is told from the other labels by its fixed wrapping width, where theirs is 0.
    for (qe::Label* label : h().findAllOf<qe::Label>()) {
        if (label->dimensions().width > 0)
            caption = label;
    }
    if (c.caption.empty()) {
        EXPECT_EQ(caption, nullptr);
    } else {
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->string(), c.caption);
        EXPECT_EQ(caption->fontName(), c.captionFont);
        EXPECT_EQ(caption->fontSize(), c.captionSize);
        EXPECT_EQ(caption->color(), c.captionColor);
        // The caption wraps at 90 % of the view: 0.9 * 640 = 576.
        EXPECT_EQ(caption->dimensions().width, 576);
        const float hc = caption->contentSize().height;
        EXPECT_NEAR(caption->position().y, y - hc / 2, 1e-3);
        EXPECT_EQ(caption->position().x, 320);
        // Without a caption y stays put, so the card moves up by the caption's height while the
        // gaps of 10 and 18 both remain.
        y -= hc;
    }
    y -= 18;
    auto* card = h().find<qe::Sprite>("picture=" + c.card);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->contentSize(), qe::Size(460, 320));
    // y is the card's upper edge here, and half of its 320 points leads to the centre.
    EXPECT_NEAR(card->position().y, y - 160, 1e-3);
    auto* number = h().find<qe::Label>("text=7");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->fontName(), "fonts/Piximisa.ttf");
    EXPECT_EQ(number->fontSize(), 180);
    // The digits' ink is centred in the card's panel, 20 points below the card's centre; the
    // number font's digits ride 18 points above the middle of their 180-point line.
    EXPECT_EQ(number->position().x, card->position().x);
    // The two offsets add up, 20 for the panel and 18 for the font, and 2 points of play allow for
    // the measured ink.
    EXPECT_NEAR(number->position().y, card->position().y - 38, 2);
    EXPECT_EQ(number->color(),
              c.color == SPELL_BTN_GREEN ? qe::Color3B(240, 237, 230) : qe::Color3B(232, 228, 216));
    // Four buttons of 150 points in a centred row, 18 + 70 below the card.
    const float rowY = y - 320 - 18 - 18 - 70;
    // The theme's word completes the picture name, as in score_main_orange2.png, so the buttons
    // are found by kind and colour.
    const std::string word = spellBtnTheme(c.color).colorWord;
    const char* kinds[] = {"main", "replay", "lb", "share"};
    // The row is 4 * 150 = 600 points wide, which leaves 20 at each side; the first centre is at
    // 20 + 75 = 95.
    for (int i = 0; i < 4; ++i) {
        auto* button =
            h().find<qe::ImageButton>("picture=c/score/score_" + std::string(kinds[i]) + "_" + word + ".png");
        ASSERT_NE(button, nullptr) << kinds[i];
        EXPECT_NEAR(button->convertToWorldSpace(button->anchorPointInPoints()).x, 95 + 150 * i, 1e-3)
            << kinds[i];
        EXPECT_NEAR(button->convertToWorldSpace(button->anchorPointInPoints()).y, rowY, 1e-3) << kinds[i];
    }
}

// y starts at 1136 - 0.08 * 1136 = 1045.12; a 3-letter word spans 72 % of the width, longer
// ones 90 %.
INSTANTIATE_TEST_SUITE_P(At640, ClassicScoreLayoutTest,
                         ::testing::Values(LayoutCase{"ThreeLettersEnglishOtherSpellings",
                                                      qe::Language::English,
                                                      {"tea", "eat", "ate"},
                                                      "n. 茶",
                                                      SPELL_BTN_ORANGE2,
                                                      {166.4f, 320, 473.6f},
                                                      968.32f,
                                                      153.6f,
                                                      "or eat ate",
                                                      "fonts/Copperplate.ttf",
                                                      40,
                                                      {96, 92, 86},
                                                      "c/score/score_bg_orange2_en.png"},
                                           LayoutCase{"FourLettersEnglishSingleAnswerHasNoCaption",
                                                      qe::Language::English,
                                                      {"frog"},
                                                      "n. 青蛙",
                                                      SPELL_BTN_GREEN,
                                                      {104, 248, 392, 536},
                                                      973.12f,
                                                      144,
                                                      "",
                                                      "",
                                                      0,
                                                      {},
                                                      "c/score/score_bg_green_en.png"},
                                           LayoutCase{"FiveLettersChineseShowsOnlyTheMeaning",
                                                      qe::Language::Chinese,
                                                      {"night", "thing"},
                                                      "n. 夜晚",
                                                      SPELL_BTN_PURPLE,
                                                      {89.6f, 204.8f, 320, 435.2f, 550.4f},
                                                      987.52f,
                                                      115.2f,
                                                      "n. 夜晚",
                                                      "Arial",
                                                      32,
                                                      kSpellGreyDark,
                                                      "c/score/score_bg_purple_cn.png"}),
                         [](const auto& param) { return std::string(param.param.name); });

class ClassicScoreNarrowTest : public ClassicStage {
protected:
    qe::EngineHarness::Options harnessOptions() const override { return {.viewSize = {360, 640}}; }
};

TEST_F(ClassicScoreNarrowTest, ButtonRowStaysOnANarrowView) {
    // Below the design width the layout scale is width / 640 = 0.5625: the row of four
    // 150-point buttons spans 337.5 points, centred in 360.
    show(SpellScorePage::scene({"tea", "eat"}, "n. 茶", 2, SPELL_BTN_ORANGE2));
    // Seeded with the opposite edges of the view, so the first button replaces both values.
    float left = 360, right = 0;
    for (const char* kind : {"main", "replay", "lb", "share"}) {
        qe::Node* b = h().find(std::string("picture=c/score/score_") + kind + "_orange2.png");
        ASSERT_NE(b, nullptr) << kind;
        EXPECT_FLOAT_EQ(b->scaleX(), 0.5625f) << kind;
        const qe::Vec2 centre = b->convertToWorldSpace(b->anchorPointInPoints());
        // Half a button is 75 * 0.5625 = 42.1875 points to either side of its centre.
        left = std::min(left, centre.x - 75 * 0.5625f);
        right = std::max(right, centre.x + 75 * 0.5625f);
    }
    // The row takes 337.5 of 360 points, which leaves 11.25 at each side and puts the right end at
    // 348.75.
    EXPECT_NEAR(left, 11.25, 1e-3);
    EXPECT_NEAR(right, 348.75, 1e-3);
    auto* card = h().find("picture=c/score/score_bg_orange2_en.png");
    ASSERT_NE(card, nullptr);
    EXPECT_NEAR(card->scaleX(), 0.5625, 1e-4) << "the rest keeps the layout scale";
}

// ---- Buttons, keys and the banner -----------------------------------------------------------

class ClassicScoreTest : public ClassicStage {
protected:
    void SetUp() override {
        ClassicStage::SetUp();
        // Set for each test, because the switch belongs to a shared object and one test below
        // turns it off.
        SpellMusic::sharedMusic()->setMusicEffectOn(true);
    }
    // The menu, and the result of a game over it, as after a game.
    qe::Scene* showOverMenu(Answers answers, int score = 3) {
        qe::Scene* menu = qe::Scene::create();
        show(menu);
        // Pushed and not swapped in, so the menu stays below it for the tests that go back. The
        // blue colour is what tapButton expects in the picture names.
        director().pushScene(SpellScorePage::scene(std::move(answers), "n. 熊", score, SPELL_BTN_BLUE));
        h().step(0);
        // The word is said in the next frame.
        h().step(0);
        return menu;
    }
    void tapButton(const char* kind) {
        // A failed assertion in a helper leaves just the helper; the calling test goes on and
        // fails at its own checks.
        ASSERT_TRUE(h().tapNode(std::string("picture=c/score/score_") + kind + "_blue.png")) << kind;
    }
};

TEST_F(ClassicScoreTest, BackReturnsToTheMenuWithTheButtonSound) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Escape" : "button");
        qe::Scene* menu = showOverMenu({"bear", "bare"});
        // Drops the word spoken on entering, so the list compared below holds nothing but the
        // sound of leaving.
        h().audio().clear();
        if (byKey) {
            h().key("back");
        } else {
            tapButton("main");
        }
        // One frame is enough to be back at the menu, so this way out has no fade.
        h().step(0);
        EXPECT_EQ(director().runningScene(), static_cast<qe::Node*>(menu));
        EXPECT_EQ(h().audio().calls(), std::vector<std::string>{kTapSound});
    }
}

TEST_F(ClassicScoreTest, ReplayStartsAGameOfTheSameLengthOverTheMenu) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Enter" : "button");
        showOverMenu({"apple"});
        // Taken with the result on top of the menu. The same number after the replay means the
        // game took the result's place and the scenes do not pile up.
        const size_t pages = director().sceneCount();
        if (byKey) {
            h().key("enter");
        } else {
            tapButton("replay");
        }
        h().step(0);
        EXPECT_TRUE(director().isInTransition()) << "through a fade";
        // Just past the 0.6 s fade, so the new game is the page on stage.
        wait(0.61);
        ASSERT_NE(game(), nullptr);
        EXPECT_EQ(game()->wordLen, 5);
        EXPECT_EQ(game()->color, SPELL_BTN_ORANGE2) << "a fresh game";
        EXPECT_EQ(director().sceneCount(), pages) << "in place of the result, over the menu";
    }
}

TEST_F(ClassicScoreTest, LeaderboardOfTheWordLength) {
    struct Case {
        Answers answers;
        const char* id;
    };
    // Words of more than five letters, such as orange, also go to the five-letter board.
    for (const Case& c :
         {Case{{"tea"}, "spell_three_letter_words"}, Case{{"bear"}, "spell_four_letter_words"},
          Case{{"apple"}, "spell_five_letter_words"}, Case{{"orange"}, "spell_five_letter_words"}}) {
        SCOPED_TRACE(c.id);
        showOverMenu(c.answers);
        // Clears the spoken word, so that an empty list proves the button itself makes no sound.
        h().audio().clear();
        tapButton("lb");
        wait(0.4);
        ASSERT_NE(h().find("class=SpellLeaderboardPage"), nullptr);
        EXPECT_NE(h().find("text=" + SpellLeaderboardPage::boardTitle(c.id)), nullptr);
        EXPECT_TRUE(h().audio().calls().empty()) << "no sound";
    }
}

TEST_F(ClassicScoreTest, BannerShowsWhileThePageIsOnStage) {
    // The plug-in has to be there and the settings filled in before init.
    h().providePlugin<qe::RecordingAdsPlugin>("AdsGDT");
    auto& settings = KvBuildSettings::shared();
    settings.clear();
    settings.set(KvBuildSetting::AdNetworks, "AdsGDT");
    settings.set(KvBuildSetting::GdtAppId, "1234567890");
    settings.set(KvBuildSetting::GdtBannerId, "9876543210123456");
    KvAdManager::sharedManager()->init();
    showOverMenu({"bear"});
    const auto shown = h().pluginCalls("AdsGDT");
    ASSERT_FALSE(shown.empty());
    // The call carries further arguments, so only its beginning is compared.
    EXPECT_EQ(shown.back().rfind("showAds", 0), 0u) << shown.back();
    // Leaving the page is what hides the banner; the test does not ask the manager for it
    // directly.
    tapButton("main");
    h().step(0);
    EXPECT_EQ(h().pluginCalls("AdsGDT").back(), "hideAds AdType=0");
    // The manager outlives the harness and its plug-ins: start it over with none.
    settings.clear();
    KvAdManager::sharedManager()->init();
}

TEST_F(ClassicScoreTest, MeaningIsCopiedWithoutLineBreaksAndCutOnACharacter) {
    std::string longMeaning;
    // 200 characters of 3 bytes make 600 bytes, more than the page keeps.
    for (int i = 0; i < 200; ++i)
        longMeaning += "茶";  // 3 bytes each
    struct Case {
        std::string meaning;
        std::string kept;
    };
    // Each carriage return and each line feed becomes one space, so a break made of both leaves
    // two. The long text is cut after 510 bytes, which is 170 whole characters; one byte more
    // would split the next.
    for (const Case& c : {Case{"n. 茶\r\nv. 喝茶\n", "n. 茶  v. 喝茶 "},
                          Case{longMeaning, longMeaning.substr(0, 510)}, Case{"", ""}}) {
        // The page is never put on a scene, so the smart pointer is what holds it for the check.
        qe::RefPtr<SpellScorePage> page(SpellScorePage::create({"tea"}, c.meaning.c_str(), 0, SPELL_BTN_RED));
        ASSERT_NE(page.get(), nullptr);
        EXPECT_EQ(std::string(page->meaning), c.kept);
    }
    // The numbers are byte positions in the first meaning. Three ASCII bytes and one 3-byte
    // character put the first break at 6 and 7; three more bytes and two characters put the last
    // one at 17.
    for (const char* line : {"src6 is crlf", "src7 is crlf", "src17 is crlf"})
        EXPECT_TRUE(h().log().contains(line)) << line;
}

TEST_F(ClassicScoreTest, WithoutAWordTheCardStillShowsAndReplayKnowsTheLength) {
    // With no answer to take the length from, the last argument tells the page that the game was
    // one of four letters.
    show(SpellScorePage::scene({}, "", 0, SPELL_BTN_ORANGE2, 4));
    EXPECT_TRUE(h().findAllOf<SpellLetterButton>().empty());
    EXPECT_TRUE(h().log().contains("aslist:0"));
    ASSERT_NE(h().find("picture=c/score/score_bg_orange2_en.png"), nullptr);
    h().tapNode("picture=c/score/score_replay_orange2.png");
    wait(0.61);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->wordLen, 4);
}

}  // namespace

// ---- The spoken word and its transcription ---------------------------------------------------

namespace {

// Keeps the spoken words and leaves out effects, which are recorded as playEffect. The result is a
// copy and does not grow with later calls.
std::vector<std::string> spoken(qe::EngineHarness& h) {
    std::vector<std::string> lines;
    for (const std::string& call : h.audio().calls())
        if (call.rfind("playSound ", 0) == 0)
            lines.push_back(call);
    return lines;
}

TEST_F(ClassicScoreTest, SaysTheWordOnEnteringAndAgainAtEachTapOfATileOrTheSpeaker) {
    h().audio().clear();
    showOverMenu({"tea", "eat", "ate"});
    h().step(0);
    EXPECT_EQ(spoken(h()), std::vector<std::string>{"playSound tea"});
    ASSERT_EQ(h().audio().sounds().size(), 1u);
    // A sound of some length shows that speech was really made and not just an empty buffer handed
    // on.
    EXPECT_GT(h().audio().sounds().front()->durationSeconds(), 0.2);
    SpellScorePage* page = result();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->phoneticLabel->string(), "/ˈtiː/");

    const auto tiles = h().findAllOf<SpellLetterButton>();
    ASSERT_EQ(tiles.size(), 3u);
    // The first and the last tile: either one says the whole word and not its own letter.
    for (SpellLetterButton* tile : {tiles[0], tiles[2]}) {
        ASSERT_TRUE(h().tapNode(tile));
        // The word is played in the frame after the tap, so without this step it would not be in
        // the list yet.
        h().step(0);
    }
    EXPECT_EQ(spoken(h()), (std::vector<std::string>{"playSound tea", "playSound tea", "playSound tea"}));
    // The kept sound, not a new synthesis.
    EXPECT_EQ(h().audio().sounds()[2], h().audio().sounds()[0]);
    // The speaker at the transcription's left end says it too.
    ASSERT_TRUE(h().tapNode("picture=c/learn/learn_speaker.png"));
    h().step(0);
    EXPECT_EQ(spoken(h()).size(), 4u);
    EXPECT_EQ(spoken(h()).back(), "playSound tea");
}

TEST_F(ClassicScoreTest, ShowsTheWordListsTranscriptionAndTheSynthesizersForAWordItLacks) {
    // Written before the page is shown, because the page looks up the transcription for the label
    // it puts up.
    datatest::sql(h().writableDir() + WordDB::kFileName,
                  std::string(datatest::kPhoneticTable) + "insert into phonetic values('tea', 'tiː');");
    showOverMenu({"tea", "eat", "ate"});
    // The list's entry has no stress mark while the synthesizer's version of tea does, so the text
    // tells which of the two was used.
    EXPECT_EQ(result()->phoneticLabel->string(), "/tiː/");
    // Said all the same.
    EXPECT_EQ(spoken(h()), std::vector<std::string>{"playSound tea"});
    // Leaves the first result, so that the page read next is the one for bear.
    h().key("back");
    h().step(0);
    showOverMenu({"bear", "bare"});
    // The table exists but has no row for bear, so the synthesizer's transcription stands in and
    // no missing table is logged.
    EXPECT_EQ(result()->phoneticLabel->string(), "/ˈbɛɹ/");
    EXPECT_FALSE(h().log().contains("has no table phonetic"));
}

TEST_F(ClassicScoreTest, WithEffectsOffNothingIsSynthesizedButTheTranscriptionShows) {
    SpellMusic::sharedMusic()->setMusicEffectOn(false);
    // The synthesizer is shared and may have made sounds already, so the count is compared with
    // this value and not with zero.
    const std::size_t made = qe::SpeechSynthesizer::shared().soundsMade();
    showOverMenu({"bear", "bare"});
    h().step(0);
    // A tap must stay silent too, not just the entering of the page.
    ASSERT_TRUE(h().tapNode(h().findAllOf<SpellLetterButton>().front()));
    h().step(0);
    EXPECT_TRUE(spoken(h()).empty());
    EXPECT_EQ(qe::SpeechSynthesizer::shared().soundsMade(), made);
    EXPECT_EQ(result()->phoneticLabel->string(), "/ˈbɛɹ/");
}

TEST_F(ClassicScoreTest, APageThatLeftBeforeItsWordWasReadyPlaysNothing) {
    // Held before the page opens, so its word is still not ready when the page leaves.
    qe::SpeechSynthesizer::shared().setHeld(true);
    qe::Scene* menu = showOverMenu({"bear", "bare"});
    h().key("back");
    h().step(0);
    ASSERT_EQ(director().runningScene(), static_cast<qe::Node*>(menu));
    // Released after the page has gone. The two frames below give a late word the chance to be
    // played, which must not happen.
    qe::SpeechSynthesizer::shared().setHeld(false);
    h().step(0);
    h().step(0);
    EXPECT_TRUE(spoken(h()).empty());
}

TEST_F(ClassicScoreTest, WithoutVoiceDataThePageIsSilentWithOneLogLine) {
    qe::ScratchDir empty("no-voice");
    // An empty directory in place of the voice data makes each attempt to speak fail.
    qe::SpeechSynthesizer::shared().setOptions({empty.str(), "en-us"});
    showOverMenu({"tea", "eat", "ate"});
    h().step(0);
    ASSERT_TRUE(h().tapNode(h().findAllOf<SpellLetterButton>().front()));
    h().step(0);
    // Back to the default options before the checks, since later tests use the same synthesizer.
    qe::SpeechSynthesizer::shared().setOptions({});
    EXPECT_TRUE(spoken(h()).empty());
    // With nothing to transcribe the label holds a single space and not an empty string.
    EXPECT_EQ(result()->phoneticLabel->string(), " ");
    int lines = 0;
    for (const std::string& line : h().log().lines())
        lines += line.find("speech: cannot say \"tea\": no voice data") != std::string::npos;
    // The word was asked for twice, on entering and by the tap, but the failure is logged once.
    EXPECT_EQ(lines, 1);
}

}  // namespace
