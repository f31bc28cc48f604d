/*
 * Tests two kinds of letter tile: SpellLetterButton, which reports a tap when the finger lands,
 * and TimedLetterButton, which reports it when the finger lifts inside the tile and toggles a
 * selection. placeTile puts a tile at a fixed point, the tests touch that point, and TapRecorder
 * collects the callbacks. Behaviour common to both kinds is written once as a typed suite and run
 * for each, which works because both offer the same member names for pictures, colour, flash and
 * text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetStage.h"
#include "ui/ControlButton.h"
#include "ui/FrameAnimation.h"
#include "ui/Label.h"
#include "ui/NineSlice.h"
#include "ui/Sprite.h"
#include "widgets/SpellLetterButton.h"
#include "widgets/TimedLetterButton.h"

namespace {

// Stands in for the page that owns the tiles.
class TapRecorder : public qe::Node {
public:
    static TapRecorder* create() { return qe::make<TapRecorder>(); }
    void letterPressed(SpellLetterButton* tile) { spellTaps.push_back(tile); }
    void timedPressed(TimedLetterButton* tile) { timedTaps.push_back(tile); }
    // There is one list per kind because the two callbacks take different tile types.
    std::vector<SpellLetterButton*> spellTaps;
    std::vector<TimedLetterButton*> timedTaps;
};

// The normal letter colour of the orange theme. Green uses {240, 237, 230}, which lets a test tell
// the two themes apart.
constexpr qe::Color3B kGrey{232, 228, 216};
// The title colour while pressed. It is the same in the red, orange and green themes checked here.
constexpr qe::Color3B kPressedGrey{209, 206, 195};
constexpr qe::Vec2 kTileAt{200, 400};

class LetterButtonTest : public WidgetStage {
protected:
    void SetUp() override {
        WidgetStage::SetUp();
        recorder = TapRecorder::create();
        page()->addChild(recorder);
    }
    // Every tile gets index 3 and the same position. Several tiles in one test therefore lie on
    // top of each other, so the tests that touch a tile place just one.
    template <class Tile>
    Tile* placeTile(SPELL_BTN_COLOR color, char letter, float scale = 1) {
        Tile* tile = Tile::create(color, letter, 3, scale);
        tile->setPosition(kTileAt);
        page()->addChild(tile);
        h().step(0);
        return tile;
    }
    // Reads the colour set for the normal state, so the result does not depend on whether the
    // button is being pressed at that moment.
    static qe::Color3B letterColor(qe::ControlButton* button) {
        return button->titleColorForState(qe::ControlState::Normal);
    }
    TapRecorder* recorder = nullptr;
};

TEST_F(LetterButtonTest, TileReportsATapAsSoonAsTheFingerTouchesIt) {
    auto* tile = placeTile<SpellLetterButton>(SPELL_BTN_ORANGE2, 'q');
    tile->setTarget(recorder, &TapRecorder::letterPressed);
    h().touchDown(kTileAt);
    // Asserted before the finger lifts; a tile that waited for the lift would fail here.
    ASSERT_EQ(1u, recorder->spellTaps.size());
    EXPECT_EQ(tile, recorder->spellTaps[0]);
    EXPECT_TRUE(h().log().contains("slb but callback"));
    h().touchUp(kTileAt);
    EXPECT_EQ(1u, recorder->spellTaps.size()) << "lifting the finger is no second tap";
}

TEST_F(LetterButtonTest, TileWithoutTargetOnlyLogsItsTap) {
    placeTile<SpellLetterButton>(SPELL_BTN_ORANGE2, 'q');
    h().tap(kTileAt);
    // The log line proves that the touch reached the tile, so the empty list below means no
    // callback and not a missed tap.
    EXPECT_TRUE(h().log().contains("slb but callback"));
    EXPECT_TRUE(recorder->spellTaps.empty());
}

TEST_F(LetterButtonTest, LaterSetTargetReplacesTheEarlierOne) {
    auto* tile = placeTile<SpellLetterButton>(SPELL_BTN_ORANGE2, 'q');
    TapRecorder* first = TapRecorder::create();
    page()->addChild(first);
    tile->setTarget(first, &TapRecorder::letterPressed);
    // The second call has to overwrite the first target and not add to it, so only recorder hears
    // the tap.
    tile->setTarget(recorder, &TapRecorder::letterPressed);
    h().tap(kTileAt);
    EXPECT_TRUE(first->spellTaps.empty());
    EXPECT_EQ(1u, recorder->spellTaps.size());
}

TEST_F(LetterButtonTest, TimedTileReportsOnlyATouchLiftedInsideIt) {
    auto* tile = placeTile<TimedLetterButton>(SPELL_BTN_ORANGE2, 'e');
    tile->setTarget(recorder, &TapRecorder::timedPressed);
    h().touchDown(kTileAt);
    EXPECT_TRUE(recorder->timedTaps.empty()) << "touch-down is not a tap on a timed tile";
    h().touchUp(kTileAt);
    ASSERT_EQ(1u, recorder->timedTaps.size());
    EXPECT_TRUE(tile->selected) << "the callback sees the tile already toggled";

    h().touchDown(kTileAt);
    // The finger goes from x 200 to x 600 and lifts there. The selection made by the first tap
    // must survive, because a touch lifted outside neither reports nor toggles.
    h().touchMove(kTileAt + qe::Vec2(400, 0));
    h().touchUp(kTileAt + qe::Vec2(400, 0));
    EXPECT_EQ(1u, recorder->timedTaps.size()) << "lifted outside: no tap";
    EXPECT_TRUE(tile->selected);
}

TEST_F(LetterButtonTest, TwoTapsLeaveATimedTileUnselectedInItsLetterColour) {
    // Green is the theme whose letters are not the usual grey.
    auto* tile = placeTile<TimedLetterButton>(SPELL_BTN_GREEN, 'e');
    tile->setTarget(recorder, &TapRecorder::timedPressed);
    h().tap(kTileAt);
    EXPECT_TRUE(tile->selected);
    EXPECT_EQ(TimedLetterButton::kSelectedLetterColor, letterColor(tile->controlButton));
    // Deselecting must bring back the letter colour of the tile's own theme. A fixed grey would
    // give {232, 228, 216} here and go unnoticed with an orange tile.
    h().tap(kTileAt);
    EXPECT_FALSE(tile->selected);
    EXPECT_EQ((qe::Color3B{240, 237, 230}), letterColor(tile->controlButton));
    EXPECT_EQ(2u, recorder->timedTaps.size());
}

TEST_F(LetterButtonTest, SetSelectedShowsTheSelectionWithoutCallingBack) {
    auto* tile = placeTile<TimedLetterButton>(SPELL_BTN_ORANGE2, 'e');
    tile->setTarget(recorder, &TapRecorder::timedPressed);
    tile->setSelected(true);
    EXPECT_EQ(TimedLetterButton::kSelectedLetterColor, letterColor(tile->controlButton));
    tile->setSelected(false);
    EXPECT_EQ(kGrey, letterColor(tile->controlButton));
    EXPECT_TRUE(recorder->timedTaps.empty());
    // The press handler writes this line, so its absence shows that setSelected does not go
    // through the tap path.
    EXPECT_FALSE(h().log().contains("slb but callback"));
}

TEST_F(LetterButtonTest, SelectedTimedTileKeepsShowingItsSelectionThroughAThemeChange) {
    auto* tile = placeTile<TimedLetterButton>(SPELL_BTN_ORANGE2, 'e');
    tile->setSelected(true);
    // While the tile is selected, a new theme must not change the letter colour on show, yet it
    // must be remembered. If deselecting restored a colour saved when the selection began, the
    // orange theme's grey would come back.
    tile->setButtonColor(SPELL_BTN_GREEN);
    EXPECT_EQ(TimedLetterButton::kSelectedLetterColor, letterColor(tile->controlButton));
    tile->setSelected(false);
    EXPECT_EQ((qe::Color3B{240, 237, 230}), letterColor(tile->controlButton)) << "the new theme's letters";
}

TEST_F(LetterButtonTest, TilesAreBuiltFromTheirThemeAtTheirScale) {
    auto* classic = placeTile<SpellLetterButton>(SPELL_BTN_RED, 'a', 0.5f);
    auto* timed = placeTile<TimedLetterButton>(SPELL_BTN_RED, 'b', 0.5f);
    // The size of the picture before scaling, so that the expected tile size is simply this size
    // times 0.5.
    const qe::Size picture = classic->normalPicture->originalSize();
    ASSERT_GT(picture.width, 0) << "the tile picture did not load";
    EXPECT_EQ(picture * 0.5f, classic->contentSize());
    EXPECT_EQ(picture * 0.5f, timed->contentSize());
    // Wide and narrow letters alike: the picture is not fitted to the title.
    for (char wide : {'w', 'i'}) {
        auto* tile = placeTile<SpellLetterButton>(SPELL_BTN_RED, wide, 0.5f);
        EXPECT_EQ(picture * 0.5f, tile->controlButton->contentSize()) << wide;
        // The picture node keeps its full content size. The scale is applied to the node, while
        // the button and the tile report the reduced size.
        EXPECT_EQ(picture, tile->normalPicture->contentSize()) << wide;
    }
    EXPECT_EQ("c/game2/game_btn_red.png", classic->normalPicture->picturePath());
    EXPECT_EQ("c/game2/game_btn_red_p.png",
              classic->controlButton->backgroundForState(qe::ControlState::Highlighted)->picturePath());
    EXPECT_EQ(kPressedGrey, classic->controlButton->titleColorForState(qe::ControlState::Highlighted));
    // The letters differ in size between the two kinds: 120 and 96 times the scale.
    EXPECT_FLOAT_EQ(60, classic->controlButton->titleLabel()->fontSize());
    EXPECT_FLOAT_EQ(48, timed->controlButton->titleLabel()->fontSize());
    EXPECT_STREQ("a", classic->letter);
    EXPECT_EQ(3, classic->homeIndex);
    EXPECT_EQ(3, timed->index);
    EXPECT_FALSE(classic->inVacancy);
    EXPECT_FALSE(timed->selected);
}

TEST_F(LetterButtonTest, OnlyTheClassicTileRegistersItselfForTouches) {
    auto* classic = placeTile<SpellLetterButton>(SPELL_BTN_RED, 'a');
    auto* timed = placeTile<TimedLetterButton>(SPELL_BTN_RED, 'b');
    EXPECT_TRUE(qe::Director::shared().touchDispatcher().contains(classic));
    EXPECT_FALSE(qe::Director::shared().touchDispatcher().contains(timed));
    // Leaving the stage must also end the registration, or the dispatcher would go on offering
    // touches to a tile that is no longer shown.
    classic->removeFromParent();
    EXPECT_FALSE(qe::Director::shared().touchDispatcher().contains(classic));
}

// Both tile kinds share the theme and flash behaviour.
template <class Tile>
class TileThemeTest : public LetterButtonTest {};
using TileKinds = ::testing::Types<SpellLetterButton, TimedLetterButton>;
TYPED_TEST_SUITE(TileThemeTest, TileKinds);

TYPED_TEST(TileThemeTest, SameColourKeepsThePicturesButStopsARunningFlash) {
    // The base class depends on the type parameter, so its members are reached through this->, and
    // the template keyword tells the compiler that placeTile is a member template.
    auto* tile = this->template placeTile<TypeParam>(SPELL_BTN_ORANGE2, 'k');
    qe::NineSlice* normal = tile->normalPicture;
    qe::NineSlice* pressed = tile->pressedPicture;
    tile->playFlashAnimation();
    // The flash lasts 7 * 0.09 = 0.63 s, so at 0.2 s it is still under way and there is something
    // to stop.
    this->h().advance(0.2);
    ASSERT_EQ(1, tile->flashSprite->numberOfRunningActions());
    // Choosing the current colour again is not a complete no-op: the pictures remain the same
    // objects, but the flash is stopped.
    tile->setButtonColor(SPELL_BTN_ORANGE2);
    EXPECT_EQ(0, tile->flashSprite->numberOfRunningActions());
    EXPECT_EQ(normal, tile->normalPicture);
    EXPECT_EQ(pressed, tile->pressedPicture);
    EXPECT_EQ(normal, tile->controlButton->backgroundForState(qe::ControlState::Normal));
}

TYPED_TEST(TileThemeTest, NewColourBringsItsPicturesAndLetterColourButKeepsThePressedTitle) {
    auto* tile = this->template placeTile<TypeParam>(SPELL_BTN_ORANGE2, 'k');
    tile->setButtonColor(SPELL_BTN_GREEN);
    EXPECT_EQ(SPELL_BTN_GREEN, tile->color);
    EXPECT_EQ("c/game2/game_btn_green.png",
              tile->controlButton->backgroundForState(qe::ControlState::Normal)->picturePath());
    EXPECT_EQ("c/game2/game_btn_green_p.png",
              tile->controlButton->backgroundForState(qe::ControlState::Highlighted)->picturePath());
    EXPECT_EQ((qe::Color3B{240, 237, 230}), this->letterColor(tile->controlButton));
    // Only the normal title colour follows the theme; the pressed one keeps its value.
    EXPECT_EQ(kPressedGrey, tile->controlButton->titleColorForState(qe::ControlState::Highlighted));
    EXPECT_FLOAT_EQ(tile->scale, tile->normalPicture->scaleX());
}

TYPED_TEST(TileThemeTest, ColourOutsideTheThemesIsRefusedWithALogLine) {
    auto* tile = this->template placeTile<TypeParam>(SPELL_BTN_ORANGE2, 'k');
    qe::NineSlice* normal = tile->normalPicture;
    // The cast is needed to pass a number that is no theme. The refusal must come before any
    // change, so both the colour and the picture stay as they were.
    tile->setButtonColor(static_cast<SPELL_BTN_COLOR>(13));
    EXPECT_EQ(SPELL_BTN_ORANGE2, tile->color);
    EXPECT_EQ(normal, tile->normalPicture);
    EXPECT_TRUE(this->h().log().contains("colour 13 is not a theme"));
}

TYPED_TEST(TileThemeTest, FlashShowsSevenFramesOf009SecondsAndKeepsTheLast) {
    auto* tile = this->template placeTile<TypeParam>(SPELL_BTN_ORANGE2, 'k');
    tile->playFlashAnimation();
    struct At {
        double seconds;
        const char* frame;
    };
    // Frame n is shown from (n - 1) * 0.09 to n * 0.09 s: 0.10 falls in the second, 0.35 in the
    // fourth, and the seventh starts at 0.54. The samples at 0.63 and 2.00 check that the last
    // picture remains once the animation has ended.
    const At frames[] = {{0.01, "effect_flash_1.png"}, {0.10, "effect_flash_2.png"},
                         {0.35, "effect_flash_4.png"}, {0.62, "effect_flash_7.png"},
                         {0.63, "effect_flash_7.png"}, {2.00, "effect_flash_7.png"}};
    for (const At& at : frames) {
        this->h().advanceTo(at.seconds);
        EXPECT_EQ(at.frame, tile->flashSprite->picturePath()) << "at " << at.seconds << " s";
    }
    EXPECT_EQ(0, tile->flashSprite->numberOfRunningActions());
}

TYPED_TEST(TileThemeTest, SetTextShowsTheLetterAndKeepsExactlyOneCharacter) {
    auto* tile = this->template placeTile<TypeParam>(SPELL_BTN_ORANGE2, 'k');
    tile->setText('z');
    EXPECT_STREQ("z", tile->letter);
    // The letter is used as a C string, so the place after the character must hold the terminator.
    EXPECT_EQ('\0', tile->letter[1]);
    EXPECT_EQ("z", tile->controlButton->titleForState(qe::ControlState::Normal));
    // A null character would leave an empty string and a blank tile, so it is ignored and the
    // previous letter stays.
    tile->setText('\0');
    EXPECT_STREQ("z", tile->letter) << "no character is no letter";
}

TEST_F(LetterButtonTest, ScaleButtonResizesTheNormalPictureAndTheTile) {
    auto* tile = placeTile<SpellLetterButton>(SPELL_BTN_BLUE, 'a', 1);
    // Taken before scaleButton runs, as the unscaled base that the factor 0.75 applies to.
    const qe::Size picture = tile->normalPicture->originalSize();
    tile->scaleButton(0.75f);
    EXPECT_FLOAT_EQ(0.75f, tile->normalPicture->scaleX());
    // The tile's own size has to shrink along with the picture, or its layout size would no longer
    // match what is drawn.
    EXPECT_EQ(picture * 0.75f, tile->contentSize());
}

}  // namespace
