#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

class Island;
class Level;

// The hills of a level: its terrain key points split into islands, each a child node with its own
// band and body. Every island but the last follows the player; the last is built whole.
class Terrain : public rp::Node {
 public:
  // The friction of every terrain fixture built from now on.
  static float kTerrainFriction;
  static void setFriction(float friction) { kTerrainFriction = friction; }
  static float getFriction() { return kTerrainFriction; }

  // Builds one island per run of the level's terrain points; a point with a negative y ends a run
  // (its true y is the absolute value), and so does the last point. `textureName` (may be null)
  // names the hill texture.
  Terrain(Level* level, const char* textureName);
  ~Terrain() override;

  // Hands the player's x position to every island, in order.
  void updateViewOffset(float x);

  int getIslandCount() const { return static_cast<int>(islands.size()); }
  Island* getIsland(int index) const { return islands[static_cast<std::size_t>(index)].get(); }

 private:
  std::vector<rp::RefPtr<Island>> islands;
};
