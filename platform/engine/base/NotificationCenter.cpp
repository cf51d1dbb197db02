/*
 * Delivers named events, in order of registration, to observers whose sender is unset or equals
 * the posted object. A registration is a shared record, held by the center and by the snapshots of
 * posts in progress. Removal takes it off the list and marks it, and the mark is what stops a
 * running post from calling it.
 */
#include "engine/base/NotificationCenter.h"

#include <utility>

namespace rp {

NotificationCenter& NotificationCenter::shared() {
  static NotificationCenter center;
  return center;
}

void NotificationCenter::addObserver(void* target, Callback callback, const std::string& name, Ref* sender) {
  auto shared = std::make_shared<const Callback>(std::move(callback));
  for (const auto& observer : observers_) {
    if (observer->target == target && observer->name == name && observer->sender == sender) {
      // Only the pointer is replaced, so the registration keeps its place in the calling order.
      observer->callback = std::move(shared);
      return;
    }
  }
  observers_.push_back(std::make_shared<Observer>(Observer{target, std::move(shared), name, sender}));
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
  removeWhere([&](const Observer& observer) { return observer.target == target && observer.name == name; });
}

void NotificationCenter::removeAllObservers(void* target) {
  removeWhere([&](const Observer& observer) { return observer.target == target; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
  // Matches are collected before the first call, because a callback may change observers_ and
  // invalidate an iterator into it.
  std::vector<std::shared_ptr<Observer>> snapshot;
  for (const auto& observer : observers_) {
    if (observer->name == name && (observer->sender == nullptr || observer->sender == object)) {
      snapshot.push_back(observer);
    }
  }
  for (const auto& observer : snapshot) {
    // Checked right before each call, since an earlier callback of this same post may have removed
    // this observer.
    if (observer->removed) continue;
    // The callback may replace or remove its own registration; this reference keeps it alive
    // until it returns.
    std::shared_ptr<const Callback> callback = observer->callback;
    (*callback)(object);
  }
}

void NotificationCenter::removeWhere(const std::function<bool(const Observer&)>& matches) {
  std::erase_if(observers_, [&](const std::shared_ptr<Observer>& observer) {
    if (!matches(*observer)) return false;
    observer->removed = true;
    return true;
  });
}

}  // namespace rp
