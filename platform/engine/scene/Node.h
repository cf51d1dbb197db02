#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/AffineTransform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Color.h"
#include "engine/scene/Scheduler.h"

namespace rp {

class Action;
class ActionManager;
class DrawContext;

// The element of the scene graph. A node has a position in its parent's space, x and y scale, a
// rotation in degrees clockwise about its anchor point, a content size, visibility, opacity and
// colour, and children drawn in z-order (lower first; equal z in order of arrival).
//
// Running state: a node runs while it is part of the running scene (between onEnter and onExit).
// Its per-frame update, interval callbacks and actions only tick while it runs and is not paused;
// whatever it schedules or runs while not running waits, paused, until it enters.
//
// Ownership: a parent holds one reference to each child. Removing a child with clean-up stops its
// actions and schedules (and those of its descendants) for good; without clean-up they pause and
// resume when it enters a running scene again.
class Node : public Ref {
 public:
  using Children = std::vector<RefPtr<Node>>;

  static constexpr int kInvalidTag = -1;

  static Node* create();
  Node();
  ~Node() override;

  // Set-up after construction; create() calls it and gives up on false.
  virtual bool init();
  // The node joins the running scene: its schedules and actions start, then its children enter.
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  // The node leaves the running scene: its schedules and actions pause, then its children exit.
  virtual void onExit();
  // Stops the actions and schedules of the node and its descendants.
  virtual void cleanup();
  // The per-frame update, called while scheduleUpdate() is in force.
  virtual void update(float dt);
  // The node's own drawing, through `context` in the node's space. The renderer calls it for every
  // node it draws while it walks getChildren() (children with a negative z-order before the node,
  // the others after it), after drawing the kinds it knows by class; the base has nothing to add.
  virtual void draw(DrawContext& context);
  virtual void setScale(float scale);
  virtual void setScale(float scaleX, float scaleY);
  virtual void setOpacity(std::uint8_t opacity);
  virtual void setColor(const Color3B& color);
  virtual void setContentSize(Size size);

  // Children. A child that already has a parent, or null, is not added.
  void addChild(Node* child);
  void addChild(Node* child, int zOrder);
  void addChild(Node* child, int zOrder, int tag);
  void removeChild(Node* child, bool cleanup = true);
  // The first child with the tag.
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildrenWithCleanup(bool cleanup);
  void removeFromParentAndCleanup(bool cleanup = true);
  // Moves the child to z-order `zOrder`, as the last arrival among its new equals.
  void reorderChild(Node* child, int zOrder);
  Node* getChildByTag(int tag) const;
  // In drawing order: z-order, then arrival. Stable while nobody adds, removes or reorders.
  const Children& getChildren() const { return children_; }
  std::size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  int getZOrder() const { return zOrder_; }
  // Through the parent's reorderChild when there is one.
  void setZOrder(int zOrder);
  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }
  // The node holds a reference to its user object.
  void setUserObject(Ref* object) { userObject_ = object; }
  Ref* getUserObject() const { return userObject_.get(); }

  // Geometry.
  void setPosition(Point position);
  void setPosition(float x, float y) { setPosition(Point(x, y)); }
  Point getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setScaleX(float scaleX);
  void setScaleY(float scaleY);
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // The x scale: a uniform scale's value.
  float getScale() const { return scaleX_; }
  // Degrees, clockwise.
  void setRotation(float degrees);
  float getRotation() const { return rotation_; }
  // Normalised: (0, 0) the lower-left corner of the content, (1, 1) the upper right.
  void setAnchorPoint(Point anchor);
  Point getAnchorPoint() const { return anchorPoint_; }
  Point getAnchorPointInPoints() const { return anchorPointInPoints_; }
  Size getContentSize() const { return contentSize_; }
  // When set, the position places the lower-left corner of the content, while rotation and scale
  // still pivot about the anchor point.
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
  // The content rectangle in the parent's space (the bounds of its rotated corners).
  Rect boundingBox() const;
  AffineTransform nodeToParentTransform() const;
  AffineTransform parentToNodeTransform() const;
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const;
  Point convertToNodeSpace(Point worldPoint) const;
  Point convertToWorldSpace(Point nodePoint) const;

