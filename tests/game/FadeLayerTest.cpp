/*
 * Checks the overlay that LevelLayer draws over the level: fade(true) darkens the view and stays,
 * fade(false) clears from black and then removes itself through a timed action. The tests start a
 * fade, step frames and look at the overlay's opacity and presence together with getFadeAction(),
 * which is null when no removal is pending. Later tests reach the same overlay through level
 * completion, loading, leaving and zooming.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "LevelProbe.h"
#include "engine/scene/LayerColor.h"

namespace {

using FadeLayerTest = FlowFixture;

TEST_F(FadeLayerTest, TheOverlayIsABlackWindowAndATenthOverTheViewAboveTheLevel) {
  LevelProbe::setCameraPosition(*layer_->getLevel(), rp::Point(100, 40));
  rp::LayerColor* made = layer_->fade(true);

  ASSERT_EQ(overlay(), made);
  EXPECT_EQ(made->getZOrder(), 900);
  EXPECT_EQ(made->getTag(), 11);
  EXPECT_EQ(made->getColor(), rp::Color3B::kBlack);
  // A tenth more than a 480 by 320 window: 480 * 1.1 = 528 and 320 * 1.1 = 352.
  EXPECT_FLOAT_EQ(made->getContentSize().width, 528);
  EXPECT_FLOAT_EQ(made->getContentSize().height, 352);
  EXPECT_EQ(made->getPosition(), rp::Point(100, 40));
  EXPECT_FLOAT_EQ(made->getScale(), 1 / layer_->getScale());
  EXPECT_GT(made->getZOrder(), layer_->getLevel()->getZOrder());
}

TEST_F(FadeLayerTest, DarkFadesFromClearToHalfInOneSecondAndStays) {
  rp::Node* made = layer_->fade(true);
  EXPECT_EQ(made->getOpacity(), 0);
  // A dark fade has no removal timer, which is why the overlay is still there two seconds after it
  // reached 128.
  EXPECT_EQ(layer_->getFadeAction(), nullptr);
  runFrames(60);
  EXPECT_EQ(made->getOpacity(), 128);
  runFrames(120);
  EXPECT_EQ(overlay(), made);
  EXPECT_EQ(made->getOpacity(), 128);
}

TEST_F(FadeLayerTest, ClearFadesFromBlackAndGoesAfterItsLinger) {
  rp::Node* made = layer_->fade(false);
  EXPECT_EQ(made->getOpacity(), 255);
  EXPECT_NE(layer_->getFadeAction(), nullptr);
  runFrames(10);
  EXPECT_LT(made->getOpacity(), 255);
  EXPECT_GT(made->getOpacity(), 0);
  // 25 frames in total: the fade has ended at opacity 0, but the node lingers until its timer
  // fires, within the next two frames.
  runFrames(15);
  ASSERT_EQ(overlay(), made) << "0.42 s: still there";
  EXPECT_EQ(made->getOpacity(), 0);
  runFrames(2);
  EXPECT_EQ(overlay(), nullptr) << "0.45 s: gone";
  EXPECT_EQ(layer_->getFadeAction(), nullptr);
}

TEST_F(FadeLayerTest, ANewFadeReplacesTheOldOneAndItsTimer) {
  layer_->fade(false);
  rp::Node* dark = layer_->fade(true);
  EXPECT_EQ(layer_->getFadeAction(), nullptr);
  // Sixty frames are well past the 27 after which a clear fade removes its overlay, so a surviving
  // timer would have shown itself by now.
  runFrames(60);
  EXPECT_EQ(overlay(), dark) << "the clear fade's timer must not remove its successor";
  int overlays = 0;
  // Counting by tag finds a leftover overlay that a lookup of a single node could hide.
  for (const auto& child : layer_->getChildren()) overlays += child->getTag() == LevelLayer::kFadeLayerTag;
  EXPECT_EQ(overlays, 1);
}

TEST_F(FadeLayerTest, RemoveFadeLayerTakesTheOverlayAndItsTimer) {
  layer_->fade(false);
  layer_->removeFadeLayer();
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_EQ(layer_->getFadeAction(), nullptr);
  EXPECT_EQ(layer_->numberOfRunningActions(), 0u);
  // A second removal, with no overlay left, must do nothing.
  layer_->removeFadeLayer();
  EXPECT_EQ(overlay(), nullptr);
}

TEST_F(FadeLayerTest, MoveFadeLayerFollowsTheCamera) {
  layer_->fade(true);
  layer_->moveFadeLayer(rp::Point(50, 60));
  ASSERT_NE(overlay(), nullptr);
  EXPECT_EQ(overlay()->getPosition(), rp::Point(50, 60));
}

TEST_F(FadeLayerTest, MoveFadeLayerWithoutOverlayMakesNone) {
  const std::size_t children = layer_->getChildrenCount();
  layer_->moveFadeLayer(rp::Point(50, 60));
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_EQ(layer_->getChildrenCount(), children);
}

TEST_F(FadeLayerTest, TheFirstLevelAppearsWithoutFade) { EXPECT_EQ(overlay(), nullptr); }

TEST_F(FadeLayerTest, AReplacedLevelComesUpOutOfBlack) {
  layer_->onLevelComplete(false, true);
  layer_->loadLevel("");
  rp::Node* made = overlay();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getOpacity(), 255);
  EXPECT_TRUE(labels().empty()) << "the result screen went with its overlay";
  EXPECT_FLOAT_EQ(made->getScale(), 1 / layer_->getScale());
  // As long as a plain clear fade takes to finish and remove itself.
  runFrames(27);
  EXPECT_EQ(overlay(), nullptr);
}

TEST_F(FadeLayerTest, LeavingTakesTheOverlay) {
  layer_->onLevelComplete(true, true);
  layer_->exit();
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_EQ(layer_->getLevel(), nullptr);
}

TEST_F(FadeLayerTest, LeavingWithoutLevelStillTakesTheOverlay) {
  // With the level gone beforehand, exit() has to clean up the overlay and its timer without one.
  layer_->unloadLevel();
  layer_->fade(false);
  layer_->exit();
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_EQ(layer_->getFadeAction(), nullptr);
  EXPECT_TRUE(rp::Director::shared()->isPaused());
}

TEST_F(FadeLayerTest, ZoomKeepsTheOverlaySizeOnScreen) {
  layer_->fade(true);
  layer_->setZoom(0.5f);
  ASSERT_NE(overlay(), nullptr);
  // The overlay is a child of the zoomed layer, so its scale is the inverse of the zoom: 1 / 0.5 =
  // 2.
  EXPECT_FLOAT_EQ(overlay()->getScale(), 2);
}

}  // namespace
