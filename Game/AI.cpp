/*
 * Steps a mood machine once per frame and carries out the character's death. update counts
 * moodTimer down and calls the handler of the current mood; a handler that finds the timer unset
 * starts its mood, and one that finds it negative asks chooseMood for the next. Since setMood
 * unsets the timer, a change of mood leads into that starting branch. Box2D bodies must not be
 * changed during a world step, so onLevelComplete and die raise a flag there and the next update
 * does the postponed work.
 */
#include "Game/AI.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "Game/Level.h"
#include "Game/Player.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/sprites/Animate.h"
#include "engine/sprites/Sprite.h"
#include "kit/KITApp.h"
#include "kit/KITProfile.h"
#include "kit/KITSupport.h"

namespace {

// Applied to squared distances, so 4 doubles the reach: 300000 becomes 1200000, about 548 pixels
// becoming 1095.
constexpr float kTabletDistanceFactor = 4;
constexpr float kSeekTime = 1;
constexpr int kSmokeZOrder = 10;
constexpr std::uint8_t kSmokeOpacity = 80;
constexpr float kSmokeFadeInTime = 1;
constexpr float kSmokeGrowTime = 3;
constexpr float kSmokeGrowth = 16;
constexpr float kSmokeHoldTime = 1.5f;
constexpr float kSmokeFadeOutTime = 1.5f;

// lrand48 scaled to [0, 1).
double randomFraction() { return static_cast<double>(lrand48()) / 2147483648.0; }

}  // namespace

AI::AI() {
  if (KITApp::isIPad()) {
    wakeDistanceSq *= kTabletDistanceFactor;
    attackDistanceSq *= kTabletDistanceFactor;
  }
}

AI::~AI() = default;

void AI::update(float dt) {
  Character::update(dt);
  if (pendingStop) {
    pendingStop = false;
    setVelocity(rp::Point());
  }
  if (isAlive()) {
    // The unset mark is compared for equality, so it must not be counted down: a little below
    // -9999 it would pass for an expired timer and the mood's start would be skipped.
    if (moodTimer != noTimer) moodTimer -= dt;
    switch (mood) {
      case kMoodSleep:
        moodSleep(dt);
        break;
      case kMoodSeek:
        moodSeek(dt);
        break;
      case kMoodAttack:
        moodAttack(dt);
        break;
      default:
        break;
    }
    return;
  }
  if (pendingDeathEffects) runDeathEffects();
  if (getBody() && getBody()->IsEnabled()) getBody()->SetEnabled(false);
}

float AI::getSleepTime() {
  // In float the sum can round up to twice the base; the sleep stays shorter than that.
  const auto sleep = static_cast<float>(sleepTime + sleepTime * randomFraction());
  return std::min(sleep, std::nextafter(2 * sleepTime, 0.0f));
}

void AI::setMood(int value) {
  // Keeping an expired timer makes waiting work: a sleeper with no player in range chooses sleep
  // again, the timer stays negative, and the wake-up test repeats every frame.
  if (value == mood) return;
  mood = value;
  moodTimer = noTimer;
}

void AI::chooseMood() { setMood(canWakeup() ? kMoodSeek : kMoodSleep); }

bool AI::canWakeup() { return isPlayerWithin(wakeDistanceSq); }

bool AI::canAttack() { return isPlayerWithin(attackDistanceSq); }

bool AI::isPlayerWithin(float distanceSq) {
  Player* player = getLevel() ? getLevel()->getPlayer() : nullptr;
  return player && player->isAlive() && distanceSq > distanceSQ(player->getPosition());
}

void AI::moodSleep(float) {
  if (moodTimer == noTimer) {
    moodTimer = getSleepTime();
    if (getSprite()) getSprite()->stopAllActions();
    if (getProfile()) animate("sleep", 0, true, -1);
    const Player* player = getLevel() ? getLevel()->getPlayer() : nullptr;
    if (player && getSprite() && player->getPositionX() < getPositionX()) getSprite()->setFlipX(true);
  } else if (moodTimer < 0) {
    chooseMood();
  }
}

void AI::moodSeek(float) { waitOneSecond(); }

void AI::moodAttack(float) { waitOneSecond(); }

void AI::waitOneSecond() {
  if (moodTimer == noTimer) {
    moodTimer = kSeekTime;
  } else if (moodTimer < 0) {
    chooseMood();
  }
}

void AI::onLevelComplete(bool) {
  // A dead AI is fading out on its way out of the level; sleeping would bring it back.
  if (!isAlive()) return;
  setMood(kMoodSleep);
  // Starts the sleep now, not at the next update; a switch from another mood has just unset the
  // timer.
  moodSleep(0);
  if (!getBody()) return;
  if (isWorldLocked()) {
    pendingStop = true;
  } else {
    setVelocity(rp::Point());
  }
}

void AI::die() {
  if (!isAlive()) return;
  // Health drops first, so a second hit in the same step returns at the check above.
  setHealth(0);
  // Hits arrive from contacts inside the world step; the effects wait until it is over.
  if (isWorldLocked()) {
    pendingDeathEffects = true;
  } else {
    runDeathEffects();
  }
}

void AI::runDeathEffects() {
  pendingDeathEffects = false;
  rp::Sprite* own = getSprite();
  if (!own) return;
  // Clears the sprite before the fade is queued on it. The removal is an action too, so stopping
  // the sprite's actions later would cancel it.
  own->stopAllActions();
  KITProfile* loaded = getProfile();
  if (loaded && loaded->animationForKey("die", -1)) {
    animate("die", kDieAnimationTag, false, -1);
    playSound("die", false);
  }
  own->runAction(rp::Sequence::create({rp::DelayTime::create(0), rp::FadeOut::create(kFadeTime),
                                       rp::DelayTime::create(kRemovalDelay),
                                       rp::CallFunc::create([this] { removeFromLevel(); })}));
  rp::Animation* smoke = loaded ? loaded->animationForKey("smoke", -1) : nullptr;
  if (!smoke) return;
  rp::Sprite* cloud = rp::Sprite::createWithSpriteFrame(spriteFrameFromAnimation(smoke, 0));
  // Starts invisible: the actions below raise the opacity to 80 within a second while the cloud
  // grows sixteenfold over three.
  cloud->setOpacity(0);
  cloud->setPosition(own->getPosition());
  cloud->setFlipX(randomFraction() < 0.5);
  addChild(cloud, kSmokeZOrder);
  cloud->runAction(rp::Sequence::create(
      {rp::DelayTime::create(0), rp::CallFunc::create([this] { playDieSound(); }),
       rp::Spawn::create({rp::FadeTo::create(kSmokeFadeInTime, kSmokeOpacity), rp::Animate::create(smoke),
                          rp::ScaleBy::create(kSmokeGrowTime, kSmokeGrowth)}),
       rp::DelayTime::create(kSmokeHoldTime), rp::FadeOut::create(kSmokeFadeOutTime)}));
}

void AI::playDieSound() { playSound("die", false); }

// Without a body there is nothing to protect, so the caller acts at once.
bool AI::isWorldLocked() const { return getBody() && getBody()->GetWorld()->IsLocked(); }
