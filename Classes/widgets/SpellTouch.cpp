#include "widgets/SpellTouch.h"

SpellTouch* SpellTouch::sharedInstance() {
    // Never freed: pages read the gate until the process ends, whatever the exit order.
    static SpellTouch* const instance = new SpellTouch();
    return instance;
}

void SpellTouch::setUsable(bool value) {
    usable = value;
}
