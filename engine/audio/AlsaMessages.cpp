/*
 * Looks up ALSA's error-handler setter at run time and installs a handler that formats each
 * message for the engine log.
 */
#include "audio/AlsaMessages.h"

// First: ALSA's header uses va_list without including its header.
#include <cstdarg>

#include <alsa/error.h>

#include <cstdio>
#include <mutex>

#include "base/Log.h"
#include "base/SharedLibrary.h"

namespace qe {

namespace {

void toLog(const char* file, int line, const char* function, int error, const char* format, ...) {
    // Longer messages are cut to 511 characters plus the terminator.
    char text[512];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    (void)file;
    (void)line;
    if (error != 0)
        log("audio: ALSA %s: %s (error %d)", function ? function : "", text, error);
    else
        log("audio: ALSA %s: %s", function ? function : "", text);
}

}  // namespace

void routeAlsaMessagesToLog() {
    static std::once_flag once;
    // Concurrent callers wait until the first finishes; a failed bind is not retried.
    std::call_once(once, [] {
        SharedLibrary& library =
            SharedLibrary::open("libasound.so.2", "its messages are not routed to the log");
        // An unevaluated decltype needs only ALSA's header, so this creates no link-time
        // dependency on the library.
        decltype(&snd_lib_error_set_handler) setHandler = nullptr;
        if (library.bind(setHandler, "snd_lib_error_set_handler"))
            setHandler(toLog);
    });
}

}  // namespace qe
