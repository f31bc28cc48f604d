// What every result page does the same way around its own content: the banner ad while the
// page is on stage, the revealed word's voice and its IPA line, the back, replay, board and
// share buttons' work, and the keys (Escape is back, Enter is replay).
//
// A result page holds one and forwards its stage events and its handlers to it; the layout
// of the page's own content stays the page's.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/SPELL_GAME_TYPE.h"

namespace qe {
class Label;
class Menu;
class Node;
class Scene;
}  // namespace qe
class SpellWordVoice;

class SpellResultShell {
public:
    // Makes the page container of a new game of the page's mode; null when it cannot be built.
    using MakeGame = std::function<qe::Scene*()>;

    // The result of a game of `type` that scored `score`; `owner` names the page in log lines.
    SpellResultShell(SPELL_GAME_TYPE type, int score, MakeGame makeGame, const char* owner);
    ~SpellResultShell();
    SpellResultShell(const SpellResultShell&) = delete;
    SpellResultShell& operator=(const SpellResultShell&) = delete;

    // Gives the page the voice of `word` and its IPA line, centred at `x` just below the
    // running height `y` of `page` (which moves down by the line), with a speaker button at
    // the line's left end that says the word again; returns the line.
    qe::Label* addVoice(qe::Node* page, const std::string& word, float x, float& y);
    // Whether the page has a voice (a result with a word).
    bool hasVoice() const { return voice_ != nullptr; }
    // Says the word again (a tile, Space); nothing without a voice.
    void sayWord();

    // Under the page's row of buttons (`buttons`, a menu of `page`), the mode's best score,
    // or "New best!" when this game set it; returns the label.
    qe::Label* addBest(qe::Node* page, const qe::Menu* buttons);

    // The page's stage events, after the layer's own handling.
    // onEnter: the banner ad shows.
    void entered();
    // onEnterTransitionDidFinish: the word is said and transcribed, the first time.
    void entryFinished();
    // onExitTransitionDidStart: the banner ad goes, and speech arriving later is dropped.
    void exitStarted();
    // onExit: speech arriving later is dropped.
    void exited();

    // The back button and Escape: the button sound, then the page below (the menu).
    void back();
    // The replay button and Enter: the button sound, then a new game of the mode in place of
    // the page through the result fade; back to the menu with a log line when none can be
    // built.
    void replay();
    // The board of the mode.
    void showBoard() const;
    // Shares the result when the host can share.
    void share() const;

private:
    const SPELL_GAME_TYPE type_;
    const int score_;
    MakeGame makeGame_;
    const char* owner_;
    std::unique_ptr<SpellWordVoice> voice_;
    qe::Label* phoneticLine_ = nullptr;
};
