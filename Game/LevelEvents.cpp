/*
 * Keeps a level's record in two separate forms: a growing list of events, each stamped with the
 * frame last set, and bare obstacle tallies that add nothing to that list.
 */
#include "Game/LevelEvents.h"

#include <utility>

const char* LevelEvents::nameOf(Kind kind) {
  switch (kind) {
    case Kind::kStart:
      return "start";
    case Kind::kJump:
      return "jump";
    case Kind::kFly:
      return "fly";
    case Kind::kLand:
      return "land";
    case Kind::kPickup:
      return "pickup";
    case Kind::kScore:
      return "score";
    case Kind::kDeath:
      return "death";
    case Kind::kComplete:
      return "complete";
    case Kind::kAttack:
      return "attack";
    case Kind::kFire:
      return "fire";
    case Kind::kKill:
      return "kill";
    case Kind::kBlast:
      return "blast";
  }
  // Reached only by a value outside the enumerators, since every Kind returns above.
  return "unknown";
}

void LevelEvents::add(Kind kind, std::string detail, int amount) {
  // The braces fill Event by position, so they must follow its member order.
  events_.push_back({frame_, kind, std::move(detail), amount});
}

// Stages are tallied independently; nothing checks that a passed obstacle was generated first.
void LevelEvents::countObstacle(ObstacleStage stage) {
  switch (stage) {
    case ObstacleStage::kGenerated:
      ++obstacles_.generated;
      break;
    case ObstacleStage::kPassed:
      ++obstacles_.passed;
      break;
    case ObstacleStage::kRemoved:
      ++obstacles_.removed;
      break;
  }
}
