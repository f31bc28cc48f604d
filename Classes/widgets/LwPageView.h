// A horizontal pager: pages of one size side by side, dragged with a finger; on release
// it glides (0.36 s) to the next page, the previous one, or back, and tells a callback
// when the page changed.
//
// The view's origin is the left end of the pages' vertical middle: the pages lie from
// (0, -height / 2) to (width, height / 2) in its coordinates, scrolled horizontally.
#pragma once

#include "input/TouchHandler.h"
#include "scene/Layer.h"

namespace qe {
class ScrollView;
}

class LwPageView : public qe::Layer {
public:
    // Told with the view after a slide to another page.
    using Callback = void (qe::Node::*)(qe::Node*);
    // Seconds a slide takes.
    static constexpr float kSlideSeconds = 0.36f;
    // Release beyond this fraction of a page width turns the page.
    static constexpr float kTurnRate = 0.08f;
    // How far past either end (in page widths) the content follows a drag.
    static constexpr float kFollowSlack = 0.24f;

    // A view of pages of `pageSize` (a positive width); autoreleased; null when set-up fails.
    static LwPageView* create(qe::Size pageSize);
    virtual bool initWithPageSize(qe::Size pageSize);

    // Puts `page` right of the pages so far, at (width x pageCount, 0) of the content.
    void addPage(qe::Node* page);
    // Jumps to page `index` (no glide, no callback); an index outside the pages is ignored.
    void setSelectedPage(int index);
    // `callback` of `target` (not retained) is called after slideToPrePage/slideToNextPage.
    void setTarget(qe::Node* target, Callback callback);
    template <class T>
    void setTarget(T* object, void (T::*fn)(qe::Node*)) {
        setTarget(static_cast<qe::Node*>(object), static_cast<Callback>(fn));
    }
    // One page back / forward, a glide and the callback.
    void slideToPrePage();
    void slideToNextPage();
    // A glide back to the current page, without callback.
    void slideToCurPage();

    // Where a release `move` points (view x) from the drag's start leads.
    enum class Release { Previous, Current, Next };
    static Release releaseTarget(float move, float pageWidth, int curPage, int pageCount);
    // Whether the content follows a drag that has reached `offsetX`.
    static bool follows(float offsetX, float pageWidth, int pageCount);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(qe::Touch& touch, const qe::TouchEvent& event) override;
    void touchMoved(qe::Touch& touch, const qe::TouchEvent& event) override;
    void touchEnded(qe::Touch& touch, const qe::TouchEvent& event) override;
    void touchCancelled(qe::Touch& touch, const qe::TouchEvent& event) override;

    qe::Size pageSize;
    int pageCount = 0;
    // The page the view rests on.
    int curPage = 0;
    qe::Node* target = nullptr;
    Callback callback = nullptr;
    // Where the drag began and where it was at the previous move, in view coordinates.
    qe::Vec2 touchStart;
    qe::Vec2 lastTouch;
    // The content offset the view is at or heading for; page k rests at -k x width.
    float offsetX = 0;
    // A child of the view; holds the pages.
    qe::ScrollView* scrollView = nullptr;

private:
    // Sees every touch first (TouchPriority::kObserver) only to log it; claims nothing.
    class TouchObserver : public qe::TouchHandler {
    public:
        explicit TouchObserver(LwPageView& view) : view_(view) {}
        bool touchBegan(qe::Touch& touch, const qe::TouchEvent& event) override;
        qe::Ref* touchHandlerOwner() override;

    private:
        LwPageView& view_;
    };

    float restingOffset(int page) const;
    void slide(const char* tag);

    TouchObserver observer_{*this};
};
