/*
 * Keeps a button's look, size and touch state in step. Setters store a value and call needsLayout,
 * which derives the state from the flags, picks the background, title and colour for it, and sets
 * the size and positions from them. A touch is claimed in touchBegan by setting pushed_ and lasts
 * until it ends, is cancelled, or the button is disabled or leaves the scene. Flags and highlight
 * change before the handlers are called, so handlers see the new state.
 */
#include "ui/ControlButton.h"

#include <algorithm>
#include <cmath>

#include "input/Touch.h"
#include "input/TouchPriority.h"
#include "ui/ScrollView.h"

namespace qe {

ControlButton* ControlButton::create(Label* title, NineSlice* background) {
    return make<ControlButton>(&ControlButton::initWithLabelAndBackground, title, background);
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    return create(Label::create(title, fontName, fontSize), nullptr);
}

bool ControlButton::init() {
    if (!Layer::init())
        return false;
    setIgnoreAnchorForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Size());
    setTouchMode(TouchMode::Targeted);
    setTouchPriority(TouchPriority::kControlButton);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // The title and backgrounds are children, so a tint or fade set on the button has to be passed
    // down to reach them.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool ControlButton::initWithLabelAndBackground(Label* title, NineSlice* background) {
    // The qualified call runs this class's own init even when a subclass overrides it.
    if (!ControlButton::init())
        return false;
    if (title) {
        title_ = title;
        // needsLayout rewrites the label from these maps, so without the Normal entries the label
        // would lose its text and turn white.
        titles_[ControlState::Normal] = title->string();
        titleColors_[ControlState::Normal] = title->color();
        addChild(title, 1);
    }
    setBackgroundForState(background, ControlState::Normal);
    needsLayout();
    return true;
}

void ControlButton::setBackgroundForState(NineSlice* background, ControlState state) {
    // Holds a reference, because overwriting or erasing the map entry below could otherwise free
    // the old picture before it is compared and removed.
    RefPtr<NineSlice> old(backgroundForState(state));
    if (background) {
        backgrounds_[state] = background;
        // Recorded only the first time: a picture given to a second state may already have been
        // stretched to fit the title, and its own size would be lost.
        if (!ownSizes_.count(background))
            ownSizes_[background] = background->contentSize();
        if (background->parent() != this)
            addChild(background, -1);
    } else {
        backgrounds_.erase(state);
    }
    // Take the old picture off unless another state still shows it.
    if (old && old.get() != background) {
        // If A serves Normal and Highlighted and B replaces it for Highlighted, A stays a child
        // because Normal still refers to it.
        const bool used = std::any_of(backgrounds_.begin(), backgrounds_.end(),
                                      [&](const auto& entry) { return entry.second == old; });
        if (!used) {
            // The key is a bare pointer, so it must go with the picture; a later one at the same
            // address would otherwise inherit this size.
            ownSizes_.erase(old.get());
            removeChild(old, true);
        }
    }
    needsLayout();
}

// Returns the state's own entry only, null if there is none; needsLayout and refreshIfStale do the
// fallback to Normal themselves.
NineSlice* ControlButton::backgroundForState(ControlState state) const {
    auto it = backgrounds_.find(state);
    return it == backgrounds_.end() ? nullptr : it->second.get();
}

// The text is stored even when the button was created without a label, but then nothing displays
// it.
void ControlButton::setTitleForState(const std::string& title, ControlState state) {
    titles_[state] = title;
    needsLayout();
}

std::string ControlButton::titleForState(ControlState state) const {
    // An empty text that was set counts as found, so it blanks the title for that state instead of
    // falling back.
    if (auto it = titles_.find(state); it != titles_.end())
        return it->second;
    if (auto it = titles_.find(ControlState::Normal); it != titles_.end())
        return it->second;
    return {};
}

void ControlButton::setTitleColorForState(Color3B color, ControlState state) {
    titleColors_[state] = color;
    needsLayout();
}

Color3B ControlButton::titleColorForState(ControlState state) const {
    if (auto it = titleColors_.find(state); it != titleColors_.end())
        return it->second;
    if (auto it = titleColors_.find(ControlState::Normal); it != titleColors_.end())
        return it->second;
    return Color3B::kWhite;
}

