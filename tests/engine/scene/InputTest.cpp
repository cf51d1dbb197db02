/*
 * Checks how the director delivers touches, tilt and the back key to layers. Recorder layers
 * append a line to a shared journal from each handler, while the tests feed in raw events through
 * the director and compare the journal as a whole. Such a comparison covers the order of the calls
 * and also the calls that must not happen. Layers have to be enabled and belong to the running
 * scene before events reach them, so each test sets up its tree and flags first.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TransitionFade.h"

using rp::Director;
using rp::Event;
using rp::Layer;
using rp::Point;
using rp::RefPtr;
using rp::Touch;
using rp::TouchSet;
using scenetest::Journal;

namespace {

// Writes "name event id,id…" for every handler call.
class Recorder : public Layer {
 public:
  // The journal is borrowed, not owned, and has to outlive the layer. Several recorders share one,
  // which is what makes the order between layers visible.
  Recorder(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}

  // The four set-based handlers serve layers in the all-at-once mode and receive every touch of an
  // event that was not claimed by a one-by-one layer.
  void ccTouchesBegan(const TouchSet& touches, Event* event) override { record("began", touches, event); }
  void ccTouchesMoved(const TouchSet& touches, Event* event) override { record("moved", touches, event); }
  void ccTouchesEnded(const TouchSet& touches, Event* event) override { record("ended", touches, event); }
  void ccTouchesCancelled(const TouchSet& touches, Event* event) override { record("cancelled", touches, event); }
  // The return value decides whether this layer owns the touch. The comparison is strict, so with
  // the default limit of 0 a touch at x = 0 is declined.
  bool ccTouchBegan(Touch* touch, Event*) override {
    const bool claim = claimLeftOf > touch->getLocation().x;
    journal_->push_back(name_ + (claim ? " claims " : " declines ") + std::to_string(touch->getId()));
    return claim;
  }
  // The word "own" keeps these single-touch entries apart from the set-based ones in the journal.
  void ccTouchMoved(Touch* touch, Event*) override { journal_->push_back(name_ + " own moved " + std::to_string(touch->getId())); }
  void ccTouchEnded(Touch* touch, Event*) override { journal_->push_back(name_ + " own ended " + std::to_string(touch->getId())); }
  // Scaling and truncating gives a short whole number to compare: a tilt of 0.5 is written as 5.
  void didAccelerate(const rp::Acceleration& a) override {
    journal_->push_back(name_ + " tilt " + std::to_string(static_cast<int>(a.x * 10)));
  }
  void keyBackClicked() override {
    journal_->push_back(name_ + " back");
    if (onBack) onBack();
  }

  // Holds references, so a test can look at the touches after the handler has returned and compare
  // their identity between events.
  std::vector<RefPtr<Touch>> lastTouches;
  Event::Type lastEventType = Event::Type::kTouchesCancelled;
  // One by one, the layer claims touches left of this x (design points).
  float claimLeftOf = 0;
  // Optional hooks that run inside a handler, used to change the tree or the flags in the middle
  // of a delivery. An empty one is skipped.
  std::function<void()> onBack;
  std::function<void()> onTouches;

 private:
  void record(const char* what, const TouchSet& touches, Event* event) {
    std::string line = name_ + " " + what;
    // A space goes before the first id and commas before the rest, as in "layer began 7,9".
    for (size_t i = 0; i < touches.size(); ++i) line += (i ? "," : " ") + std::to_string(touches[i]->getId());
    journal_->push_back(line);
    lastTouches.assign(touches.begin(), touches.end());
    lastEventType = event->getType();
    // Runs last, so the entry is already written when the hook disables or removes layers.
    if (onTouches) onTouches();
  }

  std::string name_;
  Journal* journal_;
};

class InputTest : public scenetest::SceneFixture {
 protected:
  // The new layer starts with one reference, which autorelease hands to the pool, while a parent
  // adds its own. With a null parent the pool's reference is the only one, so such a layer must be
  // added to a node or held before the pool drains.
  Recorder* addRecorder(rp::Node* parent, const std::string& name) {
    auto* layer = new Recorder(name, &journal_);
    if (parent) parent->addChild(layer);
    layer->autorelease();
    return layer;
  }
  // A touch point is an id followed by its x and y in frame pixels. Taking the vector by value
  // lets the tests pass plain brace lists.
  static void began(std::vector<Director::TouchPoint> points) { director()->handleTouchesBegan(points); }
  static void moved(std::vector<Director::TouchPoint> points) { director()->handleTouchesMoved(points); }
  static void ended(std::vector<Director::TouchPoint> points) { director()->handleTouchesEnded(points); }
  static void cancelled(std::vector<Director::TouchPoint> points) { director()->handleTouchesCancelled(points); }

  Journal journal_;
};

}  // namespace

TEST_F(InputTest, TouchesReachOnlyEnabledLayersOfTheRunningScene) {
  rp::Scene* scene = runNewScene();
  // Each silent recorder misses one condition: "disabled" was never enabled, "detached" does not
  // run, and "elsewhere" runs in a scene that is not the director's.
  Recorder* enabled = addRecorder(scene, "enabled");
  Recorder* disabled = addRecorder(scene, "disabled");
  Recorder* detached = addRecorder(nullptr, "detached");
  RefPtr<rp::Scene> other(rp::Scene::create());
  Recorder* elsewhere = addRecorder(other.get(), "elsewhere");
  enabled->setTouchEnabled(true);
  detached->setTouchEnabled(true);
  elsewhere->setTouchEnabled(true);
  // Entered by hand: running, enabled, but not part of the running scene.
  other->onEnter();
  EXPECT_TRUE(disabled->isRunning());

  began({{1, 10, 10}});
  moved({{1, 12, 10}});
  ended({{1, 12, 10}});
  EXPECT_EQ(journal_, (Journal{"enabled began 1", "enabled moved 1", "enabled ended 1"}));
  // Balances the onEnter above, so the scene is no longer running when its last reference goes.
  other->onExit();
}

TEST_F(InputTest, AllAtOnceLayersGetTouchesInTheOrderTheyStartedReceiving) {
  rp::Scene* scene = runNewScene();
  Recorder* back = addRecorder(scene, "back");
  Recorder* front = addRecorder(scene, "front");
  // Enabled in the opposite order to the one in which they were added, to show that the journal
  // follows enabling and not the order of children.
  front->setTouchEnabled(true);
  back->setTouchEnabled(true);
  began({{1, 0, 0}});
  // Switching off and on again puts the layer at the end of the queue, where it already was. The
  // touch that is still down goes on reaching it.
  back->setTouchEnabled(false);
  back->setTouchEnabled(true);
  moved({{1, 0, 0}});
  // Removal and return to the scene: the layer receives again, last.
  scene->removeChild(front, false);
  scene->addChild(front);
  ended({{1, 0, 0}});
  EXPECT_EQ(journal_, (Journal{"front began 1", "back began 1", "front moved 1", "back moved 1", "back ended 1",
                               "front ended 1"}));
}

TEST_F(InputTest, LayerEnabledBeforeEnteringReceivesOnceItRuns) {
  Recorder* layer = addRecorder(nullptr, "layer");
  // The flags are kept while the layer is outside a scene, but the touch and the key sent now are
  // dropped and not saved for later.
  layer->setTouchEnabled(true);
  layer->setKeypadEnabled(true);
  began({{1, 0, 0}});
  director()->handleKeyBack();
  EXPECT_TRUE(journal_.empty());
  rp::Scene* scene = runNewScene();
  // Entering the running scene is what starts delivery. The next touch has a new id, so the
  // journal can tell it from the dropped one.
  scene->addChild(layer);
  began({{2, 0, 0}});
  director()->handleKeyBack();
  EXPECT_EQ(journal_, (Journal{"layer began 2", "layer back"}));
}

TEST_F(InputTest, TouchKeepsItsIdentityAndLocationsAcrossItsEvents) {
  director()->setFrameSize(1280, 720);
  director()->setDesignResolutionSize(480, 320, rp::ResolutionPolicy::kShowAll);
  rp::Scene* scene = runNewScene();
  Recorder* layer = addRecorder(scene, "layer");
  layer->setTouchEnabled(true);

  // The scale is 2.25 with a side bar of 100 pixels. Touch 7 converts to ((640 − 100) / 2.25, (720
  // − 360) / 2.25) = (240, 160), and touch 9, at the area's top-left corner, to (0, 320).
  began({{7, 640, 360}, {9, 100, 0}});
  ASSERT_EQ(layer->lastTouches.size(), 2u);
  RefPtr<Touch> touch = layer->lastTouches[0];
  EXPECT_EQ(touch->getId(), 7);
  EXPECT_EQ(touch->getLocationInView(), Point(640, 360));
  EXPECT_EQ(touch->getLocation(), Point(240, 160));
  EXPECT_EQ(layer->lastTouches[1]->getLocation(), Point(0, 320));
  EXPECT_EQ(layer->lastEventType, Event::Type::kTouchesBegan);

  moved({{7, 865, 135}});
  ASSERT_EQ(layer->lastTouches.size(), 1u);
  // The same Touch object is updated and passed again, so a layer can recognise a finger by
  // pointer. Its former location moves to the previous one, and the new one is (765 / 2.25, 585 /
  // 2.25) = (340, 260).
  EXPECT_EQ(layer->lastTouches[0], touch);
  EXPECT_EQ(touch->getPreviousLocationInView(), Point(640, 360));
  EXPECT_EQ(touch->getPreviousLocation(), Point(240, 160));
  EXPECT_EQ(touch->getLocation(), Point(340, 260));

  ended({{7, 865, 135}});
  EXPECT_EQ(layer->lastEventType, Event::Type::kTouchesEnded);
  journal_.clear();
  // Ending a touch forgets its id, so later events for 7 are ignored. Touch 9 never ended and
  // still moves.
  moved({{7, 0, 0}});
  ended({{7, 0, 0}});
  moved({{9, 0, 0}});
  EXPECT_EQ(journal_, (Journal{"layer moved 9"}));
}

TEST_F(InputTest, OneByOneLayersClaimTouchesBeforeAllAtOnceLayersSeeThem) {
  rp::Scene* scene = runNewScene();
  Recorder* level = addRecorder(scene, "level");
  Recorder* button = addRecorder(scene, "button");
  Recorder* urgent = addRecorder(scene, "urgent");
  level->setTouchEnabled(true);
  // The mode and the priority are set before enabling, so the layer has them from the moment it
  // starts receiving.
  button->setTouchMode(Layer::TouchMode::kOneByOne);
  button->setTouchEnabled(true);
  button->claimLeftOf = 100;
  urgent->setTouchMode(Layer::TouchMode::kOneByOne);
  // Lower numbers are asked first, so this layer comes before the button even though it was
  // enabled after it.
  urgent->setTouchPriority(-1);
  urgent->setTouchEnabled(true);

  // Each touch is offered to the one-by-one layers in turn until one claims it. The button takes
  // touch 1 because 50 < 100. Touch 2 at 200 is declined by both, and so it is the only one the
  // level sees.
  began({{1, 50, 310}, {2, 200, 310}});
  moved({{1, 60, 310}, {2, 210, 310}});
  ended({{1, 60, 310}});
  ended({{2, 210, 310}});
  EXPECT_EQ(journal_, (Journal{"urgent declines 1", "button claims 1", "urgent declines 2", "button declines 2",
                               "level began 2", "button own moved 1", "level moved 2", "button own ended 1",
                               "level ended 2"}));
}

TEST_F(InputTest, ClaimedTouchStaysClaimedWhenItsClaimantStopsReceiving) {
  rp::Scene* scene = runNewScene();
  Recorder* level = addRecorder(scene, "level");
  Recorder* button = addRecorder(scene, "button");
  level->setTouchEnabled(true);
  button->setTouchMode(Layer::TouchMode::kOneByOne);
  button->setTouchEnabled(true);
  button->claimLeftOf = 1000;
  began({{4, 0, 0}});
  // The claim outlives the layer that made it. The level gets neither the move nor the end, as it
  // was never told that touch 4 began.
  button->removeFromParentAndCleanup(true);
  moved({{4, 1, 0}});
  ended({{4, 1, 0}});
  EXPECT_EQ(journal_, (Journal{"button claims 4"}));
}

TEST_F(InputTest, LayerDisabledDuringADeliveryIsSkippedFromThenOn) {
  rp::Scene* scene = runNewScene();
  Recorder* first = addRecorder(scene, "first");
  Recorder* second = addRecorder(scene, "second");
  first->setTouchEnabled(true);
  second->setTouchEnabled(true);
  first->setKeypadEnabled(true);
  second->setKeypadEnabled(true);
  // The second layer is removed while the same event is still being delivered, so it must be
  // skipped although it was enabled when the delivery started.
  first->onTouches = [&] { second->removeFromParentAndCleanup(true); };
  first->onBack = [&] { first->setKeypadEnabled(false); };
  began({{1, 0, 0}});
  director()->handleKeyBack();
  // By now the first layer has switched its keypad off and the second has left the scene, so this
  // press reaches nobody.
  director()->handleKeyBack();
  EXPECT_EQ(journal_, (Journal{"first began 1", "first back"}));
}

TEST_F(InputTest, TiltAndBackKeyGoToTheLayersThatEnabledThem) {
  rp::Scene* scene = runNewScene();
  Recorder* tilt = addRecorder(scene, "tilt");
  Recorder* keys = addRecorder(scene, "keys");
  Recorder* both = addRecorder(scene, "both");
  tilt->setAccelerometerEnabled(true);
  keys->setKeypadEnabled(true);
  both->setKeypadEnabled(true);
  both->setAccelerometerEnabled(true);
  EXPECT_TRUE(tilt->isAccelerometerEnabled());
  EXPECT_FALSE(tilt->isKeypadEnabled());
  // Tilt goes to the two layers that asked for it, in the order they enabled it. In the expected
  // entry "tilt tilt 5" the first word is the layer's name.
  director()->handleAcceleration(0.5, -0.25, 0.8, 12.0);
  director()->handleKeyBack();
  EXPECT_EQ(journal_, (Journal{"tilt tilt 5", "both tilt 5", "keys back", "both back"}));
}

TEST_F(InputTest, NothingIsDeliveredWhileAFadeRuns) {
  rp::Scene* first = runNewScene();
  Recorder* outgoing = addRecorder(first, "outgoing");
  outgoing->setTouchEnabled(true);
  RefPtr<rp::Scene> second(rp::Scene::create());
  Recorder* incoming = addRecorder(second.get(), "incoming");
  incoming->setTouchEnabled(true);
  incoming->setKeypadEnabled(true);
  director()->replaceScene(rp::TransitionFade::create(0.5f, second.get()));
  // The first of these frames installs the fade and the second advances it, so the events below
  // arrive while the fade is the running scene.
  frames(2);
  began({{1, 0, 0}});
  director()->handleKeyBack();
  EXPECT_TRUE(journal_.empty());
  // Enough frames to finish the half-second fade. The assertion after it stops the test if the
  // second scene has not taken over, as the last check would then mean nothing.
  frames(30);
  ASSERT_EQ(director()->getRunningScene(), second.get());
  began({{2, 0, 0}});
  EXPECT_EQ(journal_, (Journal{"incoming began 2"}));
}

TEST_F(InputTest, CancelledTouchesReachTheirLayersAndEnd) {
  rp::Scene* scene = runNewScene();
  Recorder* layer = addRecorder(scene, "layer");
  layer->setTouchEnabled(true);
  began({{3, 0, 0}});
  cancelled({{3, 0, 0}});
  // The first cancel already ended touch 3, so the repeat finds no such touch and adds no entry.
  cancelled({{3, 0, 0}});
  EXPECT_EQ(journal_, (Journal{"layer began 3", "layer cancelled 3"}));
  EXPECT_EQ(layer->lastEventType, Event::Type::kTouchesCancelled);
}
