/*
 * Implements the scene graph node: children sorted for drawing, cached transforms, cascaded
 * appearance, and thin forwarding to the scheduler and action manager. Entering and leaving travel
 * from parent to child, and paused_ follows them, so newly registered work starts in the state the
 * node is in. Geometry setters mark the transform dirty, and the matrix is rebuilt at the next
 * query. Callbacks may edit the tree, so the walks that call them work on snapshots that hold
 * references.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"

namespace rp {

Node* Node::create() { return initialized(new Node()); }

// The scheduler is taken once and held for the node's life, with the action manager from that same
// scheduler. scheduler_ has to be declared before actionManager_, since members initialise in
// declaration order.
Node::Node() : scheduler_(Director::shared()->getScheduler()), actionManager_(scheduler_->getActionManager()) {}

Node::~Node() {
  // Both managers are given the node's bare address, so its entries must go before the memory
  // does.
  scheduler_->unscheduleAllForTarget(this);
  actionManager_->removeAllActionsFromTarget(this);
  // A child can outlive its parent through another reference and must not keep a dangling parent_.
  for (const RefPtr<Node>& child : children_) child->parent_ = nullptr;
}

bool Node::init() { return true; }

void Node::onEnter() {
  // Set before the callbacks, so that a child added during them enters at once through addChild.
  running_ = true;
  resumeSchedulerAndActions();
  // Callbacks may change the children; a snapshot keeps the walk valid, and the tests skip children
  // that left meanwhile or entered on their own when they were added.
  const Children children = children_;
  for (const RefPtr<Node>& child : children) {
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
}

void Node::onEnterTransitionDidFinish() {
  const Children children = children_;
  for (const RefPtr<Node>& child : children) {
    if (child->parent_ == this) child->onEnterTransitionDidFinish();
  }
}

void Node::onExit() {
  running_ = false;
  pauseSchedulerAndActions();
  const Children children = children_;
  for (const RefPtr<Node>& child : children) {
    if (child->parent_ == this && child->running_) child->onExit();
  }
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllSelectors();
  const Children children = children_;
  for (const RefPtr<Node>& child : children) child->cleanup();
}

void Node::update(float) {}

void Node::draw(DrawContext&) {}

void Node::addChild(Node* child) {
  if (child) addChild(child, child->zOrder_, child->tag_);
}

void Node::addChild(Node* child, int zOrder) {
  if (child) addChild(child, zOrder, child->tag_);
}

void Node::addChild(Node* child, int zOrder, int tag) {
  if (!child) return;
  if (child->parent_) {
    log("Node::addChild: the child already has a parent; not added");
    return;
  }
  // Starting at this node also catches adding a node to itself. A cycle would keep its nodes alive
  // through each other and make the upward walks endless.
  for (const Node* ancestor = this; ancestor; ancestor = ancestor->parent_) {
    if (ancestor == child) {
      log("Node::addChild: a node cannot be its own descendant; not added");
      return;
    }
  }
  child->tag_ = tag;
  insertChild(child, zOrder);
  // The link is in place before onEnter, so the child's callbacks already see their parent and can
  // remove the child again.
  child->parent_ = this;
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::insertChild(Node* child, int zOrder) {
  child->zOrder_ = zOrder;
  // Finding the first child with a greater z-order keeps arrival order among equals: with z-orders
  // 0, 0, 2, a new child at 0 goes to index 2, ahead of the 2.
  auto position = std::upper_bound(children_.begin(), children_.end(), zOrder,
                                   [](int z, const RefPtr<Node>& other) { return z < other->zOrder_; });
  children_.insert(position, RefPtr<Node>(child));
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  // The list may own the last reference; without this one, the child could be destroyed while it
  // is still in use here.
  RefPtr<Node> keep(child);
  if (child->running_) child->onExit();
  if (cleanup) child->cleanup();
  // The callbacks may have removed or re-parented it already.
  if (child->parent_ != this) return;
  child->parent_ = nullptr;
  auto found = std::find(children_.begin(), children_.end(), child);
  // removeAllChildrenWithCleanup empties the list before its callbacks run, so a child can still
  // name this parent and yet not be found here.
  if (found != children_.end()) children_.erase(found);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  // The children move out first: ones that callbacks add land in the emptied list and stay, while
  // the local list keeps the old ones alive until the end.
  const Children children = std::move(children_);
  children_.clear();
  for (const RefPtr<Node>& child : children) {
    if (child->parent_ != this) continue;
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
  }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
  if (!child || child->parent_ != this) return;
  RefPtr<Node> keep(child);
  children_.erase(std::find(children_.begin(), children_.end(), child));
  insertChild(child, zOrder);
}

void Node::setZOrder(int zOrder) {
  if (parent_) {
    parent_->reorderChild(this, zOrder);
  } else {
    zOrder_ = zOrder;
  }
}

// The invalid tag is what untagged nodes carry, so it finds nothing rather than any untagged child.
Node* Node::getChildByTag(int tag) const {
  if (tag == kInvalidTag) return nullptr;
  for (const RefPtr<Node>& child : children_) {
    if (child->tag_ == tag) return child.get();
  }
  return nullptr;
}

void Node::setPosition(Point position) {
  position_ = position;
  transformChanged();
}

void Node::setScale(float scale) {
  scaleX_ = scaleY_ = scale;
  transformChanged();
}

void Node::setScale(float scaleX, float scaleY) {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  transformChanged();
}

void Node::setScaleX(float scaleX) {
  scaleX_ = scaleX;
  transformChanged();
}

void Node::setScaleY(float scaleY) {
  scaleY_ = scaleY;
  transformChanged();
}

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  transformChanged();
}

void Node::setAnchorPoint(Point anchor) {
  anchorPoint_ = anchor;
  // Derived from both size and anchor, so setContentSize recomputes it too: a size of 480 by 320
  // with anchor (0.5, 0.5) gives (240, 160).
  anchorPointInPoints_ = {contentSize_.width * anchor.x, contentSize_.height * anchor.y};
  transformChanged();
}

void Node::setContentSize(Size size) {
  contentSize_ = size;
  anchorPointInPoints_ = {size.width * anchorPoint_.x, size.height * anchorPoint_.y};
  transformChanged();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  ignoreAnchorPointForPosition_ = ignore;
  transformChanged();
}

Rect Node::boundingBox() const { return nodeToParentTransform().apply(Rect(Point(), contentSize_)); }

AffineTransform Node::nodeToParentTransform() const {
  if (!transformDirty_) return transform_;
  float cosine = 1;
  float sine = 0;
  if (rotation_ != 0) {
    // Clockwise degrees are a negative angle in the usual counter-clockwise sense.
    const double radians = -static_cast<double>(rotation_) * std::numbers::pi / 180;
    cosine = static_cast<float>(std::cos(radians));
    sine = static_cast<float>(std::sin(radians));
  }
  AffineTransform t{cosine * scaleX_, sine * scaleX_, -sine * scaleY_, cosine * scaleY_, position_.x, position_.y};
  // Moves the point the anchor lands on, so that at scale 1 without rotation the lower-left corner
  // sits on the position. With size 100 by 50, anchor (0.5, 0.5), position (200, 100) and scale 2,
  // tx and ty end as (150, 75); without the flag they end as (100, 50), which puts the anchor
  // point on (200, 100).
  if (ignoreAnchorPointForPosition_) {
    t.tx += anchorPointInPoints_.x;
    t.ty += anchorPointInPoints_.y;
  }
  // Rotation and scale pivot about the anchor point, which lands on the position.
  t.tx -= t.a * anchorPointInPoints_.x + t.c * anchorPointInPoints_.y;
  t.ty -= t.b * anchorPointInPoints_.x + t.d * anchorPointInPoints_.y;
  transform_ = t;
  transformDirty_ = false;
  return t;
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().invert(); }

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
    // Each step maps one space into its parent's, so the order runs from this node up to the root.
    // Camera shifts are left out.
    t = t.concat(ancestor->nodeToParentTransform());
  }
  return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().invert(); }

Point Node::convertToNodeSpace(Point worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Point Node::convertToWorldSpace(Point nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Camera* Node::getCamera() {
  if (!camera_) camera_ = std::make_unique<Camera>();
  return camera_.get();
}

Point Node::getViewTranslation() const { return camera_ ? camera_->getViewTranslation() : Point(); }

AffineTransform Node::nodeToParentDrawTransform() const {
  if (!camera_) return nodeToParentTransform();
  const Point shift = camera_->getViewTranslation();
  // The shift comes first, in the node's own units, so the node's scale and rotation act on it
  // too.
  return AffineTransform::translation(shift.x, shift.y).concat(nodeToParentTransform());
}

void Node::setOpacity(std::uint8_t opacity) { opacity_ = opacity; }

void Node::setColor(const Color3B& color) { color_ = color; }

namespace {

std::uint8_t multiplyChannel(std::uint8_t own, std::uint8_t inherited) {
  // Adding 127 rounds to the nearest value: 100 times 99 gives 10027 / 255 = 39, where plain
  // division would give 38. A factor of 255 leaves the other value unchanged.
  return static_cast<std::uint8_t>((own * inherited + 127) / 255);
}

}  // namespace

std::uint8_t Node::getDisplayedOpacity() const {
  // The climb ends at the first parent that does not cascade, and ancestors above it have no
  // effect. A node at 128 in a cascading parent displayed at 128 gives 64.
  if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
  return multiplyChannel(opacity_, parent_->getDisplayedOpacity());
}

Color3B Node::getDisplayedColor() const {
  if (!parent_ || !parent_->cascadeColor_) return color_;
  const Color3B inherited = parent_->getDisplayedColor();
  return {multiplyChannel(color_.r, inherited.r), multiplyChannel(color_.g, inherited.g),
          multiplyChannel(color_.b, inherited.b)};
}

void Node::pauseSchedulerAndActions() {
  paused_ = true;
  scheduler_->pauseTarget(this);
  actionManager_->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
  paused_ = false;
  scheduler_->resumeTarget(this);
  actionManager_->resumeTarget(this);
}

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

// paused_ travels with each registration, here as in schedule and runAction, so what a node
// registers before entering waits for resumeSchedulerAndActions.
void Node::scheduleUpdateWithPriority(int priority) { scheduler_->scheduleUpdate(this, priority, paused_); }

void Node::unscheduleUpdate() { scheduler_->unscheduleUpdate(this); }

void Node::schedule(Scheduler::Callback callback, const std::string& key, float interval, unsigned repeat,
                    float delay) {
  scheduler_->schedule(key, this, std::move(callback), interval, repeat, delay, paused_);
}

void Node::unschedule(const std::string& key) { scheduler_->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler_->isScheduled(key, this); }

void Node::unscheduleAllSelectors() { scheduler_->unscheduleAllForTarget(this); }

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  actionManager_->addAction(action, this, paused_);
  return action;
}

void Node::stopAction(Action* action) { actionManager_->removeAction(action, this); }

void Node::stopActionByTag(int tag) { actionManager_->removeActionByTag(tag, this); }

void Node::stopAllActions() { actionManager_->removeAllActionsFromTarget(this); }

Action* Node::getActionByTag(int tag) const { return actionManager_->getActionByTag(tag, this); }

std::size_t Node::numberOfRunningActions() const {
  return actionManager_->numberOfRunningActionsInTarget(this);
}

}  // namespace rp