  // Camera: the view this node applies to its own drawing and its children's. Created on first use;
  // nodes without one shift nothing.
  Camera* getCamera();
  bool hasCamera() const { return camera_ != nullptr; }
  Point getViewTranslation() const;
  // nodeToParentTransform after the camera's shift: maps the node's drawing into the parent's.
  AffineTransform nodeToParentDrawTransform() const;

  // Appearance.
  void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  std::uint8_t getOpacity() const { return opacity_; }
  const Color3B& getColor() const { return color_; }
  // With cascading on, this node's children are drawn with their opacity (or colour) multiplied by
  // this node's displayed one.
  void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  // What the renderer draws with: own opacity and colour, times the parent's displayed ones when
  // the parent cascades.
  std::uint8_t getDisplayedOpacity() const;
  Color3B getDisplayedColor() const;

  // Running state.
  bool isRunning() const { return running_; }
  // Pauses or resumes this node's own schedules and actions (not its children's).
  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();

  // Schedules.
  void scheduleUpdate();
  // Lower priorities update first.
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  void schedule(Scheduler::Callback callback, const std::string& key, float interval = 0,
                unsigned repeat = Scheduler::kRepeatForever, float delay = 0);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  // A member function of the node's class as callback; the member is its own key.
  template <class T>
  void schedule(void (T::*selector)(float), float interval = 0, unsigned repeat = Scheduler::kRepeatForever,
                float delay = 0) {
    static_assert(std::is_base_of_v<Node, T>, "the selector must belong to a node class");
    T* self = static_cast<T*>(this);
    schedule([self, selector](float dt) { (self->*selector)(dt); }, selectorKey(selector), interval, repeat, delay);
  }
  template <class T>
  void unschedule(void (T::*selector)(float)) {
    unschedule(selectorKey(selector));
  }
  template <class T>
  bool isScheduled(void (T::*selector)(float)) const {
    return isScheduled(selectorKey(selector));
  }
  // The update and every interval callback.
  void unscheduleAllSelectors();
  Scheduler* getScheduler() const { return scheduler_.get(); }

  // Actions.
  // Starts `action` on this node and returns it (paused until the node runs).
  Action* runAction(Action* action);
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActions();
  Action* getActionByTag(int tag) const;
  std::size_t numberOfRunningActions() const;
  ActionManager* getActionManager() const { return actionManager_.get(); }

 protected:
  // The end of a create(): the initialised node autoreleased, or null (and the node gone) when
  // init() fails.
  template <class T>
  static T* initialized(T* node) {
    if (node->init()) return autoreleased(node);
    node->release();
    return nullptr;
  }

 private:
  // A member function pointer's bytes identify it; the leading NUL keeps these keys apart from
  // names callers choose.
  template <class T>
  static std::string selectorKey(void (T::*selector)(float)) {
    std::string key(1 + sizeof(selector), '\0');
    std::memcpy(key.data() + 1, &selector, sizeof(selector));
    return key;
  }
  void insertChild(Node* child, int zOrder);
  void transformChanged() { transformDirty_ = true; }

  Node* parent_ = nullptr;
  Children children_;
  int tag_ = kInvalidTag;
  int zOrder_ = 0;
  Point position_;
  float scaleX_ = 1;
  float scaleY_ = 1;
  float rotation_ = 0;
  Point anchorPoint_;
  Point anchorPointInPoints_;
  Size contentSize_;
  bool ignoreAnchorPointForPosition_ = false;
  bool visible_ = true;
  std::uint8_t opacity_ = 255;
  Color3B color_;
  bool cascadeOpacity_ = false;
  bool cascadeColor_ = false;
  bool running_ = false;
  bool paused_ = true;
  void* userData_ = nullptr;
  RefPtr<Ref> userObject_;
  std::unique_ptr<Camera> camera_;
  RefPtr<Scheduler> scheduler_;
  RefPtr<ActionManager> actionManager_;
  mutable AffineTransform transform_;
  mutable bool transformDirty_ = true;
};

}  // namespace rp
