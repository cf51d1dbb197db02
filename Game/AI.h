#pragma once

#include "Game/Character.h"

// The moods of a character that acts on its own.
enum eMood {
  kMoodSleep,
  kMoodSeek,
  kMoodAttack,
};

// A character driven by moods: it sleeps, wakes when the player comes near, seeks or attacks, and
// sleeps again. Each mood runs a countdown; when it has run out the AI chooses its next mood. The
// enemies replace the choice, the wake-up test and the attack. The AI also owns every enemy's
// death: the death animation, the fading, the smoke cloud and the removal from the level.
class AI : public Character {
 public:
  // The player's distance, squared in pixels, under which the base AI wakes or may attack.
  static constexpr float kWakeDistanceSq = 300000;
  static constexpr float kAttackDistanceSq = 3000;
  // Action tag of the death animation.
  static constexpr int kDieAnimationTag = 2;
  // Seconds from death until the sprite has faded and until the AI leaves the level.
  static constexpr float kFadeTime = 0.8f;
  static constexpr float kRemovalDelay = 3.0f;

  AI();
  ~AI() override;

  // The mood of the moment while alive; a dead AI's body is switched off.
  void update(float dt) override;
  // A living AI falls asleep and stops.
  void onLevelComplete(bool success) override;
  // Final: the death animation and sound, the fading, a smoke cloud, and the removal 3.8 s later.
  // Inside a world step only the hit points change; the effects follow at the next update.
  void die() override;

  // A random duration in [sleepTime, 2 × sleepTime).
  virtual float getSleepTime();
  // A different mood starts with its timer unset; the current mood again changes nothing.
  virtual void setMood(int value);
  virtual void chooseMood();
  // Whether the living player is within the wake-up distance.
  virtual bool canWakeup();
  virtual bool canAttack();
  // The first frame starts the sleep animation, facing the player when it is on the left; when
  // the sleep has run out, the next mood is chosen.
  virtual void moodSleep(float dt);
  virtual void moodSeek(float dt);
  virtual void moodAttack(float dt);
  virtual void playDieSound();

  int getMood() const { return mood; }
  float getMoodTimer() const { return moodTimer; }
  float getNoTimer() const { return noTimer; }
  float getWakeDistanceSq() const { return wakeDistanceSq; }
  float getAttackDistanceSq() const { return attackDistanceSq; }

 protected:
  // A one-second mood that chooses again when it has run out.
  void waitOneSecond();
  // Whether the level has a living player within the squared distance.
  bool isPlayerWithin(float distanceSq);
  // Whether the level's world is stepping, when Box2D must not be changed.
  bool isWorldLocked() const;

  int mood = kMoodSleep;
  float moodTimer = -9999;
  const float noTimer = -9999;
  float sleepTime = 0.5f;
  float wakeDistanceSq = kWakeDistanceSq;
  float attackDistanceSq = kAttackDistanceSq;

 private:
  void runDeathEffects();

  bool pendingDeathEffects = false;
  bool pendingStop = false;
};
