// The host's native share sheet. Each operation forwards to the host's part with the suffix
// "_at_native". Neither host has one: sharing reports itself unavailable and does nothing, so
// callers share only when available() is true.
#pragma once

class KvShare {
public:
    // Whether the host can share a text.
    static bool available() { return available_at_native(); }
    // Shares `text` through the host (a no-op when unavailable).
    static void share(const char* text) { share_at_native(text); }
    // What every result page's share button does: when the host can share, shares `lead`
    // followed directly by the result share link (a build setting); with no link set, one
    // log line and nothing shared.
    static void shareResult(const char* lead);

private:
    static bool available_at_native();
    static void share_at_native(const char* text);
};
