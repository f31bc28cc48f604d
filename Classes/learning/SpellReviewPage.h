// The review of the word book's due words: each is asked as the test game asks a word (its
// meaning shown, the countdown of 750 ticks), but spelled on tiles that hold the word's own
// letters, shuffled, as in the classic game. Right before the time runs out moves the word a
// box up; a word whose time runs out is shown and goes back to the first box. Every due word
// is asked once; then the page says how many were right and goes back to the menu.
//
// The session's day is read once, when the page is built (SpellReviewWords). Keys (desktop
// play): a letter taps the first tile that shows it, Backspace deletes, Enter checks,
// Escape goes back (the words answered so far keep their new place).
#pragma once

#include <memory>
#include <string>

#include "base/Create.h"
#include "learning/SpellReviewWords.h"
#include "testmode/SpellTestPage.h"

namespace qe {
class Scene;
}  // namespace qe

class SpellReviewPage : public qe::Creatable<SpellReviewPage, SpellTestPage> {
public:
    // Seconds the missed word stays on show before the next one.
    static constexpr float kMissedSeconds = 1.6f;
    // Seconds the closing line shows before the page goes back to the menu.
    static constexpr float kDoneSeconds = 2.4f;

    // A new page container holding a review of the words due today; null when building fails.
    static qe::Scene* scene();
    SpellReviewPage();
    ~SpellReviewPage() override;

    bool init() override;
    // A letter taps the first tile showing it.
    void keyTyped(char ch) override;

    const SpellReviewWords& session() const { return *session_; }
    // The closing line ("3 OF 4 RIGHT").
    static std::string doneText(int right, int total, bool chinese);

protected:
    std::unique_ptr<SpellWord> drawWord() override;
    void showQuestion() override;
    // Only the word itself: the meaning asks for it, and its letters allow no other.
    bool isRightAnswer(const std::string& typed) override;
    void answeredRight() override;
    void timeRanOut() override;
    void endWithoutWord() override;

private:
    std::unique_ptr<SpellReviewWords> session_;
    bool done_ = false;
};
