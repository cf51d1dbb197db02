/*
 * Sets up a level object as usual, then makes its body static; contact updates do nothing.
 */
#include "Game/Solid.h"

void Solid::setProperties(rp::Dictionary* properties) {
  LevelObject::setProperties(properties);
  mapProperties = properties;
}

void Solid::addBodyToWorld(b2World* world) {
  LevelObject::addBodyToWorld(world);
  body->SetType(b2_staticBody);
}

void Solid::updateContacts() {}
