// A menu item that cycles through image buttons (on/off switches): it shows the button at
// selectedIndex(); each activation moves to the next one (wrapping) and then calls the
// callback with the toggle. The content size is the shown button's.
#pragma once

#include <vector>

#include "ui/ImageButton.h"

namespace qe {

class ToggleButton : public MenuItem {
public:
    static ToggleButton* create(const std::vector<ImageButton*>& buttons, Callback callback = {});
    template <class T, class Arg>
    static ToggleButton* create(const std::vector<ImageButton*>& buttons, T* target, void (T::*fn)(Arg*)) {
        ToggleButton* toggle = create(buttons);
        toggle->setTarget(target, fn);
        return toggle;
    }

    const char* engineClass() const override { return "ToggleButton"; }

    // Appends a button to the cycle.
    void addButton(ImageButton* button);
    const std::vector<ImageButton*>& buttons() const { return buttons_; }
    // Shows button `index`; out-of-range indices are ignored with a log line.
    void setSelectedIndex(int index);
    int selectedIndex() const { return index_; }
    ImageButton* selectedButton() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    std::vector<ImageButton*> buttons_;  // children, so retained
    int index_ = -1;
};

}  // namespace qe
