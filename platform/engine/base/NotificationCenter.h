#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace rp {

// Named events between parts that do not know each other (the renderer entry tells the game that
// it came back to the foreground). Renderer thread only, like the rest of the engine.
//
// Observers may add and remove observers, themselves included, from inside a callback: a post calls
// the observers registered when it began, minus any removed since, so a target that removes itself
// and is then destroyed is never called again.
class NotificationCenter {
 public:
  using Callback = std::function<void(Ref* object)>;

  static NotificationCenter& shared();

  NotificationCenter() = default;
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // Calls `callback` with the posted object for every post of `name`; with a `sender`, only for
  // posts whose object is that sender. `target` and `sender` are identities only: neither is
  // retained nor dereferenced. Registering the same target, name and sender again keeps the one
  // registration and replaces its callback, so nothing is called twice.
  void addObserver(void* target, Callback callback, const std::string& name, Ref* sender = nullptr);
  // Every registration of `target` for `name`, whatever its sender.
  void removeObserver(void* target, const std::string& name);
  void removeAllObservers(void* target);
  void postNotification(const std::string& name, Ref* object = nullptr);

 private:
  struct Observer {
    void* target;
    std::shared_ptr<const Callback> callback;
    std::string name;
    Ref* sender;
    bool removed = false;
  };

  void removeWhere(const std::function<bool(const Observer&)>& matches);

  // Shared with the snapshots of posts in progress, so a removal is seen by them at once.
  std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace rp
