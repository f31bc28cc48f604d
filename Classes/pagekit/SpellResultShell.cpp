/*
 * Carries out the shared work of a result page, which builds its parts through addVoice and
 * addBest and then forwards its stage events and buttons here. The voice is optional: without
 * addVoice, the word calls do nothing while the ads and buttons work as usual. Type and score are
 * fixed at construction, so best line, board, share and replay all speak of the same game.
 */
#include "pagekit/SpellResultShell.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ads/KvAdManager.h"
#include "base/Log.h"
#include "core/Director.h"
#include "data/SpellHighScore.h"
#include "data/SpellMusic.h"
#include "pagekit/SpellLearnStyle.h"
#include "pagekit/SpellPageScene.h"
#include "pagekit/SpellResultParts.h"
#include "pagekit/SpellWordVoice.h"
#include "scene/FadeTransition.h"
#include "scene/Scene.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "util/LocalizedString.h"
#include "util/SpellPageStyle.h"

namespace {
// The best-score line under the buttons, in design points.
constexpr float kBestFontSize = 36;
constexpr float kBestGap = 24;
// The speaker button's scale, as the word book's "+" beside the same line.
constexpr float kSpeakerScale = 0.6f;
}  // namespace

SpellResultShell::SpellResultShell(SPELL_GAME_TYPE type, int score, MakeGame makeGame, const char* owner)
    : type_(type), score_(score), makeGame_(std::move(makeGame)), owner_(owner) {}

// Defined here because the header only declares SpellWordVoice, and destroying the unique_ptr
// needs the complete type.
SpellResultShell::~SpellResultShell() = default;

qe::Label* SpellResultShell::addVoice(qe::Node* page, const std::string& word, float x, float& y) {
    voice_ = std::make_unique<SpellWordVoice>(word);
    phoneticLine_ = spellPhoneticLine(page, x, y);
    qe::ImageButton* speaker =
        qe::ImageButton::create(kSpellSpeakerPicture, spellPressedPicture(kSpellSpeakerPicture));
    // The callback holds a bare `this`, so the shell must live at least as long as the button.
    speaker->setCallback([this](qe::MenuItem*) { sayWord(); });
    const float scale = kSpeakerScale * spellLayoutScale();
    speaker->setScale(scale);
    // The centre lies one scaled width from the left edge, which leaves half a width free: a
    // picture 100 wide at scale 0.6 is centred at 60 and spans 30 to 90.
    speaker->setPosition(speaker->contentSize().width * scale, phoneticLine_->position().y);
    qe::Menu* menu = qe::Menu::create(speaker);
    menu->setPosition(0, 0);
    page->addChild(menu);
    return phoneticLine_;
}

qe::Label* SpellResultShell::addBest(qe::Node* page, const qe::Menu* buttons) {
    const float s = spellLayoutScale();
    float bottom = qe::Director::shared().winSize().height;
    // Finds the lowest button edge. Positions are read in the menu's own coordinates, so the menu
    // has to sit at the page's origin. At scale 0.5, a button 100 high at y 200 ends at 175, and
    // the label's top comes 12 lower, at 163.
    for (const qe::Node* button : buttons->children())
        bottom = std::min(bottom, button->position().y - button->contentSize().height * button->scaleY() / 2);
    SpellHighScore* scores = SpellHighScore::sharedHighScore();
    const bool newBest = scores->isNewBest(type_, score_);
    LocalizedString* strings = LocalizedString::sharedInstance();
    qe::Label* best =
        qe::Label::create(newBest ? std::string(strings->getLocString("new_record"))
                                  : strings->getLocalizedString("best_score", scores->getHighScore(type_)),
                          kSpellLetterFont, kBestFontSize * s);
    best->setColor(newBest ? kSpellLastSecondsRed : kSpellGreyDark);
    best->setPosition(qe::Director::shared().winSize().width / 2,
                      bottom - kBestGap * s - best->contentSize().height / 2);
    page->addChild(best);
    return best;
}

void SpellResultShell::sayWord() {
    if (voice_)
        voice_->say();
}

void SpellResultShell::entered() {
    KvAdManager::sharedManager()->startShowAds();
}

// Puts the voice on stage; until then sayWord() stays silent. A later call, after the page
// returns, neither speaks nor transcribes again, since the voice remembers its first entry.
void SpellResultShell::entryFinished() {
    if (voice_)
        spellStartVoice(*voice_, phoneticLine_);
}

void SpellResultShell::exitStarted() {
    KvAdManager::sharedManager()->stopShowAds();
    if (voice_)
        voice_->leave();
}

// Repeating leave() after exitStarted() is harmless: it just clears the stage flag, the queued
// playback and the transcription callback.
void SpellResultShell::exited() {
    if (voice_)
        voice_->leave();
}

void SpellResultShell::back() {
    spellGoBack();
}

void SpellResultShell::replay() {
    SpellMusic::sharedMusic()->playBtnVoice();
    // An empty `makeGame_` is treated like a failed build: null is passed on, and the log line
    // follows when the switch reports false.
    if (!spellReplaceWithGame(makeGame_ ? makeGame_() : nullptr))
        qe::log("%s: a new game of mode %d could not be built; back to the menu", owner_,
                static_cast<int>(type_));
}

void SpellResultShell::showBoard() const {
    spellShowBoard(type_);
}

void SpellResultShell::share() const {
    spellShareResult(type_, score_);
}
