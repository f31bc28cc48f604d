/*
 * Turns the test page into a listening game by overriding its steps. drawWord fetches a word
 * together with the spellings accepted for it, showQuestion puts the prompt up and has the word
 * spoken, and isRightAnswer checks against the stored spellings. A right answer swaps the prompt
 * for the meaning in the same label, so each new question has to write the prompt again. The word
 * source lives as long as the page, while the voice is replaced for each word.
 */
#include "learning/SpellDictationPage.h"

#include "base/Log.h"
#include "data/SPELL_GAME_TYPE.h"
#include "data/WordDB.h"
#include "learning/SpellLearnPage.h"
#include "pagekit/SpellLearnStyle.h"
#include "pagekit/SpellWordVoice.h"
#include "scene/Scene.h"
#include "testmode/SpellTestScorePage.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "util/SpellMeaningLines.h"
#include "util/SpellPageStyle.h"

qe::Scene* SpellDictationPage::scene() {
    return SpellLearnPage::sceneOf<SpellDictationPage>("SpellDictationPage");
}

SpellDictationPage::SpellDictationPage() : Creatable(SPELL_GAME_DICTATION) {}
SpellDictationPage::~SpellDictationPage() = default;

const char* SpellDictationPage::promptText(bool chinese) {
    return chinese ? "听发音，拼出单词" : "LISTEN AND SPELL";
}

bool SpellDictationPage::init() {
    if (!SpellTestPage::init())
        return false;
    const float s = spellLayoutScale();
    speakerButton = qe::ImageButton::create(kSpellSpeakerPicture, spellPressedPicture(kSpellSpeakerPicture),
                                            this, &SpellDictationPage::speaker_toggled);
    speakerButton->setScale(1.2f * s);
    const qe::Vec2 meaning = meaningLabel->position();
    // Under the prompt, at the foot of the meaning's box, which shows the meaning after a
    // right answer.
    speakerButton->setPosition(meaning.x, meaning.y - meaningLabel->contentSize().height / 2);
    // The menu sits at the page's origin, so the button keeps the place worked out from the
    // label's position.
    qe::Menu* menu = qe::Menu::create(speakerButton);
    menu->setPosition(0, 0);
    addChild(menu);
    meaningLabel->setString(promptText(spellLanguageIsChinese()));
    // The prompt and the meaning after an answer are read: the learning pages' ink.
    meaningLabel->setColor(kSpellLearnInk);
    return true;
}

void SpellDictationPage::onExit() {
    // There is no voice until the first question is shown, so a page left before that has nothing
    // to end.
    if (voice_)
        voice_->leave();
    SpellTestPage::onExit();
}

std::unique_ptr<SpellWord> SpellDictationPage::drawWord() {
    // Made once and kept, because it holds the game's count and list of asked words; a new one per
    // draw would stay in the easy band and could repeat words.
    if (!words_)
        words_ = std::make_unique<SpellDictationWords>(*WordDB::sharedDB());
    std::unique_ptr<SpellWord> word = words_->next();
    // Without a word the list is emptied, so the last word's spellings do not linger.
    spellings_ = word ? words_->spellingsOf(word->word) : std::vector<std::string>{};
    return word;
}

void SpellDictationPage::showQuestion() {
    // The meaning label holds the prompt; the word is heard, not read.
    meaningLabel->setString(promptText(spellLanguageIsChinese()));
    // The previous word's voice is ended before its object is replaced.
    if (voice_)
        voice_->leave();
    voice_ = std::make_unique<SpellWordVoice>(curWord->word);
    voice_->enter(WordDB::sharedDB()->phoneticOf(curWord->word), [](const std::string&) {});
}

bool SpellDictationPage::isRightAnswer(const std::string& typed) {
    // The typed word may differ from curWord: with "their" asked, "there" passes if the list gives
    // both the same sound, and the meaning shown is still that of "their".
    return curWord && SpellDictationWords::accepts(spellings_, typed);
}

void SpellDictationPage::answeredRight() {
    meaningLabel->setString(std::string(curWord->word) + "\n" + spellMeaningByParts(curWord->cndesc));
}

qe::Scene* SpellDictationPage::resultScene() {
    // curWord is null when the game ended for want of a word; the result page then gets empty
    // texts.
    SpellTestScorePage* result = SpellTestScorePage::create(
        gameType, score, color, curWord ? curWord->word : "", curWord ? curWord->cndesc : "");
    if (!result)
        return SpellTestPage::resultScene();
    result->replayScene = [] { return SpellDictationPage::scene(); };
    qe::Scene* container = qe::Scene::create();
    container->addChild(result);
    return container;
}

void SpellDictationPage::speaker_toggled(qe::Ref*) {
    if (voice_)
        voice_->say();
}

void SpellDictationPage::keyTyped(char ch) {
    // Digits are caught before the test page sees them, so they are never taken as typed letters.
    if (ch >= '0' && ch <= '9') {
        speaker_toggled(nullptr);
        return;
    }
    SpellTestPage::keyTyped(ch);
}
