#include "DesktopHostServices.h"

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "base/Log.h"

DesktopHostServices::DesktopHostServices(std::function<void()> onLeave) : onLeave_(std::move(onLeave)) {}

void DesktopHostServices::leaveApp() {
    qe::log("host: leaving the app");
    if (onLeave_)
        onLeave_();
}

bool DesktopHostServices::isOpenableLink(const std::string& link) {
    for (const char* scheme : {"https://", "http://", "market://"}) {
        const std::size_t n = std::strlen(scheme);
        if (link.size() > n && link.compare(0, n, scheme) == 0) {
            // Control characters have no business in a link and could confuse the opener.
            for (unsigned char c : link) {
                if (c < 0x20 || c == 0x7f)
                    return false;
            }
            return true;
        }
    }
    return false;
}

namespace {

// Whether `program` can be started: a path to an executable, or a name found in PATH.
bool canRun(const std::string& program) {
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

}  // namespace

void DesktopHostServices::openAppMarket(const std::string& link) {
    if (link.empty()) {
        qe::log("host: no store link is configured; the app market stays closed");
        return;
    }
    if (!isOpenableLink(link)) {
        qe::log("host: refusing to open \"%s\": a store link starts with https://, http:// or market://",
                link.c_str());
        return;
    }
    if (!canRun(opener_)) {
        qe::log("host: cannot open the app market: %s is not installed (Debian package xdg-utils)",
                opener_.c_str());
        return;
    }
    // Everything the child needs is prepared before fork(): after it only exec and _exit.
    const std::string program = opener_;
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(link.c_str()), nullptr};
    const pid_t child = fork();
    if (child < 0) {
        qe::log("host: cannot start %s: %s", program.c_str(), std::strerror(errno));
        return;
    }
    if (child == 0) {
        // The grandchild runs the opener; the child exits at once so nothing is left to
        // reap and the game never waits for the browser.
        if (fork() == 0) {
            setsid();
            execvp(argv[0], argv);
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    qe::log("host: opening the app market at %s", link.c_str());
}

bool DesktopHostServices::copyToClipboard(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        qe::log("host: no clipboard without a window");
        return false;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        qe::log("host: cannot set the clipboard: %s", SDL_GetError());
        return false;
    }
    return true;
}
