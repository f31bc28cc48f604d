/*
 * Keeps one entry per target with its running actions and pause flag, and advances them all in
 * update(). The map finds an entry by node while order_ keeps the sequence in which targets were
 * added; both must change together. Callbacks may add, remove or pause actions in the middle of a
 * pass, so the code works on copies, holds references across stop(), and uses the action's own
 * target to tell whether it is still running. An entry disappears once its last action is gone.
 */
#include "actions/ActionManager.h"

#include <algorithm>

#include "actions/Action.h"
#include "base/Log.h"
#include "scene/Node.h"

namespace qe {

ActionManager::~ActionManager() {
    removeAll();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: addAction needs an action and a target; nothing started");
        return;
    }
    if (action->target()) {
        // One action object holds one run's state; sharing it would mix two targets.
        log("ActionManager: this action already runs on a node; create another one for each node");
        return;
    }
    auto& entry = entries_[target];
    if (!entry) {
        entry = std::make_shared<Entry>();
        entry->target = target;
        // `paused` counts only when the target gets its entry; an action added to an existing
        // entry follows that entry's current state.
        entry->paused = paused;
        order_.push_back(target);
    }
    entry->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Entry& entry, std::size_t index) {
    // This reference keeps the action alive after the erase, so stop() runs on a valid object that
    // is already off the list.
    RefPtr<Action> action = entry.actions[index];
    entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(index));
    action->stop();
}

void ActionManager::dropIfEmpty(const Node* target) {
    auto it = entries_.find(target);
    if (it == entries_.end() || !it->second->actions.empty())
        return;
    // Released last: the entry may hold the last reference to its target.
    std::shared_ptr<Entry> entry = std::move(it->second);
    entries_.erase(it);
    order_.erase(std::find(order_.begin(), order_.end(), target));
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->target())
        return;
    const Node* target = action->target();
    auto it = entries_.find(target);
    if (it == entries_.end())
        return;
    auto& actions = it->second->actions;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i].get() == action) {
            // stop() may lead back here and drop the entry from the map; this copy keeps it valid
            // until removeAt returns.
            std::shared_ptr<Entry> keep = it->second;
            removeAt(*keep, i);
            dropIfEmpty(target);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = entries_.find(target);
    if (it == entries_.end())
        return;
    std::shared_ptr<Entry> keep = it->second;
    for (std::size_t i = 0; i < keep->actions.size(); ++i) {
        if (keep->actions[i]->tag() == tag) {
            // Only the first action with the tag is removed; later ones with the same tag keep
            // running.
            removeAt(*keep, i);
            break;
        }
    }
    dropIfEmpty(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = entries_.find(target);
    if (it == entries_.end())
        return;
    std::shared_ptr<Entry> keep = it->second;
    // stop() may run arbitrary code in derived actions; take the list out first.
    std::vector<RefPtr<Action>> actions = std::move(keep->actions);
    keep->actions.clear();
    for (auto& action : actions)
        action->stop();
    // If a stop() above started a new action on this target, the entry is not empty and stays.
    dropIfEmpty(target);
}

void ActionManager::removeAll() {
    // Each call normally drops the last target from order_, which is what ends the loop.
    while (!order_.empty())
        removeAllActionsFromTarget(const_cast<Node*>(order_.back()));
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = entries_.find(target);
    if (it == entries_.end())
        return nullptr;
    for (const auto& action : it->second->actions) {
        if (action->tag() == tag)
            return action.get();
    }
    return nullptr;
}

int ActionManager::numberOfRunningActions(const Node* target) const {
    auto it = entries_.find(target);
    return it == entries_.end() ? 0 : static_cast<int>(it->second->actions.size());
}

void ActionManager::pauseTarget(Node* target) {
    auto it = entries_.find(target);
    if (it != entries_.end())
        it->second->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = entries_.find(target);
    if (it != entries_.end())
        it->second->paused = false;
}

void ActionManager::update(float dt) {
    // Callbacks can change order_ and entries_ during the pass, so it walks a snapshot. A target
    // added meanwhile gets its first advance in the next update, and an entry emptied meanwhile is
    // skipped below.
    std::vector<std::shared_ptr<Entry>> entries;
    entries.reserve(order_.size());
    for (const Node* target : order_)
        entries.push_back(entries_.at(target));

    for (auto& entry : entries) {
        if (entry->paused || entry->actions.empty())
            continue;
        // Held for the whole pass: a call-back may remove the node and drop its actions.
        RefPtr<Node> target = entry->target;
        // Copied for the same reason: an action started by a callback on this target waits for the
        // next update, and a removed one stays alive until the loop has passed it.
        std::vector<RefPtr<Action>> actions = entry->actions;
        for (auto& action : actions) {
            // Stopped by an earlier call-back in this frame, or paused meanwhile.
            if (action->target() != target.get() || entry->paused)
                continue;
            action->advance(dt);
            // advance() may have led to this action being stopped; whoever did that has already
            // taken it off the list, so it must not be finished a second time.
            if (action->target() != target.get())
                continue;
            if (action->isDone()) {
                auto& list = entry->actions;
                // Searched again by identity, because callbacks may have shifted positions in the
                // live list since it was copied.
                auto it = std::find_if(list.begin(), list.end(),
                                       [&](const RefPtr<Action>& a) { return a.get() == action.get(); });
                if (it != list.end())
                    list.erase(it);
                action->stop();
            }
        }
        dropIfEmpty(target.get());
    }
}

bool ActionManager::hasActiveActions() const {
    for (const auto& [target, entry] : entries_) {
        // Paused entries do not count, so the result can be false while actions are still held.
        if (!entry->paused && !entry->actions.empty())
            return true;
    }
    return false;
}

}  // namespace qe