void ControlButton::setTitleAnchor(Vec2 anchor) {
    titleAnchor_ = anchor;
    needsLayout();
}

void ControlButton::setPreferredSize(Size size) {
    preferredSize_ = size;
    needsLayout();
}

void ControlButton::setAdjustBackgroundImage(bool adjust) {
    adjustBackground_ = adjust;
    needsLayout();
}

void ControlButton::setMargins(float horizontal, float vertical) {
    marginH_ = horizontal;
    marginV_ = vertical;
    needsLayout();
}

// The order of the tests is the priority: a selected button reads as Highlighted while pressed and
// as Selected again after release, and disabling overrides both.
ControlState ControlButton::state() const {
    if (!enabled_)
        return ControlState::Disabled;
    if (highlighted_)
        return ControlState::Highlighted;
    if (selected_)
        return ControlState::Selected;
    return ControlState::Normal;
}

void ControlButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling drops a touch in progress: with pushed_ cleared, the later move, end or cancel
    // returns early and handlers get no closing event.
    if (!enabled)
        pushed_ = highlighted_ = false;
    needsLayout();
}

void ControlButton::setSelected(bool selected) {
    selected_ = selected;
    needsLayout();
}

void ControlButton::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    needsLayout();
}

void ControlButton::needsLayout() {
    const ControlState s = state();
    NineSlice* shown = backgroundForState(s);
    if (!shown)
        shown = backgroundForState(ControlState::Normal);
    // One picture may be listed under several states. Comparing pointers rather than states gives
    // it the same answer at each entry, so a later entry cannot hide it again.
    for (auto& [st, bg] : backgrounds_)
        bg->setVisible(bg.get() == shown);

    Size titleSize;
    if (title_) {
        // The text has to be set before the label is measured, since the button's size follows
        // from it.
        title_->setString(titleForState(s));
        title_->setColor(titleColorForState(s));
        title_->setAnchorPoint(titleAnchor_);
        titleSize = title_->contentSize();
        titleSize = Size(titleSize.width * title_->scaleX(), titleSize.height * title_->scaleY());
    }

    Size size;
    if (adjustBackground_) {
        // A 100x20 title with margins 24 and 12 needs 148x44; with a preferred size of 200x40 the
        // result is 200x44, each axis taking the larger.
        size = Size(std::max(titleSize.width + 2 * marginH_, preferredSize_.width),
                    std::max(titleSize.height + 2 * marginV_, preferredSize_.height));
        for (auto& [st, bg] : backgrounds_) {
            // The size is divided by the picture's scale so that it covers the button once scaled:
            // 200 wide at scale 2 gets a content width of 100. A zero scale counts as 1 to avoid
            // dividing by zero.
            const float sx = bg->scaleX() != 0 ? bg->scaleX() : 1, sy = bg->scaleY() != 0 ? bg->scaleY() : 1;
            bg->setContentSize(Size(size.width / sx, size.height / sy));
        }
    } else if (shown) {
        // Undoes any stretching from an earlier adjusting pass, and must come before the shown
        // picture is measured.
        for (auto& [st, bg] : backgrounds_)
            bg->setContentSize(ownSizes_[bg.get()]);
        const Size bg = shown->contentSize();
        size = Size(bg.width * shown->scaleX(), bg.height * shown->scaleY());
    } else {
        // Margins and preferred size play no part here; without a title the size is zero.
        size = titleSize;
    }
    setContentSize(size);
    const Vec2 centre(size.width / 2, size.height / 2);
    for (auto& [st, bg] : backgrounds_)
        bg->setPosition(centre);
    if (title_)
        title_->setPosition(centre);
    markChanged();
}

void ControlButton::addHandler(unsigned events, Handler handler) {
    // Empty masks and empty functions are not stored, so sendEvent can call each entry without
    // checking it.
    if (events && handler)
        handlers_.emplace_back(events, std::move(handler));
}

void ControlButton::removeHandlers(unsigned events) {
    // A handler for TouchDown and TouchUpInside has mask 33; removing TouchDown leaves 32 and it
    // stays. It is dropped only when no bit is left.
    for (auto& [mask, fn] : handlers_)
        mask &= ~events;
    handlers_.erase(
        std::remove_if(handlers_.begin(), handlers_.end(), [](const auto& h) { return h.first == 0; }),
        handlers_.end());
}

