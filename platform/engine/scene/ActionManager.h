#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace rp {

class Action;
class Node;

// Runs the actions of every node, per target in the order the target got its first action, and per
// target in the order the actions were added. It holds a reference to each action and none to the
// targets: a node's destructor removes its actions.
//
// update() is safe against anything an action's callback does: stopping itself, other actions or
// every action of its target, running new actions, and removing (even destroying) its target. The
// target is kept alive until its actions have been stepped. Actions added while a frame runs (see
// beginFrame) are first stepped in the next frame, so an action started by an update callback gets
// exactly the time that passes after it started.
class ActionManager final : public Ref {
 public:
  ActionManager();
  ~ActionManager() override;

  // Starts `action` on `target` at once (it captures its start state now). `paused` is the target's
  // state as the node knows it; it applies to all the target's actions. An action that already has
  // a target is ignored: an action runs on one target at a time.
  void addAction(Action* action, Node* target, bool paused);
  // Stops and drops `action` if `target` runs it. Only compares pointers, so a stale pointer to an
  // action that has finished is harmless.
  void removeAction(Action* action, Node* target);
  // The first of the target's actions with that tag.
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAllActions();
  Action* getActionByTag(int tag, const Node* target) const;
  std::size_t numberOfRunningActionsInTarget(const Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(const Node* target) const;
  // Marks the start of a frame, so that actions added from here on wait for the next one. The
  // scheduler calls it before its update callbacks; update() calls it when nobody did.
  void beginFrame();
  // Steps every action of every target that is not paused; finished actions are stopped and dropped.
  void update(float dt);

 private:
  struct Slot {
    RefPtr<Action> action;
    std::uint64_t frame;
  };
  struct Element {
    Node* target;
    bool paused;
    std::vector<Slot> slots;
  };

  Element* find(const Node* target) const;
  void dropSlot(Element& element, std::size_t index);
  void dropElement(Element& element);
  void sweep();

  std::vector<std::unique_ptr<Element>> elements_;
  std::unordered_map<const Node*, Element*> index_;
  std::uint64_t frame_ = 0;
  bool inFrame_ = false;
  bool needsSweep_ = false;
};

}  // namespace rp
