#pragma once

#include "Game/LevelObject.h"

// A static object that keeps its map dictionary and no contact flags: the base of chests, hoops
// and generated obstacles.
class Solid : public LevelObject {
 public:
  void setProperties(rp::Dictionary* properties) override;
  void addBodyToWorld(b2World* world) override;
  void updateContacts() override;
};
