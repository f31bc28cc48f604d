/*
 * Routes a message to the installed presenter or, without one, to an SDL box or the log.
 * Presenter, window and headless flag share one state object that is not locked, and show() reads
 * it anew on each call, so a change applies from the next message on.
 */
#include "platform/MessageBox.h"

#include <SDL.h>

#include "base/Log.h"

namespace qe {

namespace {

struct MessageBoxState {
    MessageBoxPresenter presenter;
    SDL_Window* window = nullptr;
    bool headless = true;
};

MessageBoxState& state() {
    // Built on first use, so the setters also work during static initialisation.
    static MessageBoxState s;
    return s;
}

void presentByDefault(const std::string& text, const std::string& title) {
    const MessageBoxState& s = state();
    if (s.window && !s.headless) {
        // SDL returns 0 on success; a failure falls through, so the text still reaches the log.
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), s.window) == 0)
            return;
        log("message box: SDL cannot show it (%s)", SDL_GetError());
    }
    log("message box: %s: %s", title.c_str(), text.c_str());
}

}  // namespace

void MessageBox::show(const std::string& text, const std::string& title) {
    // A copy, so a presenter that replaces itself while it runs stays alive.
    const MessageBoxPresenter presenter = state().presenter;
    if (presenter) {
        presenter(text, title);
    } else {
        presentByDefault(text, title);
    }
}

void MessageBox::setPresenter(MessageBoxPresenter presenter) {
    state().presenter = std::move(presenter);
}

void MessageBox::setWindow(SDL_Window* window) {
    state().window = window;
}

void MessageBox::setHeadless(bool headless) {
    state().headless = headless;
}

void showMessageBox(const std::string& text, const std::string& title) {
    MessageBox::show(text, title);
}

}  // namespace qe
