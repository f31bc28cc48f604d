/*
 * Tracks only the target binding; a non-null target marks a started action.
 */
#include "actions/Action.h"

namespace qe {

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

}  // namespace qe
