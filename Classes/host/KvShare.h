// The host's native share sheet. Each operation forwards to the host's part with the suffix
// "_at_native"; callers share only when available() is true. The phone host has none: there
// sharing reports itself unavailable and does nothing. The desktop puts the text on the
// clipboard and shows a toast saying so.
#pragma once

#include <cstdint>
#include <string>

// The game's mode number (data/SPELL_GAME_TYPE.h); a bridge needs no more of the game.
enum SPELL_GAME_TYPE : std::int32_t;

class KvShare {
public:
    // Whether the host can share a text.
    static bool available() { return available_at_native(); }
    // Shares `text` through the host (a no-op when unavailable).
    static void share(const char* text) { share_at_native(text); }

    // What a result page shares of a game of `type` that ended on `score` (`newBest`: the
    // score beat the mode's best); empty when there is nothing to share (with a log line).
    // The desktop says what happened in the device language, followed by the result share
    // link when one is set; the phone host's text is the fixed sentence followed by the
    // link, and nothing without a link.
    static std::string resultText(SPELL_GAME_TYPE type, int score, bool newBest) {
        return result_text_at_native(type, score, newBest);
    }

private:
    static std::string result_text_at_native(SPELL_GAME_TYPE type, int score, bool newBest);
    static bool available_at_native();
    static void share_at_native(const char* text);
};
