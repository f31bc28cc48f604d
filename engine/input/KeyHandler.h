// Receives the back and menu keys (Escape and the menu key on the desktop).
#pragma once

namespace qe {

class Ref;

enum class Key { Back, Menu };

class KeyHandler {
public:
    virtual ~KeyHandler() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
    // The object to keep alive while a call runs (a layer returns itself), or null.
    virtual Ref* keyHandlerOwner() { return nullptr; }
};

}  // namespace qe
