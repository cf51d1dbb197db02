#include <gtest/gtest.h>

#include "Game/GameEngine.h"
#include "Game/Level.h"
#include "LevelFixture.h"
#include "engine/sprites/Sprite.h"

namespace {

class LevelBackgroundTest : public LevelFixture {
 protected:
  LevelBackgroundTest() : LevelFixture("game/startup") {}
};

// On a 1280 x 720 screen, zoomed out as the game plays: the glow that fades in at a win covers the
// screen exactly as the sky it replaces.
TEST_F(LevelBackgroundTest, TheCrossFadeShowsTheSecondBackgroundAtTheFirstOnesSize) {
  GameEngine::kResolutionScale = {568.889f / 480, 1};
  LevelLayer::Instance()->setScale(0.7f);
  Level& level = load("meadow");
  rp::Sprite* sky = level.getBackground();
  rp::Sprite* glow = level.getBackground2();
  ASSERT_TRUE(sky && glow);
  ASSERT_EQ(sky->getContentSize(), glow->getContentSize()) << "the fixture's two pictures are one size";
  ASSERT_TRUE(level.crossFade());
  EXPECT_FLOAT_EQ(glow->getScaleX(), sky->getScaleX());
  EXPECT_FLOAT_EQ(glow->getScaleY(), sky->getScaleY());
  EXPECT_EQ(glow->getPosition(), sky->getPosition());
}

}  // namespace
