// The host's native share sheet. Each operation forwards to the host's part with the suffix
// "_at_native"; callers share only when available() is true. The phone host has none: there
// sharing reports itself unavailable and does nothing. The desktop puts the text on the
// clipboard and shows a toast saying so.
#pragma once

class KvShare {
public:
    // Whether the host can share a text.
    static bool available() { return available_at_native(); }
    // Shares `text` through the host (a no-op when unavailable).
    static void share(const char* text) { share_at_native(text); }

private:
    static bool available_at_native();
    static void share_at_native(const char* text);
};
