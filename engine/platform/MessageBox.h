// A text under a title, shown to the player.
//
// With a window and not headless, SDL shows a modal box over the window (the call blocks
// until the player closes it). Otherwise, or when SDL cannot show one, the box becomes one
// log line "message box: <title>: <text>". Tests replace the presenter to capture boxes.
#pragma once

#include <functional>
#include <string>

struct SDL_Window;

namespace qe {

using MessageBoxPresenter = std::function<void(const std::string& text, const std::string& title)>;

class MessageBox {
public:
    // Shows `text` under `title` through the current presenter.
    static void show(const std::string& text, const std::string& title);
    // Replaces the presenter; null restores the default (SDL box or log line).
    static void setPresenter(MessageBoxPresenter presenter);
    // The window the box belongs to; null when there is none. Not owned; the host clears
    // it before destroying the window.
    static void setWindow(SDL_Window* window);
    // True (the default) keeps boxes in the log even when a window exists.
    static void setHeadless(bool headless);
};

// Shows a message box; the same as MessageBox::show.
void showMessageBox(const std::string& text, const std::string& title);

}  // namespace qe
