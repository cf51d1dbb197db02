#pragma once

#include <string>
#include <vector>

// What happened in one level, in order, for whoever reports on a run (the desktop host's summary):
// each event carries the number of the level update it happened in, which counts every call of
// Level::update from the first, so the same input gives the same numbers whether or not anything
// is drawn.
class LevelEvents {
 public:
  enum class Kind { kStart, kJump, kFly, kLand, kPickup, kScore, kDeath, kComplete, kAttack, kFire, kKill, kBlast };

  struct Event {
    int frame = 0;
    Kind kind = Kind::kStart;
    // kFly: "jetpack" when a long press starts the Shooter's jetpack, else empty (a fly stroke);
    // kPickup: the pickup type's name; kDeath: the cause; kComplete: "success" or "fail"; kFire:
    // the projectile's class; kKill: the enemy's class; kBlast: the profile (else the class) of
    // the object blown up.
    std::string detail;
    // kScore: the points scored; kFire: the player's rounds of that kind left, -1 for rounds that
    // never run out; kBlast: the tiles cleared.
    int amount = 0;
  };

  // The life of the obstacles an endless level generates: each counts once when it is placed ahead
  // of the player, once when the player has passed it, and once when it is sent off behind the view.
  enum class ObstacleStage { kGenerated, kPassed, kRemoved };
  struct ObstacleCounts {
    int generated = 0;
    int passed = 0;
    int removed = 0;
  };

  // The event's name in reports: "start", "jump", "fly", "land", "pickup", "score", "death",
  // "complete", "attack" (a melee attack begins), "fire" (the player fired), "kill" (an enemy
  // died), "blast" (a projectile blew up a destructible object and the tiles around it).
  static const char* nameOf(Kind kind);

  // The update the level is in; later events carry it.
  void setFrame(int frame) { frame_ = frame; }
  int getFrame() const { return frame_; }
  void add(Kind kind, std::string detail = {}, int amount = 0);
  const std::vector<Event>& getEvents() const { return events_; }
  void countObstacle(ObstacleStage stage);
  const ObstacleCounts& getObstacles() const { return obstacles_; }

 private:
  int frame_ = 0;
  std::vector<Event> events_;
  ObstacleCounts obstacles_;
};
