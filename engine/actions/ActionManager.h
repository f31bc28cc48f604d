// Runs every started action, per target, once a frame.
//
// A target with actions is retained until its last action ends or is removed. Actions of
// a paused target (a node off stage) keep their state and do not advance. Removing
// actions during update() (from a call-back, or by removing a node) is safe: a removed
// action is never advanced again, and one added during update() first advances in the
// next frame.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "base/RefPtr.h"

namespace qe {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Starts `action` on `target` (retaining both). An action that already runs is refused
    // with a log line: create one action per node.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    // Drops every action of every target.
    void removeAll();
    Action* getActionByTag(int tag, const Node* target) const;
    int numberOfRunningActions(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Advances every action of every unpaused target by `dt` seconds.
    void update(float dt);
    // True when some unpaused target has an action.
    bool hasActiveActions() const;

private:
    struct Entry {
        RefPtr<Node> target;
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
    };
    void removeAt(Entry& entry, std::size_t index);
    void dropIfEmpty(const Node* target);

    // Pointer-keyed; entries are shared so update() can hold one while call-backs edit the map.
    std::unordered_map<const Node*, std::shared_ptr<Entry>> entries_;
    // Targets in order of their first action, so frames are deterministic.
    std::vector<const Node*> order_;
};

}  // namespace qe
