/*
 * Checks the level's event record: an event keeps the number of the update it came in, and its
 * kind has a fixed name for reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Game/LevelEvents.h"
#include "game/PlayerFixture.h"

namespace {

using Kind = LevelEvents::Kind;

class LevelEventsTest : public PlayerFixture {};

// Every update counts, a paused one too, so that the numbers are the host's frames from the first.
TEST_F(LevelEventsTest, EventsCarryTheNumberOfTheUpdateTheyCameIn) {
  Level& level = load("track");
  run(4);
  level.onScore(2);
  level.pause(true);
  run(3);
  level.completeLevel(false);
  level.completeLevel(true);
  const auto& events = level.getEvents().getEvents();
  ASSERT_EQ(events.size(), 2u) << "a completion is told once";
  EXPECT_EQ(events[0].kind, Kind::kScore);
  EXPECT_EQ(events[0].frame, 4);
  EXPECT_EQ(events[0].amount, 2);
  EXPECT_EQ(events[1].kind, Kind::kComplete);
  // Four updates before the pause and three during it make 7.
  EXPECT_EQ(events[1].frame, 7);
  EXPECT_EQ(events[1].detail, "fail");
}

TEST(LevelEvents, EachKindHasItsReportName) {
  // Written out by hand, so a kind added to LevelEvents is not checked until it gets a pair here.
  const std::pair<Kind, const char*> names[] = {
      {Kind::kStart, "start"}, {Kind::kJump, "jump"},     {Kind::kFly, "fly"},     {Kind::kLand, "land"},
      {Kind::kPickup, "pickup"}, {Kind::kScore, "score"}, {Kind::kDeath, "death"}, {Kind::kComplete, "complete"},
      {Kind::kAttack, "attack"}, {Kind::kFire, "fire"},   {Kind::kKill, "kill"},   {Kind::kBlast, "blast"}};
  // The conversion to std::string makes this compare the text rather than addresses.
  for (const auto& [kind, name] : names) EXPECT_EQ(std::string(LevelEvents::nameOf(kind)), name);
}

}  // namespace
