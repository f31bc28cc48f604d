// The touch priorities of every layer, menu and widget, in one table, so the order in
// which they see a touch is decided in one place. Smaller comes first; handlers of equal
// priority go in order of arrival (TouchDispatcher).
//
// Read from the top: observers and scroll views see every touch before the buttons inside
// them; dialogs come before the page's menus; a modal layer (the pause layer) comes after
// the menus but blocks the control buttons (the letter tiles) below it; a menu that lives
// in a scroll view registers after the view, so a drag always reaches the view.
#pragma once

namespace qe {

struct TouchPriority {
    // The buttons of a question that holds the whole window, then its cover, which takes
    // every other touch before even the scroll views below can see it.
    static constexpr int kBlockingDialogButtons = -257;
    static constexpr int kBlockingDialog = -256;
    // Sees every touch first, only to look at it (a page view logging its drags).
    static constexpr int kObserver = -255;
    // A scroll view that holds buttons: it must see the drag before they claim it.
    static constexpr int kScrollView = -255;
    // A dialog shown over a page: its buttons come before the page's own menus.
    static constexpr int kDialog = -192;
    // Ordinary menus of a page.
    static constexpr int kMenu = -128;
    // A layer that asks for nothing else; the engine's scroll view by default.
    static constexpr int kDefault = 0;
    // A layer that takes every touch the tiles would get (the pause and time-up layer).
    static constexpr int kModal = 0;
    // Control buttons: the letter tiles and other push buttons.
    static constexpr int kControlButton = 1;
    // A menu inside a scroll view, after the view.
    static constexpr int kScrolledMenu = 1;
};

}  // namespace qe
