/*
 * Turns map type strings into concrete enemies and holds the behaviour those kinds share.
 * chooseMood picks between attacking and sleeping by asking canWakeup, which looks at the level,
 * its player and the screen. A hit goes through attackedBy, which reports the kill to the level's
 * events and then lets the enemy die.
 */
#include "Game/Enemy.h"

#include <string_view>

#include "Game/Bird.h"
#include "Game/Cannon.h"
#include "Game/CollisionCategories.h"
#include "Game/Dragon.h"
#include "Game/Level.h"
#include "Game/LevelEvents.h"
#include "Game/LevelLayer.h"
#include "Game/Player.h"

namespace {

constexpr float kEnemySleepTime = 0.25f;

}  // namespace

Enemy* Enemy::create(const std::string& type) {
  const std::size_t stop = type.find('.');
  // Without a full stop the whole string counts. Only the start of the kind is compared, so
  // "Enemy.Cannon2" leaves "Cannon2" and makes a Cannon.
  const std::string_view kind = std::string_view(type).substr(stop == std::string::npos ? 0 : stop + 1);
  if (kind.starts_with("Bird")) return new Bird();
  if (kind.starts_with("Dragon")) return new Dragon();
  if (kind.starts_with("Cannon")) return new Cannon();
  return nullptr;
}

Enemy::Enemy() {
  setTag(kTagEnemy);
  frameName = "idle";
  sleepTime = kEnemySleepTime;
}

Enemy::~Enemy() = default;

const char* Enemy::getProfileName() {
  const std::string key = std::string(className()) + "Profile";
  const char* name = LevelLayer::Instance()->getAttribute(key.c_str(), -1);
  return name ? name : className();
}

bool Enemy::attackedBy(LevelObject* attacker) {
  if (!attacker || (attacker->getTag() != kTagPlayer && attacker->getTag() != kTagProjectile)) return false;
  pointToward(attacker->getPosition());
  // Must run before die(), while isAlive() still tells a first hit from one on a dead enemy.
  if (isAlive() && getLevel()) getLevel()->getEvents().add(LevelEvents::Kind::kKill, className());
  die();
  return true;
}

void Enemy::chooseMood() { setMood(canWakeup() ? kMoodAttack : kMoodSleep); }

bool Enemy::canWakeup() {
  const Level* owner = getLevel();
  if (!owner || owner->getIsComplete()) return false;
  const Player* player = owner->getPlayer();
  if (!player || player->isPreTouch()) return false;
  return getIsOnScreen();
}
