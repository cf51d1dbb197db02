#include "Game/Target.h"

#include "Game/CollisionCategories.h"
#include "Game/Level.h"
#include "engine/sprites/Sprite.h"

Target* Target::create(rp::Point point) {
  auto* target = new Target();
  target->setPosition(point);
  return target;
}

void Target::addBodyToWorld(b2World* world) {
  Chest::addBodyToWorld(world);
  body->SetGravityScale(0);
}

void Target::addFixturesToBody() {
  Chest::addFixturesToBody();
  body->GetFixtureList()->SetSensor(true);
}

bool Target::attackedBy(LevelObject* attacker) {
  if (hit || !attacker || attacker->getTag() != kTagProjectile || !body->IsEnabled()) return true;
  hit = true;
  if (sprite) sprite->setScale(0);
  level->onScore(1);
  // Box2D forbids switching a body inside a world step; then the switch waits for the next update.
  if (body->GetWorld()->IsLocked()) {
    setActive(false);
  } else {
    body->SetEnabled(false);
  }
  return true;
}
