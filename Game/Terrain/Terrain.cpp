/*
 * Splits the level's terrain points into runs and gives each run an Island child, which then
 * receives every view offset.
 */
#include "Game/Terrain/Terrain.h"

#include <cmath>

#include "Game/Level.h"
#include "Game/Terrain/Island.h"

float Terrain::kTerrainFriction = 0.2f;

Terrain::Terrain(Level* level, const char* textureName) {
  const int count = level->getTerrainPointCount();
  std::vector<rp::Point> points(level->getTerrainPoints(), level->getTerrainPoints() + count);
  for (int first = 0; first < count;) {
    int last = first;
    while (points[static_cast<std::size_t>(last)].y > 0 && last + 1 < count) ++last;
    // A zero or negative y ends the run and stays in it: heights 5, 3, -4, 6 give islands 5, 3, 4
    // and 6.
    points[static_cast<std::size_t>(last)].y = std::fabs(points[static_cast<std::size_t>(last)].y);
    auto island = rp::RefPtr<Island>::adopt(new Island(level, textureName));
    addChild(island.get());
    island->Init(points.data() + first, last - first + 1);
    islands.push_back(island);
    first = last + 1;
  }
  // Init has already run, so this applies from the island's next range calculation.
  if (!islands.empty()) islands.back()->setIsDynamic(false);
}

Terrain::~Terrain() = default;

void Terrain::updateViewOffset(float x) {
  for (const auto& island : islands) island->updateViewOffset(x);
}
