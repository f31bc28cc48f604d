// A push button with a background and a title per state (normal, highlighted while a
// touch is down on it, disabled, selected), reporting touch events to handlers.
//
// Anchor (0.5, 0.5); the background and the title are centred on the button. With
// adjustBackgroundImage on (the default) the backgrounds are resized to the title plus
// margins, at least the preferred size; with it off they keep their own size and the
// button takes the size of its background (scale included).
//
// Touches: a targeted handler at TouchPriority::kControlButton that swallows the touches it claims. It claims
// a touch that begins on the enabled, visible button and then reports, to the handlers
// registered for each event: TouchDown; TouchDragInside/TouchDragOutside on every move
// (TouchDragEnter/TouchDragExit when crossing the edge); TouchUpInside or TouchUpOutside at
// the end; TouchCancel when the system cancels the touch.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "base/RefPtr.h"
#include "scene/Layer.h"
#include "ui/Label.h"
#include "ui/NineSlice.h"

namespace qe {

enum class ControlState { Normal, Highlighted, Disabled, Selected };

// Bit flags; handlers subscribe to any combination.
enum ControlEvent : unsigned {
    kControlEventTouchDown = 1u << 0,
    kControlEventTouchDragInside = 1u << 1,
    kControlEventTouchDragOutside = 1u << 2,
    kControlEventTouchDragEnter = 1u << 3,
    kControlEventTouchDragExit = 1u << 4,
    kControlEventTouchUpInside = 1u << 5,
    kControlEventTouchUpOutside = 1u << 6,
    kControlEventTouchCancel = 1u << 7,
};

class ControlButton : public Layer {
public:
    using Handler = std::function<void(ControlButton*, ControlEvent)>;

    // `title` (may be null: no title) over `background` (may be null) for the normal state.
    static ControlButton* create(Label* title, NineSlice* background);
    // A title label of its own, no background.
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);

    bool init() override;
    // init(), then the title and the normal background.
    bool initWithLabelAndBackground(Label* title, NineSlice* background);
    const char* engineClass() const override { return "ControlButton"; }

    // ---- Look -------------------------------------------------------------------------
    // The background shown in `state` (null clears it; the normal one stands in).
    void setBackgroundForState(NineSlice* background, ControlState state);
    NineSlice* backgroundForState(ControlState state) const;
    // The title text shown in `state` (the normal one stands in when unset).
    void setTitleForState(const std::string& title, ControlState state);
    std::string titleForState(ControlState state) const;
    void setTitleColorForState(Color3B color, ControlState state);
    Color3B titleColorForState(ControlState state) const;
    Label* titleLabel() const { return title_.get(); }
    // The title label's anchor; the label's anchor point sits at the button's centre.
    void setTitleAnchor(Vec2 anchor);
    Vec2 titleAnchor() const { return titleAnchor_; }
    // The least size when backgrounds are adjusted to the title.
    void setPreferredSize(Size size);
    Size preferredSize() const { return preferredSize_; }
    // Off: the backgrounds keep their own size instead of fitting the title.
    void setAdjustBackgroundImage(bool adjust);
    bool doesAdjustBackgroundImage() const { return adjustBackground_; }
    // Space around the title when adjusting, in points each side.
    void setMargins(float horizontal, float vertical);

    // ---- State ------------------------------------------------------------------------
    ControlState state() const;
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    // Whether a touch it claimed is down now.
    bool isPushed() const { return pushed_; }

    // ---- Events -----------------------------------------------------------------------
    // Calls `handler` for each event in `events` (a mask of ControlEvent).
    void addHandler(unsigned events, Handler handler);
    // `fn` of `target` (not retained; it must outlive the button or remove its handlers),
    // taking the button as any pointer type it converts to, with or without the event.
    template <class T, class Arg>
    void addTarget(T* target, void (T::*fn)(Arg*, ControlEvent), unsigned events) {
        addHandler(events,
                   [target, fn](ControlButton* b, ControlEvent e) { (target->*fn)(cast<Arg>(b), e); });
    }
    template <class T, class Arg>
    void addTarget(T* target, void (T::*fn)(Arg*), unsigned events) {
        addHandler(events, [target, fn](ControlButton* b, ControlEvent) { (target->*fn)(cast<Arg>(b)); });
    }
    // Drops the handlers of every event in `events`.
    void removeHandlers(unsigned events);
    // Sends `event` to its handlers as a touch would.
    void sendEvent(ControlEvent event);

    // Whether the world point lies on the button (full transform, clipping parents too).
    bool hitTest(Vec2 world) const;

    bool touchBegan(Touch& touch, const TouchEvent& event) override;
    void touchMoved(Touch& touch, const TouchEvent& event) override;
    void touchEnded(Touch& touch, const TouchEvent& event) override;
    void touchCancelled(Touch& touch, const TouchEvent& event) override;
    void onExit() override;
    void visit(Renderer& renderer, const Affine& parentToWorld) override;

private:
    template <class Arg>
    static Arg* cast(ControlButton* b) {
        if constexpr (std::is_convertible_v<ControlButton*, Arg*>) {
            return b;
        } else {
            return dynamic_cast<Arg*>(b);
        }
    }
    void needsLayout();
    // Lays out again when a background was scaled after it was handed over.
    void refreshIfStale();

    RefPtr<Label> title_;
    std::map<ControlState, RefPtr<NineSlice>> backgrounds_;
    // Each background's size when it was handed over, restored when not adjusting.
    std::map<const NineSlice*, Size> ownSizes_;
    std::map<ControlState, std::string> titles_;
    std::map<ControlState, Color3B> titleColors_;
    std::vector<std::pair<unsigned, Handler>> handlers_;
    Vec2 titleAnchor_{0.5f, 0.5f};
    Size preferredSize_;
    float marginH_ = 24, marginV_ = 12;
    bool adjustBackground_ = true;
    bool enabled_ = true, selected_ = false, highlighted_ = false;
    bool pushed_ = false;
    bool inside_ = false;
};

}  // namespace qe
