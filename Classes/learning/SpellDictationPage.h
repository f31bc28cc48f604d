// The listen-and-spell game (mode 11): the test game's page, tiles, countdown and end, with
// the word spoken instead of its meaning shown. Each word is said when it is asked; the
// speaker button under the prompt, or a digit key, says it again. Every spelling of the word
// list that sounds the same is right (SpellDictationWords); after a right answer its meaning
// shows while the "+1" flies. The first word whose time runs out ends the game: its best
// score, board and result page are those of mode 11, and the missed word goes into the word
// book like any other.
//
// Keys (desktop play): letters type, a digit says the word again, Backspace deletes, Enter
// checks, Escape goes back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Create.h"
#include "learning/SpellDictationWords.h"
#include "testmode/SpellTestPage.h"

namespace qe {
class ImageButton;
class Scene;
}  // namespace qe

class SpellWordVoice;

class SpellDictationPage : public qe::Creatable<SpellDictationPage, SpellTestPage> {
public:
    // A new page container holding a new listen-and-spell game; null when building fails.
    static qe::Scene* scene();
    SpellDictationPage();
    ~SpellDictationPage() override;

    bool init() override;
    void onExit() override;
    // Says the word being asked again.
    void speaker_toggled(qe::Ref* sender);
    // A digit says the word again; letters type as in the test game.
    void keyTyped(char ch) override;

    // The spellings accepted for the word being asked.
    const std::vector<std::string>& spellings() const { return spellings_; }
    qe::ImageButton* speakerButton = nullptr;

    static const char* promptText(bool chinese);

protected:
    std::unique_ptr<SpellWord> drawWord() override;
    void showQuestion() override;
    bool isRightAnswer(const std::string& typed) override;
    void answeredRight() override;
    qe::Scene* resultScene() override;

private:
    std::unique_ptr<SpellDictationWords> words_;
    std::vector<std::string> spellings_;
    std::unique_ptr<SpellWordVoice> voice_;
};
