#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Color.h"
#include "engine/scene/Node.h"

namespace rp {
class Layer;
class Sprite;
class String;
class TMXLayer;
class TMXTiledMap;
}  // namespace rp

// A level's sport, the index of its name in kSportNames.
enum eSport {
  kSportRun,
  kSportCycle,
  kSportFly,
  kSportShoot,
  kSportJump,
  kSportPilot,
  kSportWarrior,
  kSportRacer,
  kSportSki,
  kSportUnknown,
};

// One loaded level: the TMX map of a level file, its backgrounds and what its map properties say.
// The game layer creates one at a time, holds it as a child and destroys it for the next. A level
// is invisible (scale 0) from its construction until its second update.
class Level : public rp::Node, public b2ContactListener {
 public:
  static const char* const kSportNames[kSportUnknown + 1];
  static constexpr int kFullscreenAnimTag = 0x5a11;
  static constexpr int kMaxTerrainPoints = 64;

  // Builds the level from the TMX map at `path`. A background the catalogue names that cannot be
  // loaded, or a map without a known "sport", stops with the content assertion.
  explicit Level(const char* path);
  ~Level() override;

  void update(float dt) override;

  // Reads the map properties once: the sport, gravity, the camera and endless flags, the borders,
  // the level's own music and its colour.
  void parseMapProperties();
  // The sport of that name among the nine real sports; any other name leaves the sport unchanged.
  void setSport(const rp::String* name);
  const char* getSportName() const;
  // The game layer's zoom changed: the first background keeps covering the screen.
  void onLayerScale();
  // An animated full-screen sprite for an asset whose name (or app-profile "filename") holds a
  // '*' standing for the frame digit; null when there is no such pattern or no frame 0. The
  // animation runs under kFullscreenAnimTag.
  rp::Sprite* addFullscreenAnim(const char* name);

  // The world this level's bodies live in, with the level as its contact listener.
  void createPhysicalWorld();
  // Gives every tile layer of the map its role and its z-order inside the map.
  void prepareLayers();
  // Decides the role of one layer and returns the z-order it is to get.
  int prepareLayer(rp::TMXLayer* layer);
  // One static body per solid tile of the layer; pickup and death tiles get their position
  // entries in their GID's property set instead.
  void createFixtures(rp::TMXLayer* layer);
  // Reads the terrain key points of the layer into terrainPoints and takes those tiles away. More
  // than kMaxTerrainPoints stops with the content assertion.
  void createTerrain(rp::TMXLayer* layer);
  // One static tile body whose bottom-left corner is at `position` (points, turned into metres in
  // place), appended to tileBodies.
  void createCollisionFixture(b2Vec2& position, bool isTriangle, std::uint16_t maskBits, bool isFrictionless);
  // The first solid, non-wall tile fixture whose body lies within `radius` plus half a tile of
  // `point` (both in points), or null.
  b2Fixture* fixtureAt(const rp::Point& point, float radius);
  // Clears the tiles within `radius` of (column, row) on every layer that has a tile there, the
  // pickups layer excepted; with `shiftUp` the column above moves one row up. Bodies stay.
  void removeTilesAt(int column, int row, int radius, bool shiftUp);

  b2World* getWorld() const { return world.get(); }

  eSport getSport() const { return sport; }
  bool getIsComplete() const { return isComplete; }
  bool getIsCompleteSuccess() const { return isCompleteSuccess; }
  rp::Layer* getObjectLayer() const { return objectLayer.get(); }
  virtual bool getIsEndless() const { return isEndless; }
  virtual bool getFixedCamera() const { return fixedCamera; }
  virtual bool getScrolling() const { return scrolling; }
  virtual bool getHasTargets() const { return hasTargets; }

  std::unique_ptr<b2World> world;
  rp::TMXTiledMap* tileMap = nullptr;
  rp::TMXLayer* pickupsLayer = nullptr;
  // Held by the level as well as by its node, and released before the world goes; a RefPtr so that a
  // construction stopped by a content error does not leak it.
  rp::RefPtr<rp::Layer> objectLayer;
  rp::Color3B color = rp::Color3B::kBlack;
  rp::Sprite* background = nullptr;
  rp::Sprite* background2 = nullptr;
  std::int32_t layerCount = 0;
  std::int32_t startupFrames = 0;
  std::int32_t borderTop = 0;
  std::int32_t borderBottom = 0;
  rp::Size levelSize;
  rp::Size levelSizeInPoints;
  float gravity = -15.0f;
  bool isComplete = false;
  bool isCompleteSuccess = false;
  eSport sport = kSportUnknown;
  std::vector<b2Body*> tileBodies;
  rp::Point terrainPoints[kMaxTerrainPoints];
  std::int32_t terrainPointCount = 0;
  bool isEndless = false;
  bool fixedCamera = false;
  bool scrolling = false;
  bool hasTargets = false;

 private:
  // The background of the catalogue's asset `index`, or null when the catalogue names none.
  rp::Sprite* makeBackground(const char* path, int index);
};
