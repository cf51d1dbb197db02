#pragma once

#include "engine/base/Ref.h"

namespace rp {

class Node;

// Something that changes a node over time. A node runs it through its action manager, which steps
// it once per frame until it is done; an action runs on one target at a time and can run again
// once it has stopped.
class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  Action() = default;

  // Binds the action to `target` and captures the state it starts from; also restarts it.
  virtual void startWithTarget(Node* target);
  // Detaches the action from its target, when it finishes or is removed. Composites test the
  // target after every part they run, so a callback that stops them ends their step at once.
  virtual void stop();
  // Moves the action on by `dt` seconds of frame time.
  virtual void step(float dt) = 0;
  // Applies the state at progress `t` in [0, 1]. Leaf actions implement it; composites drive
  // their parts by time and ignore it.
  virtual void update(float t);
  virtual bool isDone() const = 0;

  Node* getTarget() const { return target_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 private:
  Node* target_ = nullptr;
  int tag_ = kInvalidTag;
};

}  // namespace rp
