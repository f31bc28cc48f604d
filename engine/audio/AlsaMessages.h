// The sound library's own messages. ALSA writes its complaints (no sound card, an unknown
// device: eight lines on every launch of a machine without one) straight to standard error,
// where a player reads them as the game's errors. Routed here, they are log lines like the
// game's own: in the log file, and on standard error only with -v.
#pragma once

namespace qe {

// Hands ALSA's messages to the engine's log from now on, for the process. Loads the
// library (as SDL's audio would) only when called: call it just before the audio device
// is first opened. Without the library, nothing is done. Safe on any thread; once.
void routeAlsaMessagesToLog();

}  // namespace qe
