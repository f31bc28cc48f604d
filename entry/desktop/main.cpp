// The desktop host: `quorble [flags]` (quorble --help lists them).
#include <cstdio>
#include <string>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "HeadlessHost.h"
#include "HostOptions.h"
#include "WindowHost.h"
#include "app/QuorbleIdentity.h"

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
    if (options->help) {
        std::fputs(HostOptions::usage(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("quorble %s\n", QUORBLE_VERSION);
        return 0;
    }
    if (!options->scriptPath.empty() && !options->headless) {
        std::fprintf(stderr, "quorble: --script plays in game time and needs --headless\n");
        return 2;
    }
    return options->headless ? runHeadless(*options) : runWindow(*options);
}
