/*
 * Loads one map per case and checks what a level makes of the map's properties while it is built:
 * sport, gravity, camera, borders, colour, music and the still or animated backgrounds. Maps that
 * cannot be used go through failureOf, which hands back the text of the error. One test goes on
 * into the first updates, because a level stays invisible until they have run.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "Game/Level.h"
#include "Game/LevelLayer.h"
#include "LevelFixture.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/String.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/Animate.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Sprite.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "kit/KITContentError.h"

namespace {

// The maps of tests/data/game/startup.
class LevelTest : public LevelFixture {
 protected:
  LevelTest() : LevelFixture("game/startup") {}
};

// One map with the enum value and the name expected for its sport. The map name also becomes the
// suffix of the test's name, so it must be unique in the list and hold only letters, digits and
// underscores.
struct SportCase {
  const char* map;
  eSport sport;
  const char* name;
};

// GoogleTest finds this overload through the argument's namespace and shows the map name in its
// output instead of the raw bytes of the struct.
void PrintTo(const SportCase& c, std::ostream* out) { *out << c.map; }

class LevelSportTest : public LevelTest, public testing::WithParamInterface<SportCase> {};

TEST_P(LevelSportTest, TheSportPropertyNamesTheSport) {
  const SportCase& c = GetParam();
  const Level& level = load(c.map);
  EXPECT_EQ(level.getSport(), c.sport);
  // Both sides are C strings, so the characters have to be compared; EXPECT_EQ would compare the
  // two addresses.
  EXPECT_STREQ(level.getSportName(), c.name);
}

INSTANTIATE_TEST_SUITE_P(Names, LevelSportTest,
                         testing::Values(SportCase{"meadow", kSportRun, "Run"},
                                         SportCase{"sportCycle", kSportCycle, "Cycle"},
                                         SportCase{"sportFly", kSportFly, "Fly"},
                                         SportCase{"shoot", kSportShoot, "Shoot"},
                                         SportCase{"sportJump", kSportJump, "Jump"},
                                         SportCase{"sportPilot", kSportPilot, "Pilot"},
                                         SportCase{"sportWarrior", kSportWarrior, "Warrior"},
                                         SportCase{"sportRacer", kSportRacer, "Racer"},
                                         SportCase{"sportSki", kSportSki, "Ski"}),
                         [](const testing::TestParamInfo<SportCase>& info) { return std::string(info.param.map); });

class LevelWithoutSportTest : public LevelTest, public testing::WithParamInterface<const char*> {};

TEST_P(LevelWithoutSportTest, FailsWithTheMissingSportMessage) {
  EXPECT_EQ(failureOf(GetParam()), "ERROR! No 'sport' property present in map tmx.");
}

INSTANTIATE_TEST_SUITE_P(Maps, LevelWithoutSportTest, testing::Values("sportUnknown", "sportLower", "sportMissing"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(LevelTest, SetSportIgnoresUnknownNamesAndTheUnknownEntry) {
  // Starting from Ski makes a wrongly accepted name visible: any change of sport by the next two
  // calls would show.
  Level& level = load("sportSki");
  const rp::String unknown("unknown");
  const rp::String lower("fly");
  level.setSport(&unknown);
  // Matching is case-sensitive: "fly" is refused here, while "Fly" is taken further down.
  level.setSport(&lower);
  EXPECT_EQ(level.getSport(), kSportSki);
  const rp::String fly("Fly");
  level.setSport(&fly);
  EXPECT_EQ(level.getSport(), kSportFly);
}

TEST_F(LevelTest, MapPropertiesSetTheirFieldsAndColourTakesTheFirstThreeNumbers) {
  const Level& level = load("meadow");
  EXPECT_FLOAT_EQ(level.getGravity(), -9.5f);
  EXPECT_TRUE(level.getIsEndless());
  EXPECT_FALSE(level.getFixedCamera());
  EXPECT_EQ(level.getBorderTop(), 2);
  EXPECT_EQ(level.getBorderBottom(), 0);
  EXPECT_EQ(level.getColor().r, 10);
  EXPECT_EQ(level.getColor().g, 20);
  EXPECT_EQ(level.getColor().b, 30);
}

TEST_F(LevelTest, ColourWithTwoNumbersStoresNothing) {
  const Level& level = load("colorTwo");
  // Two numbers are too few for a colour, so not even those two are kept and all three channels
  // stay at 0.
  EXPECT_EQ(level.getColor().r, 0);
  EXPECT_EQ(level.getColor().g, 0);
  EXPECT_EQ(level.getColor().b, 0);
  // A refused colour does not stop the rest of the level from being set up.
  EXPECT_FLOAT_EQ(level.getGravity(), -15.0f);
}

TEST_F(LevelTest, TheMapsMusicPlaysOnce) {
  load("music");
  // Fatal on purpose: with an empty list the lines below would index past its end.
  ASSERT_EQ(audio().musicCalls().size(), 1U);
  EXPECT_EQ(audio().musicCalls()[0].file, "level.mp3");
  EXPECT_FALSE(audio().musicCalls()[0].loop);
}

TEST_F(LevelTest, BackgroundsFillTheScreenBehindTheMapAndTheSecondIsHidden) {
  const Level& level = load("meadow");
  ASSERT_NE(level.getBackground(), nullptr);
  ASSERT_NE(level.getBackground2(), nullptr);
  EXPECT_EQ(level.getBackground()->getParent(), &level);
  // Drawing order follows z: both backgrounds at -2, then the map at 0, then the object layer at
  // 10.
  EXPECT_EQ(level.getBackground()->getZOrder(), -2);
  // The centre of a 480 × 320 window.
  EXPECT_EQ(level.getBackground()->getPosition(), rp::Point(240, 160));
  EXPECT_FLOAT_EQ(level.getBackground()->getScaleX(), 10);
  EXPECT_EQ(level.getBackground2()->getZOrder(), -2);
  // The second background is hidden by its opacity. It is already in place at the same z as the
  // first and only has to be faded in to show.
  EXPECT_EQ(level.getBackground2()->getOpacity(), 0);
  EXPECT_EQ(level.getBackground()->getOpacity(), 255);
  ASSERT_NE(level.getTileMap(), nullptr);
  EXPECT_EQ(level.getTileMap()->getZOrder(), 0);
  EXPECT_EQ(level.getLevelSize(), rp::Size(64, 48));
  EXPECT_EQ(level.getLevelSizeInPoints(), rp::Size(64, 48));
  ASSERT_NE(level.getObjectLayer(), nullptr);
  EXPECT_EQ(level.getObjectLayer()->getZOrder(), 10);
}

TEST_F(LevelTest, OnlyTheFirstBackgroundIsLookedForAsPng) {
  const Level& level = load("pngfirst");
  ASSERT_NE(level.getBackground(), nullptr);
  EXPECT_EQ(level.getBackground2(), nullptr);
  // The message names the .jpg file: for a second background no PNG is tried, so loading ends here
  // although the first background may be a PNG.
  EXPECT_EQ(failureOf("pngsecond"), "ERROR! Background 'backgrounds/onlypng.jpg' not found.");
}

TEST_F(LevelTest, IsInvisibleUntilItsSecondUpdate) {
  Level& level = load("meadow");
  EXPECT_FLOAT_EQ(level.getScale(), 0);
  // A scale of 0 is what hides the level. The counter runs from 2 to 0 over two updates, and the
  // scale is 1 once it has run out.
  EXPECT_EQ(level.getStartupFrames(), 2);
  EXPECT_TRUE(level.isScheduled(&Level::update));
  // Called by hand instead of through the scheduler, so that exactly one frame passes between the
  // checks.
  level.update(1.0f / 60);
  EXPECT_FLOAT_EQ(level.getScale(), 0);
  level.update(1.0f / 60);
  EXPECT_FLOAT_EQ(level.getScale(), 1);
  EXPECT_EQ(level.getStartupFrames(), 0);
}

// The background's looping animation, checked for its frame count, delay and random flag.
void expectAnimatedBackground(const Level& level, std::size_t frames, float delay, bool random) {
  // A fatal assertion leaves only this helper, not the test that called it. That is enough as long
  // as the callers do nothing after the call.
  ASSERT_NE(level.getBackground(), nullptr);
  // The casts check the nesting as well as the types: an endless repeat has to hold the frame
  // animation. Either one gives null for another kind of action, and the assertion after it stops
  // there.
  auto* forever = dynamic_cast<rp::RepeatForever*>(level.getBackground()->getActionByTag(Level::kFullscreenAnimTag));
  ASSERT_NE(forever, nullptr) << "the background runs no animation";
  auto* animate = dynamic_cast<rp::Animate*>(forever->getInnerAction());
  ASSERT_NE(animate, nullptr);
  EXPECT_EQ(animate->getAnimation()->getFrames()->count(), frames);
  EXPECT_FLOAT_EQ(animate->getAnimation()->getDelayPerUnit(), delay);
  EXPECT_EQ(animate->isRandomMode(), random);
}

TEST_F(LevelTest, AnAnimatedBackgroundTakesItsPatternDelayAndOrderFromTheAppProfile) {
  expectAnimatedBackground(load("animated"), 4, 0.2f, false);
}

TEST_F(LevelTest, AnAnimatedBackgroundWithoutAnAppEntryPlaysItsOwnPatternAtRandom) {
  // With no entry for the pattern the fallback values apply: 0.15 s for each frame and a random
  // order.
  expectAnimatedBackground(load("animdefault"), 2, 0.15f, true);
}

TEST_F(LevelTest, AStarPatternWithoutFrameZeroIsAMissingBackground) {
  // The error quotes the pattern with its star, not the name of a single frame's file.
  EXPECT_EQ(failureOf("animmissing"), "ERROR! Background 'backgrounds/missing*.jpg' not found.");
}

TEST_F(LevelTest, APlainNameIsNoAnimation) {
  Level& level = load("meadow");
  // Null is the answer for a name without a star as well as for a null name, so neither counts as
  // an error.
  EXPECT_EQ(level.addFullscreenAnim("backgrounds/sky.jpg"), nullptr);
  EXPECT_EQ(level.addFullscreenAnim(nullptr), nullptr);
}

}  // namespace
