// The process-wide gate that lets a mode button start only one game per page switch.
#pragma once

class SpellTouch {
public:
    // The single gate, made open on first use; it lives until the process ends.
    static SpellTouch* sharedInstance();

    // Opens (true) or closes (false) the gate.
    void setUsable(bool usable);

    // Whether a mode button may start a game now. Read directly by the menu page.
    bool usable = true;

private:
    SpellTouch() = default;
};
