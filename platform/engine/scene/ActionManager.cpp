/*
 * Keeps running actions grouped in one element per target, with an index from target to element,
 * and steps them each frame. Adding appends a slot and starts the action; removal stops the action
 * but leaves its emptied slot behind, and a dropped element stays in the list with a null target.
 * Callbacks can therefore add and remove freely while update walks by index. The sweep at the end
 * of a frame erases what was emptied.
 */
#include "engine/scene/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

namespace rp {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
  auto found = index_.find(target);
  return found == index_.end() ? nullptr : found->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  if (action->getTarget()) {
    log("ActionManager: an action already running on a node was run again; ignored");
    return;
  }
  Element* element = find(target);
  if (!element) {
    // Elements live on the heap, so the pointers in the index and the references held by update
    // stay valid when this vector grows.
    elements_.push_back(std::make_unique<Element>(Element{target, paused, {}}));
    element = elements_.back().get();
    index_.emplace(target, element);
  }
  element->paused = paused;
  // Actions added during a frame carry its number, so update passes over them: one added in frame
  // 7 is first stepped in frame 8. The counter is raised before a frame runs, so 0 matches no
  // frame and means no wait.
  element->slots.push_back({RefPtr<Action>(action), inFrame_ ? frame_ : 0});
  action->startWithTarget(target);
}

// Slots are emptied rather than erased so that a pass in progress keeps its indices; the sweep
// after the frame compacts them.
void ActionManager::dropSlot(Element& element, std::size_t index) {
  // The reference is moved out before stop runs, so a callback already finds the slot empty and
  // the action lives until this method returns.
  RefPtr<Action> action = std::move(element.slots[index].action);
  needsSweep_ = true;
  action->stop();
}

void ActionManager::dropElement(Element& element) {
  // The element leaves the index before its actions are stopped. If a stop callback adds an action
  // to the same target, it gets a new element instead of joining the one being emptied.
  index_.erase(element.target);
  element.target = nullptr;
  for (std::size_t i = 0; i < element.slots.size(); ++i) {
    if (element.slots[i].action) dropSlot(element, i);
  }
  needsSweep_ = true;
}

void ActionManager::removeAction(Action* action, Node* target) {
  Element* element = find(target);
  if (!element || !action) return;
  for (std::size_t i = 0; i < element->slots.size(); ++i) {
    if (element->slots[i].action == action) {
      dropSlot(*element, i);
      return;
    }
  }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Element* element = find(target);
  if (!element) return;
  for (std::size_t i = 0; i < element->slots.size(); ++i) {
    const RefPtr<Action>& action = element->slots[i].action;
    if (action && action->getTag() == tag) {
      dropSlot(*element, i);
      return;
    }
  }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  if (Element* element = find(target)) dropElement(*element);
}

void ActionManager::removeAllActions() {
  for (std::size_t e = 0; e < elements_.size(); ++e) {
    if (elements_[e]->target) dropElement(*elements_[e]);
  }
  // During a frame update still indexes into the list, so erasing is left to its own sweep.
  if (!inFrame_) sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  Element* element = find(target);
  if (!element) return nullptr;
  for (const Slot& slot : element->slots) {
    if (slot.action && slot.action->getTag() == tag) return slot.action.get();
  }
  return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
  Element* element = find(target);
  if (!element) return 0;
  return std::count_if(element->slots.begin(), element->slots.end(), [](const Slot& slot) { return bool(slot.action); });
}

void ActionManager::pauseTarget(Node* target) {
  if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
  Element* element = find(target);
  return element && element->paused;
}

void ActionManager::beginFrame() {
  ++frame_;
  inFrame_ = true;
}

void ActionManager::update(float dt) {
  if (!inFrame_) beginFrame();
  // Elements appended during the pass only hold actions added during it, which wait anyway.
  const std::size_t elementCount = elements_.size();
  for (std::size_t e = 0; e < elementCount; ++e) {
    Element& element = *elements_[e];
    if (!element.target || element.paused) continue;
    RefPtr<Node> keepTarget(element.target);
    // Size, target and pause state are read again on each turn, because the step before may have
    // added actions, dropped the element or paused the target.
    for (std::size_t i = 0; i < element.slots.size() && element.target && !element.paused; ++i) {
      if (!element.slots[i].action || element.slots[i].frame == frame_) continue;
      RefPtr<Action> action = element.slots[i].action;
      action->step(dt);
      // The slot may have been emptied by a callback (the action was stopped) and the element
      // dropped with all its slots; only a finished action still in its slot is ours to stop.
      if (element.target && element.slots[i].action == action && action->isDone()) dropSlot(element, i);
    }
  }
  inFrame_ = false;
  if (needsSweep_) sweep();
}

void ActionManager::sweep() {
  needsSweep_ = false;
  for (auto& element : elements_) {
    auto& slots = element->slots;
    // These slots hold no action, so erasing them runs no callbacks.
    slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& slot) { return !slot.action; }), slots.end());
    // Dropped elements already have a null target and are skipped here, since the index may hold a
    // newer element for the same node.
    if (element->target && slots.empty()) {
      index_.erase(element->target);
      element->target = nullptr;
    }
  }
  elements_.erase(std::remove_if(elements_.begin(), elements_.end(), [](const auto& element) { return !element->target; }),
                  elements_.end());
}

}  // namespace rp
