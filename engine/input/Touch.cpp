/*
 * Records a touch's positions in both coordinate systems; moveTo() saves the current pair before
 * overwriting it and leaves the start alone.
 */
#include "input/Touch.h"

namespace qe {

Touch::Touch(int id, Vec2 viewPoint, Vec2 worldPoint)
    : id_(id),
      view_(viewPoint),
      previousView_(viewPoint),
      startView_(viewPoint),
      world_(worldPoint),
      previousWorld_(worldPoint),
      startWorld_(worldPoint) {}

void Touch::moveTo(Vec2 viewPoint, Vec2 worldPoint) {
    previousView_ = view_;
    previousWorld_ = world_;
    view_ = viewPoint;
    world_ = worldPoint;
}

}  // namespace qe
