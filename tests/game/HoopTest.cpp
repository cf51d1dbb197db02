#include <gtest/gtest.h>

#include <vector>

#include "Game/CollisionCategories.h"
#include "Game/Hoop.h"
#include "engine/sprites/Sprite.h"
#include "game/SportFixture.h"
#include "support/TestSupport.h"

namespace {

class HoopTest : public SportFixture {
 protected:
  // The hoops of the "hoops" map, left to right: posts of 96, 80 and 64 points at x 400, 800 and
  // 1200, standing on the ground at y 64.
  std::vector<Hoop*> hoops() const {
    std::vector<Hoop*> found;
    for (LevelObject* object : objects(*level_)) {
      if (auto* hoop = dynamic_cast<Hoop*>(object)) found.push_back(hoop);
    }
    return found;
  }
};

TEST_F(HoopTest, TheMapsHoopsAreDeadlyPostsAndBarsAroundAFiveMetreOpening) {
  rptest::LogCapture log;
  load("hoops");
  const std::vector<Hoop*> found = hoops();
  ASSERT_EQ(found.size(), 3u);
  // Heights in metres after the check: 3, 2.5 (rounds to 3) and 2, which is not allowed.
  const float postHalfHeights[] = {1.5f, 1.25f, 99.0f / 2};
  for (std::size_t i = 0; i < found.size(); ++i) {
    Hoop& hoop = *found[i];
    EXPECT_STREQ(hoop.className(), "Hoop");
    EXPECT_TRUE(hoop.getIsDeath()) << i;
    EXPECT_EQ(hoop.getBody()->GetType(), b2_staticBody);
    EXPECT_EQ(hoop.getSprite(), nullptr) << "no main sprite";
    std::vector<b2AABB> boxes;
    for (b2Fixture* fixture = hoop.getBody()->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
      EXPECT_FALSE(fixture->IsSensor());
      EXPECT_EQ(fixture->GetUserData().pointer, kFixtureTagSolid);
      EXPECT_EQ(fixture->GetFilterData().categoryBits, kCategoryObject);
      b2AABB box;
      fixture->GetShape()->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
      boxes.push_back(box);
    }
    ASSERT_EQ(boxes.size(), 2u);
    // Box2D keeps the newest fixture first: the bar, then the post.
    const b2AABB& bar = boxes[0];
    const b2AABB& post = boxes[1];
    const float skin = b2_polygonRadius;
    const float hh = postHalfHeights[i];
    EXPECT_NEAR(post.upperBound.y - skin, hh, 1e-4f) << i;
    EXPECT_NEAR(post.upperBound.x - skin, 0.25f, 1e-4f) << i;
    EXPECT_NEAR(bar.lowerBound.y + skin, hh + 5, 1e-4f) << "the opening, " << i;
    EXPECT_NEAR(bar.upperBound.y - skin, hh + 7, 1e-4f) << "a bar 2 m thick, " << i;
    EXPECT_NEAR(hoop.getRadius(), (0.25f + 1) / 2 * 32, 1e-3f);
  }
  EXPECT_EQ(found[2]->getHeight(), 99.0f * 32);
  EXPECT_TRUE(log.contains("ERROR!! Hoop at x=38 has invalid height!!")) << log.joined();
  EXPECT_FALSE(log.contains("x=13 ")) << log.joined();
  EXPECT_FALSE(log.contains("x=25 ")) << log.joined();
}

TEST_F(HoopTest, TheRingHalvesLieBehindAndInFrontOfThePlayerScaledToTheOpening) {
  load("hoops");
  const std::vector<Hoop*> found = hoops();
  ASSERT_EQ(found.size(), 3u);
  // The profile sets "heightHoop" 12 but no "heightOpen", which falls back to 118 image pixels.
  const float scaleY = 32.0f * 5 / 118;
  const float postHeights[] = {96, 80};
  for (int i = 0; i < 2; ++i) {
    Hoop& hoop = *found[i];
    struct Half {
      rp::Sprite* sprite;
      int z;
    };
    for (const Half& half : {Half{hoop.getFrontSprite(), 111}, Half{hoop.getBackSprite(), 88}}) {
      ASSERT_NE(half.sprite, nullptr) << i;
      EXPECT_EQ(half.sprite->getParent(), level_->getObjectLayer());
      EXPECT_EQ(half.sprite->getZOrder(), half.z);
      EXPECT_FLOAT_EQ(half.sprite->getScaleX(), 0.75f);
      EXPECT_FLOAT_EQ(half.sprite->getScaleY(), scaleY);
      EXPECT_EQ(half.sprite->getAnchorPoint(), rp::Point(0.5f, 0));
      // The top of the post, less the scaled part of the ring below its opening.
      EXPECT_FLOAT_EQ(half.sprite->getPositionX(), hoop.getPositionX());
      EXPECT_NEAR(half.sprite->getPositionY(), 64 + postHeights[i] - 12 * scaleY, 1e-3f) << i;
    }
  }
  EXPECT_EQ(Player::kPlayerZOrder, 99) << "between the halves";
}

TEST_F(HoopTest, AHoopThatLeavesTakesItsRingHalvesOutOfTheObjectLayer) {
  load("hoops");
  Hoop* hoop = hoops().front();
  rp::RefPtr<rp::Sprite> front(hoop->getFrontSprite());
  rp::RefPtr<rp::Sprite> back(hoop->getBackSprite());
  hoop->removeFromLevel();
  run(2);
  EXPECT_EQ(hoops().size(), 2u);
  EXPECT_EQ(front->getParent(), nullptr);
  EXPECT_EQ(back->getParent(), nullptr);
  EXPECT_EQ(hoops().front()->getFrontSprite()->getParent(), level_->getObjectLayer()) << "the others stay";
}

TEST_F(HoopTest, PassingThroughTheOpeningIsSafeWhileThePostAndTheBarKill) {
  struct Case {
    const char* what;
    float y;
    bool dies;
  };
  // The first hoop's post reaches from 64 to 160, its bar from 320 to 384; the flier is 54 high.
  for (const Case& c : {Case{"the opening", 240, false}, Case{"the post", 130, true}, Case{"the bar", 350, true}}) {
    Player& flier = play("hoops");
    run(2);
    placeAt(flier, 408, c.y);
    run(3);
    EXPECT_EQ(flier.isAlive(), !c.dies) << c.what;
    EXPECT_EQ(level_->getIsComplete(), c.dies) << c.what;
    if (c.dies) {
      EXPECT_STREQ(flier.getDeathCause(), "death") << c.what;
      EXPECT_FALSE(level_->getIsCompleteSuccess());
    }
    EXPECT_EQ(level_->getScore(), 0) << "a hoop scores nothing: " << c.what;
  }
}

}  // namespace
