// The desktop host: `quorble [flags]` (quorble --help lists them).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "HeadlessHost.h"
#include "HostOptions.h"
#include "WindowHost.h"
#include "app/QuorbleIdentity.h"

namespace {

// Writes `text` to standard output: 0, or 1 with the reason when it could not (a full
// disk, a closed pipe), so a caller never takes a lost text for a printed one.
int printed(const char* text) {
    errno = 0;
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    std::fprintf(stderr, "quorble: cannot write to standard output: %s\n",
                 errno != 0 ? std::strerror(errno) : "write failed");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // One malloc arena for every thread. The game's workers (pictures, the word list, sound,
    // requests) allocate little and briefly, and glibc's arena a thread kept each picture
    // worker's freed memory resident: 3 MiB more at the menu.
    mallopt(M_ARENA_MAX, 1);
#endif
    qe::setAppIdentity(quorbleIdentity());
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = HostOptions::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "quorble: %s\n", error.c_str());
        return 2;
    }
    if (options->help)
        return printed(HostOptions::usage());
    if (options->version)
        return printed("quorble " QUORBLE_VERSION "\n");
    return options->headless ? runHeadless(*options) : runWindow(*options);
}