void ControlButton::sendEvent(ControlEvent event) {
    RefPtr<ControlButton> keep(this);
    // Handlers may add or remove handlers, or take the button off the page.
    const auto handlers = handlers_;
    // Looping over the copy means a handler added during the event first runs at the next one, and
    // one removed still runs in this round.
    for (const auto& [mask, fn] : handlers) {
        if (mask & event)
            fn(this, event);
    }
}

void ControlButton::refreshIfStale() {
    if (adjustBackground_)
        return;
    NineSlice* shown = backgroundForState(state());
    if (!shown)
        shown = backgroundForState(ControlState::Normal);
    if (!shown)
        return;
    const Size bg = shown->contentSize();
    // Uses the same product as needsLayout, so the sizes agree until the picture's scale or size
    // is changed directly.
    if (!(Size(bg.width * shown->scaleX(), bg.height * shown->scaleY()) == contentSize()))
        needsLayout();
}

void ControlButton::visit(Renderer& renderer, const Affine& parentToWorld) {
    // Has to precede the base visit, so that the children are drawn with their new sizes and
    // positions.
    refreshIfStale();
    Layer::visit(renderer, parentToWorld);
}

bool ControlButton::hitTest(Vec2 world) const {
    if (!ScrollView::isPointVisibleThroughClipping(this, world))
        return false;
    // A button scaled to nothing covers nothing (its inverse would be a stand-in).
    const Affine toWorld = nodeToWorldTransform();
    // The determinant is the factor by which area scales: half size on both axes gives 0.25, zero
    // on either axis gives 0.
    if (std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c) < 1e-9f)
        return false;
    // In local space the button is an upright rectangle from (0, 0), however it is turned or
    // scaled on screen.
    const Vec2 local = toWorld.inverted().apply(world);
    const Size size = contentSize();
    return Rect(0, 0, size.width, size.height).contains(local);
}

bool ControlButton::touchBegan(Touch& touch, const TouchEvent& event) {
    (void)event;
    // A second finger is refused while the first is down, so pushed_ and inside_ describe one
    // touch.
    if (pushed_ || !enabled_ || !isRunning())
        return false;
    // A hidden ancestor hides the button too, so the whole parent chain is checked.
    for (const Node* n = this; n; n = n->parent()) {
        if (!n->isVisible())
            return false;
    }
    // A picture rescaled since the last draw would otherwise be tested at its old size.
    refreshIfStale();
    if (!hitTest(touch.location()))
        return false;
    pushed_ = true;
    inside_ = true;
    setHighlighted(true);
    sendEvent(kControlEventTouchDown);
    return true;
}

void ControlButton::touchMoved(Touch& touch, const TouchEvent& event) {
    (void)event;
    if (!pushed_ || !enabled_)
        return;
    const bool inside = hitTest(touch.location());
    const bool was = inside_;
    inside_ = inside;
    // Enter and exit are sent only when the edge is crossed, ahead of the inside or outside event
    // that follows on the same move.
    if (inside && !was) {
        setHighlighted(true);
        sendEvent(kControlEventTouchDragEnter);
    } else if (!inside && was) {
        setHighlighted(false);
        sendEvent(kControlEventTouchDragExit);
    }
    sendEvent(inside ? kControlEventTouchDragInside : kControlEventTouchDragOutside);
}

void ControlButton::touchEnded(Touch& touch, const TouchEvent& event) {
    (void)event;
    if (!pushed_)
        return;
    pushed_ = false;
    setHighlighted(false);
    // The point is tested after the highlight is dropped, so it is measured against the size of
    // the state the button returns to.
    sendEvent(hitTest(touch.location()) ? kControlEventTouchUpInside : kControlEventTouchUpOutside);
}

void ControlButton::touchCancelled(Touch& touch, const TouchEvent& event) {
    (void)touch, (void)event;
    if (!pushed_)
        return;
    pushed_ = false;
    setHighlighted(false);
    sendEvent(kControlEventTouchCancel);
}

void ControlButton::onExit() {
    // Forgets the touch without sending an event. If pushed_ stayed set, touchBegan would refuse
    // new touches once the button is back in a scene.
    pushed_ = false;
    if (highlighted_)
        setHighlighted(false);
    Layer::onExit();
}

}  // namespace qe
