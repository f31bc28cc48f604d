// The revealed word of a result page, spoken and transcribed.
//
// The page starts it when it has entered the stage and stops it when it leaves. Speech is
// made off the main thread by the shared synthesizer and arrives between frames; a result
// that arrives after the page left, or after the voice is gone, plays and shows nothing.
// Sound is made only while the effects switch is on, and played as an effect. A failure
// (no voice data, no sound) is one log line and then silence: the page stays as it is.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace qe {
class Label;
class Node;
}  // namespace qe

class SpellWordVoice {
public:
    using ShowTranscription = std::function<void(const std::string& ipa)>;

    explicit SpellWordVoice(std::string word);
    ~SpellWordVoice();
    SpellWordVoice(const SpellWordVoice&) = delete;
    SpellWordVoice& operator=(const SpellWordVoice&) = delete;

    // The page has entered the stage. The first time, the word is said once and `show` gets
    // its IPA (`known` when the word list has one, else the synthesizer's); later entries
    // only mark the page as on stage.
    void enter(const std::string& known, ShowTranscription show);
    // The page has entered the stage, the word unsaid until say() (a list of words, each
    // said only when tapped).
    void standBy();
    // The page has left: what arrives from now on is dropped.
    void leave();
    // Says the word again: the kept sound at once, or when synthesis is done.
    void say();

    const std::string& word() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The small grey IPA line of a result page: a label (holding a blank until the
// transcription arrives) centred at `x` just below the running height `y`, added to
// `parent`; `y` moves down by the line's height and nothing more.
qe::Label* spellPhoneticLine(qe::Node* parent, float x, float& y);
// Starts `voice` for its page: the transcription (the word list's, else the synthesizer's)
// goes into `line` as "/ipa/".
void spellStartVoice(SpellWordVoice& voice, qe::Label* line);
