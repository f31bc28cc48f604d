// Receives the keys of the device and the desktop keyboard: the back and menu keys (Escape
// and F1 on the desktop), Backspace, Enter, Space, the left and right arrows and typed
// letters and digits.
#pragma once

namespace qe {

class Ref;

enum class Key { Back, Menu, Backspace, Enter, Space, Left, Right, Typed };

// Whether `ch` is a character that reaches KeyHandler::keyTyped: an ASCII letter or digit.
constexpr bool isTypedKey(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

class KeyHandler {
public:
    virtual ~KeyHandler() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
    virtual void keyBackspaceClicked() {}
    virtual void keyEnterClicked() {}
    virtual void keySpaceClicked() {}
    virtual void keyLeftClicked() {}
    virtual void keyRightClicked() {}
    // One ASCII letter or digit, as typed (case kept).
    virtual void keyTyped(char ch) { (void)ch; }
    // The object to keep alive while a call runs (a layer returns itself), or null.
    virtual Ref* keyHandlerOwner() { return nullptr; }
};

}  // namespace qe
