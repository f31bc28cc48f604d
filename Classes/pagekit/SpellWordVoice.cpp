#include "pagekit/SpellWordVoice.h"

#include <utility>

#include "audio/AudioEngine.h"
#include "data/SpellMusic.h"
#include "data/WordDB.h"
#include "speech/SpeechSynthesizer.h"
#include "ui/Label.h"
#include "util/SpellIpa.h"
#include "util/SpellPageStyle.h"

namespace {

// The one shipped face with the IPA letters; the others lack most of them.
constexpr const char* kPhoneticFont = "fonts/DejaVuSans.ttf";
constexpr float kPhoneticSize = 26;
// Lighter than the meaning, and still 4.6 : 1 on the page colour.
constexpr qe::Color3B kPhoneticColor{104, 100, 94};
constexpr float kPhoneticGap = 10;

}  // namespace

struct SpellWordVoice::State {
    std::string word;
    bool onStage = false;
    bool entered = false;
    bool pending = false;
    bool failed = false;
    bool playWhenReady = false;
    std::shared_ptr<const qe::PcmSound> sound;
    ShowTranscription show;

    void play() const {
        if (onStage && sound && SpellMusic::sharedMusic()->musicEffectOn)
            qe::AudioEngine::shared().playSound(sound, word);
    }

    // Queues the synthesis; the handler holds the state, not the page.
    static void request(const std::shared_ptr<State>& state, qe::SpeechWant want) {
        state->pending = true;
        qe::SpeechSynthesizer::shared().request(state->word, want, [state](const qe::Speech& speech) {
            state->pending = false;
            if (!speech.ok()) {
                state->failed = true;
                return;
            }
            if (speech.sound)
                state->sound = speech.sound;
            if (!state->onStage)
                return;
            if (!speech.ipa.empty() && state->show)
                state->show(spellDictionaryIpa(speech.ipa));
            state->show = nullptr;
            if (state->playWhenReady)
                state->play();
            state->playWhenReady = false;
        });
    }
};

SpellWordVoice::SpellWordVoice(std::string word) : state_(std::make_shared<State>()) {
    state_->word = std::move(word);
}

SpellWordVoice::~SpellWordVoice() {
    leave();
}

const std::string& SpellWordVoice::word() const {
    return state_->word;
}

void SpellWordVoice::enter(const std::string& known, ShowTranscription show) {
    state_->onStage = true;
    if (state_->entered || state_->word.empty())
        return;
    state_->entered = true;
    if (!known.empty() && show)
        show(known);
    else
        state_->show = std::move(show);
    const bool speak = SpellMusic::sharedMusic()->musicEffectOn;
    const bool transcribe = state_->show != nullptr;
    if (!speak && !transcribe)
        return;
    state_->playWhenReady = speak;
    State::request(state_, speak && transcribe ? qe::SpeechWant::Both
                           : speak             ? qe::SpeechWant::Sound
                                               : qe::SpeechWant::Transcription);
}

void SpellWordVoice::standBy() {
    state_->onStage = true;
    state_->entered = true;
}

void SpellWordVoice::leave() {
    state_->onStage = false;
    state_->playWhenReady = false;
    state_->show = nullptr;
}

void SpellWordVoice::say() {
    if (!state_->onStage || state_->failed || !SpellMusic::sharedMusic()->musicEffectOn)
        return;
    if (state_->sound) {
        state_->play();
        return;
    }
    state_->playWhenReady = true;
    if (!state_->pending)
        State::request(state_, qe::SpeechWant::Sound);
}

qe::Label* spellPhoneticLine(qe::Node* parent, float x, float& y) {
    qe::Label* line = qe::Label::create(" ", kPhoneticFont, kPhoneticSize * spellLayoutScale());
    line->setName("phonetic");
    line->setColor(kPhoneticColor);
    const float height = line->contentSize().height;
    line->setPosition(x, y - height / 2);
    parent->addChild(line);
    // A gap under it, so its box never touches the meaning's below.
    y -= height + kPhoneticGap * spellLayoutScale();
    return line;
}

void spellStartVoice(SpellWordVoice& voice, qe::Label* line) {
    // The page owns the voice and the line: the voice drops `show` when the page leaves,
    // so the line outlives every call. The dictionary's transcription comes first; the
    // synthesizer's only for a word it has none for.
    voice.enter(WordDB::sharedDB()->phoneticOf(voice.word()), [line](const std::string& ipa) {
        if (line)
            line->setString("/" + ipa + "/");
    });
}
