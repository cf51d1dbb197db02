/*
 * Sends touches to the director at chosen screen points and checks what a button reports, in which
 * order, and who gets the touches it lets pass. The fixture builds a fresh scene per test: a
 * backdrop layer, a transformed parent and the button in it. The button's actions and the backdrop
 * write into the same journal, so comparing that one list shows both the order of calls and who
 * took a touch. Later tests set titles, margins and backgrounds directly and read the resulting
 * state, size and visible parts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/text/ControlButton.h"
#include "engine/text/LabelBMFont.h"
#include "support/LabelResources.h"
#include "support/TestSupport.h"

using rp::Color3B;
using rp::ControlButton;
using rp::ControlEvent;
using rp::ControlState;
using rp::Director;
using rp::LabelBMFont;
using rp::Point;
using rp::Scale9Sprite;
using rp::Size;

namespace {

using Journal = std::vector<std::string>;

// Matches exact values, so a mask with two or more flags falls through to "several". An action
// handed a combined mask would thus stand out in the journal instead of passing for a single
// event.
std::string nameOf(ControlEvent event) {
  switch (event) {
    case ControlEvent::TouchDown:
      return "down";
    case ControlEvent::TouchDragInside:
      return "drag inside";
    case ControlEvent::TouchDragOutside:
      return "drag outside";
    case ControlEvent::TouchDragEnter:
      return "drag enter";
    case ControlEvent::TouchDragExit:
      return "drag exit";
    case ControlEvent::TouchUpInside:
      return "up inside";
    case ControlEvent::TouchUpOutside:
      return "up outside";
    case ControlEvent::TouchCancel:
      return "cancel";
    case ControlEvent::ValueChanged:
      return "value changed";
  }
  return "several";
}

constexpr ControlEvent kEveryEvent =
    ControlEvent::TouchDown | ControlEvent::TouchDragInside | ControlEvent::TouchDragOutside |
    ControlEvent::TouchDragEnter | ControlEvent::TouchDragExit | ControlEvent::TouchUpInside |
    ControlEvent::TouchUpOutside | ControlEvent::TouchCancel | ControlEvent::ValueChanged;

// An all-at-once layer under the button: whatever the button does not claim reaches it.
class Backdrop : public rp::Layer {
 public:
  explicit Backdrop(Journal* journal) : journal_(journal) { setTouchEnabled(true); }
  // One call makes one entry, however many touches it brings. Cancelled touches have no override
  // here: a cancel that reached the backdrop would leave no trace in the journal.
  void ccTouchesBegan(const rp::TouchSet&, rp::Event*) override { journal_->push_back("backdrop began"); }
  void ccTouchesMoved(const rp::TouchSet&, rp::Event*) override { journal_->push_back("backdrop moved"); }
  void ccTouchesEnded(const rp::TouchSet&, rp::Event*) override { journal_->push_back("backdrop ended"); }

 private:
  Journal* journal_;
};

// The button is 40 × 20 (its image's size), centred at (10, 0) in a parent that is moved to
// (300, 100), scaled by 2 and turned 90° clockwise, so a parent point (x, y) lands at
// (300 + 2y, 100 − 2x). On screen the button covers x 280…320 and y 40…120: tall, not wide.
class ButtonTest : public testing::Test {
 protected:
  // The order matters: the resources must exist before label.fnt and button.png are asked for, and
  // the fixture's listener is registered before those a test adds, so its entry comes first. A
  // fatal failure in here makes googletest skip the test body but still run TearDown().
  void SetUp() override {
    Director::shared()->reset();
    fonts_ = std::make_unique<rptest::LabelResources>();
    scene_ = rp::Scene::create();
    auto* backdrop = new Backdrop(&journal_);
    scene_->addChild(backdrop);
    backdrop->release();
    parent_ = rp::Node::create();
    parent_->setPosition(300, 100);
    parent_->setScale(2);
    parent_->setRotation(90);
    scene_->addChild(parent_);
    button_ = ControlButton::create(LabelBMFont::create("", "label.fnt"), Scale9Sprite::create("button.png"));
    ASSERT_NE(button_, nullptr);
    button_->setPosition(10, 0);
    parent_->addChild(button_);
    listen(button_);
    Director::shared()->runWithScene(scene_);
  }
  void TearDown() override {
    Director::shared()->reset();
    fonts_.reset();
  }

  // The action checks that the sender is the button it was registered on, then notes the prefix
  // and the event. The prefix is copied into the closure because the action runs after this call
  // has returned; the button is a plain pointer and isn't kept alive by it.
  void listen(ControlButton* button, rp::Ref* target = nullptr, ControlEvent events = kEveryEvent,
              const std::string& prefix = "") {
    button->addTargetWithActionForControlEvents(
        target, [this, button, prefix](rp::Ref* sender, ControlEvent event) {
          EXPECT_EQ(sender, button);
          journal_.push_back(prefix + nameOf(event));
        },
        events);
  }

  // Touch points are given in design points; the host speaks in view pixels, y down.
  static std::vector<Director::TouchPoint> at(Point p, int id = 1) {
    // Flips y against the window height: if that is 320, a point at y = 50 is sent as 270. The id
    // stands for the finger and has to stay the same from began() to ended().
    return {{id, p.x, Director::shared()->getWinSize().height - p.y}};
  }
  static void began(Point p, int id = 1) { Director::shared()->handleTouchesBegan(at(p, id)); }
  static void moved(Point p, int id = 1) { Director::shared()->handleTouchesMoved(at(p, id)); }
  static void ended(Point p, int id = 1) { Director::shared()->handleTouchesEnded(at(p, id)); }
  static void cancelled(Point p, int id = 1) { Director::shared()->handleTouchesCancelled(at(p, id)); }

  // Undoing the parent's transform, (300, 50) is the parent point (25, 0) and (315, 115) is (−7.5,
  // 7.5), both within x −10…30 and y −10…10. (340, 100) becomes (0, 20), 10 past the edge.
  static constexpr Point kInside{300, 50};
  static constexpr Point kInsideToo{315, 115};
  static constexpr Point kOutside{340, 100};

  std::unique_ptr<rptest::LabelResources> fonts_;
  rp::Scene* scene_ = nullptr;
  rp::Node* parent_ = nullptr;
  ControlButton* button_ = nullptr;
  Journal journal_;
};

// The name becomes part of the test's name, so it must be unique in its table and made of letters,
// digits or underscores.
struct HitCase {
  const char* name;
  Point location;
  bool inside;
};

void PrintTo(const HitCase& c, std::ostream* out) { *out << c.name; }

// The outside points all lie inside the box an untransformed (or unrotated) button would cover.
const HitCase kHitCases[] = {
    {"FarEndOfTheTurnedButton", {300, 50}, true},
    {"NearCornerRegion", {315, 115}, true},
    {"CornerCountsAsInside", {320, 40}, true},
    {"RightOfTheTurnedButton", {340, 100}, false},
    {"AboveTheTurnedButton", {300, 125}, false},
    {"WhereTheUnmovedButtonWouldBe", {10, 0}, false},
};

class ButtonHitTest : public ButtonTest, public testing::WithParamInterface<HitCase> {};

// The journal must hold exactly one entry, so a touch taken by both or by neither fails as well.
// (320, 40) maps back to the parent point (30, 10), right on the corner, so the edges belong to
// the button; (300, 125) maps to (−12.5, 0), 2.5 past the end at −10.
TEST_P(ButtonHitTest, ClaimsExactlyTheTouchesThatBeginWhereItIsDrawn) {
  const HitCase& c = GetParam();
  began(c.location);
  EXPECT_EQ(journal_, Journal{c.inside ? "down" : "backdrop began"});
  EXPECT_EQ(button_->isPushed(), c.inside);
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonHitTest, testing::ValuesIn(kHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, DownAndUpInsideClick) {
  began(kInside);
  EXPECT_TRUE(button_->isPushed());
  EXPECT_TRUE(button_->isHighlighted());
  EXPECT_EQ(button_->getState(), ControlState::Highlighted);
  moved(kInsideToo);
  ended(kInsideToo);
  EXPECT_EQ(journal_, (Journal{"down", "drag inside", "up inside"})) << "the backdrop never sees the claimed touch";
  EXPECT_FALSE(button_->isPushed());
  EXPECT_FALSE(button_->isHighlighted());
  EXPECT_EQ(button_->getState(), ControlState::Normal);
}

// A crossing replaces the plain drag event instead of adding to it: out is "drag exit", on to
// (345, 100) is "drag outside", back in is "drag enter". While the finger is outside, the button
// loses its highlight but stays pushed, so the touch is still its own when it returns.
TEST_F(ButtonTest, DraggingOutAndBackReportsEachCrossing) {
  began(kInside);
  moved(kOutside);
  EXPECT_FALSE(button_->isHighlighted());
  EXPECT_TRUE(button_->isPushed());
  moved(kOutside + Point(5, 0));
  moved(kInsideToo);
  EXPECT_TRUE(button_->isHighlighted());
  moved(kOutside);
  ended(kOutside);
  EXPECT_EQ(journal_, (Journal{"down", "drag exit", "drag outside", "drag enter", "drag exit", "up outside"}));
  EXPECT_FALSE(button_->isPushed());
}

TEST_F(ButtonTest, CancelledTouchEndsThePressWithoutAClick) {
  began(kInside);
  cancelled(kInside);
  EXPECT_EQ(journal_, (Journal{"down", "cancel"}));
  EXPECT_FALSE(button_->isPushed());
  EXPECT_FALSE(button_->isHighlighted());
}

struct UntouchableCase {
  const char* name;
  void (*prepare)(ControlButton* button, rp::Node* parent);
};

void PrintTo(const UntouchableCase& c, std::ostream* out) { *out << c.name; }

// The first two cases change the button, the others its parent, so looking at the button's own
// flags isn't enough. A parent scaled to 0 has a transform without an inverse: no screen point can
// be turned into a button point.
const UntouchableCase kUntouchableCases[] = {
    {"Disabled", [](ControlButton* button, rp::Node*) { button->setEnabled(false); }},
    {"Hidden", [](ControlButton* button, rp::Node*) { button->setVisible(false); }},
    {"InAHiddenParent", [](ControlButton*, rp::Node* parent) { parent->setVisible(false); }},
    {"InAParentScaledToNothing", [](ControlButton*, rp::Node* parent) { parent->setScale(0); }},
};

class UntouchableButton : public ButtonTest, public testing::WithParamInterface<UntouchableCase> {};

TEST_P(UntouchableButton, LetsTheTouchGoOnToOtherLayers) {
  GetParam().prepare(button_, parent_);
  began(kInside);
  moved(kInsideToo);
  ended(kInsideToo);
  EXPECT_EQ(journal_, (Journal{"backdrop began", "backdrop moved", "backdrop ended"}));
  EXPECT_FALSE(button_->isPushed());
}

INSTANTIATE_TEST_SUITE_P(Cases, UntouchableButton, testing::ValuesIn(kUntouchableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Disabling doesn't make the button forget the press: a "down" that was reported still has to be
// closed with one cancel. The journal is compared after ended(), so the test leaves open which of
// the calls sends it.
TEST_F(ButtonTest, PressEndsWithCancelWhenTheButtonWasDisabledMeanwhile) {
  began(kInside);
  button_->setEnabled(false);
  EXPECT_EQ(button_->getState(), ControlState::Disabled);
  moved(kInsideToo);
  EXPECT_FALSE(button_->isHighlighted());
  ended(kInsideToo);
  EXPECT_EQ(journal_, (Journal{"down", "cancel"})) << "no drag events and no click while disabled";
  EXPECT_FALSE(button_->isPushed());
}

TEST_F(ButtonTest, PressHeldWhenTheButtonLeavesTheSceneIsCancelled) {
  // Keeps the button alive once its parent has let it go; the checks below still read it.
  rp::RefPtr<ControlButton> keep(button_);
  began(kInside);
  button_->removeFromParentAndCleanup(true);
  EXPECT_EQ(journal_, (Journal{"down", "cancel"}));
  EXPECT_FALSE(button_->isPushed());
  ended(kInside);
  EXPECT_EQ(journal_.size(), 2u) << "the touch stays claimed and reaches nobody";
}

// Finger 2 is refused although it lands inside, and its end follows its beginning to the backdrop.
// Lifting it leaves the press of finger 1 intact, which then clicks.
TEST_F(ButtonTest, ASecondFingerOnAPushedButtonGoesOn) {
  began(kInside, 1);
  began(kInsideToo, 2);
  ended(kInsideToo, 2);
  ended(kInside, 1);
  EXPECT_EQ(journal_, (Journal{"down", "backdrop began", "backdrop ended", "up inside"}));
}

// A mask carries no order, so naming TouchUpInside first changes nothing: the flags are worked off
// from TouchDown to ValueChanged, and for each flag the registrations run in the order they were
// added. "value changed" comes once because the second registration didn't ask for it.
TEST_F(ButtonTest, ActionsRunInOrderOncePerEventFlag) {
  rp::RefPtr<rp::Node> other = rp::Node::create();
  listen(button_, other.get(), ControlEvent::TouchDown | ControlEvent::TouchUpInside, "other ");
  button_->sendActionsForControlEvents(ControlEvent::TouchUpInside | ControlEvent::TouchDown | ControlEvent::ValueChanged);
  EXPECT_EQ(journal_, (Journal{"down", "other down", "up inside", "other up inside", "value changed"}));
}

// Taking TouchDown off the second registration leaves its TouchUpInside working, so a registration
// loses flags and isn't dropped whole. The second round takes TouchUpInside off both and leaves
// the fixture's "down".
TEST_F(ButtonTest, RemovingTakesOnlyTheTargetsEvents) {
  rp::RefPtr<rp::Node> other = rp::Node::create();
  listen(button_, other.get(), ControlEvent::TouchDown | ControlEvent::TouchUpInside, "other ");
  button_->removeTargetWithActionForControlEvents(other.get(), ControlEvent::TouchDown);
  began(kInside);
  ended(kInside);
  EXPECT_EQ(journal_, (Journal{"down", "up inside", "other up inside"}));

  journal_.clear();
  button_->removeTargetWithActionForControlEvents(nullptr, ControlEvent::TouchUpInside);
  began(kInside);
  ended(kInside);
  EXPECT_EQ(journal_, (Journal{"down"})) << "a null target takes the events off every registration";
}

// For TouchDown the order is the fixture's listener, the remover, then "later", which therefore
// has to be registered last. It is removed while its call is still due; a dispatch that ran
// through a copy without looking again would add "later down".
TEST_F(ButtonTest, ARegistrationRemovedDuringADispatchIsNotCalled) {
  rp::RefPtr<rp::Node> later = rp::Node::create();
  button_->addTargetWithActionForControlEvents(
      nullptr,
      [&](rp::Ref*, ControlEvent) { button_->removeTargetWithActionForControlEvents(later.get(), kEveryEvent); },
      ControlEvent::TouchDown);
  listen(button_, later.get(), ControlEvent::TouchDown, "later ");
  began(kInside);
  EXPECT_EQ(journal_, (Journal{"down"}));
}

// No RefPtr holds the button here, so the action can drop its last reference while its own
// dispatch is running. The dispatch has to survive that and still call the listener added
// afterwards. No "cancel" is expected: the press is already over.
TEST_F(ButtonTest, ActionsMayRemoveTheButton) {
  button_->addTargetWithActionForControlEvents(
      nullptr, [&](rp::Ref*, ControlEvent) { button_->removeFromParentAndCleanup(true); }, ControlEvent::TouchUpInside);
  listen(button_, nullptr, ControlEvent::TouchUpInside, "after ");
  began(kInside);
  ended(kInside);
  EXPECT_EQ(journal_, (Journal{"down", "up inside", "after up inside"}));
}

TEST_F(ButtonTest, TitleAndColourFollowTheState) {
  rp::RefPtr<LabelBMFont> title = LabelBMFont::create("A", "label.fnt");
  title->setColor({255, 128, 0});
  ControlButton* button = ControlButton::create(title.get(), Scale9Sprite::create("button.png"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getTitleForState(ControlState::Normal), "A");
  EXPECT_EQ(button->getTitleColorForState(ControlState::Normal), (Color3B{255, 128, 0}));
  EXPECT_EQ(button->getTitleForState(ControlState::Disabled), "A") << "a state without a title uses the normal one";

  button->setTitleForState("V", ControlState::Highlighted);
  button->setTitleColorForState({0, 0, 255}, ControlState::Highlighted);
  button->setTitleForState("x2", ControlState::Normal);
  EXPECT_EQ(title->getString(), "x2");
  button->setHighlighted(true);
  EXPECT_EQ(title->getString(), "V");
  EXPECT_EQ(title->getColor(), (Color3B{0, 0, 255}));
  // Called without taking the highlight away first. Disabled has no title or colour of its own, so
  // both fall back to the normal ones.
  button->setEnabled(false);
  EXPECT_EQ(title->getString(), "x2") << "disabled wins over highlighted";
  EXPECT_EQ(title->getColor(), (Color3B{255, 128, 0}));
  button->setEnabled(true);
  button->setHighlighted(false);
  button->setSelected(true);
  EXPECT_EQ(button->getState(), ControlState::Selected);
  button->setTitleForState("", ControlState::Selected);
  EXPECT_EQ(title->getString(), "");
}

// The new title is 19 × 20, yet the box stays at the image's 40 × 20, and the label sits at half
// of that, (20, 10).
TEST_F(ButtonTest, KeepsItsImageSizeAndCentresTheTitle) {
  LabelBMFont* title = button_->getTitleLabel();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(button_->getContentSize(), Size(40, 20));
  button_->setTitleForState("AV", ControlState::Normal);
  EXPECT_EQ(button_->getContentSize(), Size(40, 20));
  EXPECT_EQ(title->getPosition(), Point(20, 10));
  EXPECT_EQ(button_->getBackgroundSprite()->getContentSize(), Size(40, 20));
}

// "AV" is 19 × 20.
struct SizeCase {
  const char* name;
  Size preferred;
  float horizontalMargin;
  float verticalMargin;
  const char* title;
  Size expected;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

// A preferred width or height of 0 is derived as the title's plus the margin on both sides: 19 + 2
// · 24 = 67 and 20 + 2 · 12 = 44 with the defaults. The two are decided separately, so {100, 0}
// gives 100 × 24. A preferred size also wins when it is smaller than the title needs.
const SizeCase kSizeCases[] = {
    {"FitsTheTitleWithTheDefaultMargins", {0, 0}, ControlButton::kDefaultHorizontalMargin,
     ControlButton::kDefaultVerticalMargin, "AV", {67, 44}},
    {"FitsTheTitleWithOtherMargins", {0, 0}, 4, 2, "AV", {27, 24}},
    {"PreferredWidthOnly", {100, 0}, 4, 2, "AV", {100, 24}},
    {"PreferredSizeWins", {30, 10}, 4, 2, "AV", {30, 10}},
    {"NoTitleNoMargins", {0, 0}, 4, 2, "", {0, 0}},
};

class ButtonSize : public ButtonTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(ButtonSize, FollowsThePreferredSizeTheTitleAndTheMargins) {
  const SizeCase& c = GetParam();
  button_->setTitleForState(c.title, ControlState::Normal);
  button_->setMargins(c.horizontalMargin, c.verticalMargin);
  button_->setPreferredSize(c.preferred);
  EXPECT_EQ(button_->getContentSize(), c.expected);
  EXPECT_EQ(button_->getBackgroundSprite()->getContentSize(), c.expected);
  EXPECT_EQ(button_->getTitleLabel()->getPosition(), Point(c.expected.width / 2, c.expected.height / 2));
  EXPECT_EQ(button_->getBackgroundSprite()->getPosition(), Point(c.expected.width / 2, c.expected.height / 2));
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonSize, testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, ShowsTheBackgroundOfItsState) {
  Scale9Sprite* normal = button_->getBackgroundSprite();
  rp::RefPtr<Scale9Sprite> keep = Scale9Sprite::create("button.png");
  Scale9Sprite* pressed = keep.get();
  button_->setBackgroundSpriteForState(pressed, ControlState::Highlighted);
  EXPECT_EQ(pressed->getParent(), button_);
  EXPECT_EQ(button_->getBackgroundSpriteForState(ControlState::Disabled), normal);
  EXPECT_TRUE(normal->isVisible());
  EXPECT_FALSE(pressed->isVisible());
  began(kInside);
  EXPECT_EQ(button_->getBackgroundSprite(), pressed);
  EXPECT_FALSE(normal->isVisible());
  EXPECT_TRUE(pressed->isVisible());
  ended(kInside);
  EXPECT_TRUE(normal->isVisible());

  // One sprite now serves two states. It may leave the button once neither uses it, so clearing
  // Highlighted keeps it as a child and clearing Selected removes it; the test's own reference
  // keeps it readable after that.
  button_->setBackgroundSpriteForState(pressed, ControlState::Selected);
  button_->setBackgroundSpriteForState(nullptr, ControlState::Highlighted);
  EXPECT_EQ(button_->getBackgroundSpriteForState(ControlState::Highlighted), normal);
  EXPECT_EQ(pressed->getParent(), button_) << "still the selected state's background";
  button_->setBackgroundSpriteForState(nullptr, ControlState::Selected);
  EXPECT_EQ(pressed->getParent(), nullptr);
}

TEST_F(ButtonTest, CreatesItsPartsFromFilesAndDoesWithoutAMissingImage) {
  ControlButton* button = ControlButton::create("AV", "label.fnt", "button.png");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getContentSize(), Size(40, 20));
  EXPECT_EQ(button->getTitleLabel()->getString(), "AV");

  rptest::LogCapture log;
  ControlButton* bare = ControlButton::create("AV", "label.fnt", "gone.png");
  ASSERT_NE(bare, nullptr);
  EXPECT_TRUE(log.contains("gone.png")) << log.joined();
  EXPECT_EQ(bare->getBackgroundSprite(), nullptr);
  EXPECT_EQ(bare->getContentSize(), Size(67, 44)) << "without an image the button fits its title";
}

}  // namespace
