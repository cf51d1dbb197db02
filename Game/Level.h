#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "Game/LevelEvents.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Color.h"
#include "engine/scene/Node.h"

namespace rp {
class Dictionary;
class LabelBMFont;
class Layer;
class Sprite;
class String;
class TMXLayer;
class TMXTiledMap;
}  // namespace rp

class LevelObject;
class Player;
class Terrain;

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
  // The sound of scoring.
  static const char* const kScoreSfx;
  // Tiles between generated obstacles in endless levels; set by Obstacle::reset from the app profile.
  static std::int32_t kObstacleSpacing;
  // The app profile's camera lead, -1 while not set.
  static float sPlayerOffsetX;
  static float sPlayerOffsetY;

  // Builds the level from the TMX map at `path`. A background the catalogue names that cannot be
  // loaded, a map without a known "sport" or with a "gravity" that is not a finite number stops
  // with the content assertion; the error it raises names `path` before the assertion's message.
  explicit Level(const char* path);
  ~Level() override;

  // The frame: fixed 1/60 s physics steps with an object pass after each, then the camera, the
  // endless obstacles, the treadmill and the terrain; after completion a late tap leaves the level.
  void update(float dt) override;

  virtual std::int32_t getScore() const { return score; }
  virtual bool getIsEndless() const { return isEndless; }
  virtual bool getFixedCamera() const { return fixedCamera; }
  virtual bool getScrolling() const { return scrolling; }
  virtual bool getHasTargets() const { return hasTargets; }
  virtual rp::Point getTouchPosition() const { return touchPosition; }
  virtual bool getIsTouched() const { return isTouched; }
  // Box2D calls these inside b2World::Step: the objects told may only set flags there.
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  // Map properties and sport.
  // Reads the map properties once: the sport, gravity, the camera and endless flags, the borders,
  // the level's own music and its colour.
  void parseMapProperties();
  // The sport of that name among the nine real sports; any other name leaves the sport unchanged.
  void setSport(const rp::String* name);
  const char* getSportName() const;

  // Camera.
  // The camera range and lead for the current zoom; the camera goes back to the origin.
  void setupCamera();
  // Moves the game layer's view so that the player stays at the lead position, within the range.
  void updateCameraPos();
  void updateViewWindow();
  // Keeps the first background and the score label fixed on screen.
  void animateParallax();
  // The game layer's zoom changed: the first background keeps covering the screen and the camera
  // range follows.
  void onLayerScale();
  // Fades the second background in over the first; false when there is no second one.
  bool crossFade();
  // The treadmill of scrolling levels: two decorative layers leapfrog, the tile bodies follow.
  void setupScroll();
  void updateScroll();
  void scroll(float dx);

  // An animated full-screen sprite for an asset whose name (or app-profile "filename") holds a
  // '*' standing for the frame digit; null when there is no such pattern or no frame 0. The
  // animation runs under kFullscreenAnimTag.
  rp::Sprite* addFullscreenAnim(const char* name);

  // Physics world and tiles.
  // The world this level's bodies live in, with the level as its contact listener.
  void createPhysicalWorld();
  // Gives every tile layer of the map its role and its z-order inside the map.
  void prepareLayers();
  // Decides the role of one layer and returns the z-order it is to get.
  int prepareLayer(rp::TMXLayer* layer);
  // One static body per solid tile of the layer; pickup and death tiles become objects made from
  // their GID's property set, with their position entries written into it first.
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
  // pickups layer excepted; with `shiftUp` the column above moves one row up. Bodies stay. Returns
  // how many tiles were cleared.
  int removeTilesAt(int column, int row, int radius, bool shiftUp);

  // Objects.
  // One object per typed object of every object group, all in the object layer on return.
  void createObjects(const char* path);
  // The object of the class the type and properties call for, registered; null when the
  // properties only join the shared death object or name nothing.
  LevelObject* createObject(const std::string& type, rp::Dictionary* properties);
  // Configures a new object, gives it its body and queues it for the object layer. Takes over the
  // creation reference; `properties` may be null. Box2D makes no bodies while the world steps: an
  // object added from a contact is configured right after the step.
  void addObject(LevelObject* object, rp::Dictionary* properties);
  // The objects added during the last world step get their properties and bodies.
  void setUpDeferredObjects();
  // Applies the queued removals, then the queued additions.
  void addAndRemoveObjects();
  // One update of every object; objects made or removed meanwhile join or leave at its end.
  void updateObjects(float dt);
  void objectsOnLevelComplete(bool success);
  // The first other object of the same solidity whose radius overlaps the object's, or null.
  LevelObject* objectAt(LevelObject* object, bool solid);
  void removeDeath();

  // Running the level.
  void pause(bool paused);
  // The first call decides the result; later calls are ignored.
  void completeLevel(bool success);
  void onCompleteTap();
  void onPickup(LevelObject* object);
  // Endless levels: obstacles every kObstacleSpacing tiles of this level's map, none within its
  // first 12 tiles, up to a window beyond the lead, counting those still waiting to join the object
  // layer; those behind the lead leave. Each is counted in the level's events as it is placed,
  // passed and sent off.
  void updateObstacles();
  void onScore(int points);
  void addScoreFont();

  // Touch model; points in the game layer's coordinates.
  void onTouchBegan(const rp::Point& point);
  void onTouchMoved(const rp::Point& point);
  void onTouchEnded(const rp::Point& point);
  void cancelTouch();
  // True once the current touch has lasted more than 200 ms; such a touch ends as neither tap nor
  // swipe.
  bool getIsPressed();
  // Each take hands out its part of the touch state and, when it does, clears all of it.
  bool takeTouchPosition(rp::Point& out);
  bool takeSwipe(b2Vec2& out);
  bool takeTap();

  // What happened in this level so far, each event with the number of the update it came in.
  LevelEvents& getEvents() { return events; }
  const LevelEvents& getEvents() const { return events; }
  Player* getPlayer() const { return player; }
  b2World* getWorld() const { return world.get(); }
  eSport getSport() const { return sport; }
  bool getIsComplete() const { return isComplete; }
  bool getIsCompleteSuccess() const { return isCompleteSuccess; }
  const rp::Point& getCameraPosition() const { return cameraPosition; }
  rp::Layer* getObjectLayer() const { return objectLayer.get(); }
  const rp::Point& getPlayerOffset() const { return playerOffset; }
  // The hills, or null when the map has no terrain points.
  Terrain* getTerrain() const { return terrain.get(); }
  void getViewWindow(rp::Point& min, rp::Point& max) const {
    min = viewMin;
    max = viewMax;
  }

  rp::TMXTiledMap* getTileMap() const { return tileMap; }
  rp::TMXLayer* getPickupsLayer() const { return pickupsLayer; }
  rp::TMXLayer* getScrollLayer1() const { return scrollLayer1; }
  rp::TMXLayer* getScrollLayer2() const { return scrollLayer2; }
  rp::Color3B getColor() const { return color; }
  rp::Sprite* getBackground() const { return background; }
  rp::Sprite* getBackground2() const { return background2; }
  LevelObject* getDeathObject() const { return deathObject; }
  std::int32_t getStartupFrames() const { return startupFrames; }
  std::int32_t getBorderTop() const { return borderTop; }
  std::int32_t getBorderBottom() const { return borderBottom; }
  rp::Size getLevelSize() const { return levelSize; }
  rp::Size getLevelSizeInPoints() const { return levelSizeInPoints; }
  rp::Point getCameraMin() const { return cameraMin; }
  rp::Point getCameraMax() const { return cameraMax; }
  float getGravity() const { return gravity; }
  double getTimeAccumulator() const { return timeAccumulator; }
  bool getIsPaused() const { return isPaused; }
  const std::vector<b2Body*>& getTileBodies() const { return tileBodies; }
  rp::LabelBMFont* getScoreLabel() const { return scoreLabel; }
  bool getIsLongPress() const { return isLongPress; }
  const rp::Point* getTerrainPoints() const { return terrainPoints; }
  std::int32_t getTerrainPointCount() const { return terrainPointCount; }
  std::int32_t getLayerCount() const { return layerCount; }
  bool getIsTap() const { return isTap; }
  b2Vec2 getSwipe() const { return swipe; }

 private:
  // The tests' window on the state that only the level's own operations change.
  friend struct LevelProbe;

  // Lets the objects that still hold bodies of the world forget them before it goes, so that the
  // world and the objects may go in either order.
  struct WorldDeleter {
    void operator()(b2World* world) const;
  };

  Player* player = nullptr;
  std::unique_ptr<b2World, WorldDeleter> world;
  rp::TMXTiledMap* tileMap = nullptr;
  rp::TMXLayer* pickupsLayer = nullptr;
  rp::TMXLayer* scrollLayer1 = nullptr;
  rp::TMXLayer* scrollLayer2 = nullptr;
  // Held by the level as well as by its node, so that a construction stopped by a content error
  // does not leak it.
  rp::RefPtr<rp::Layer> objectLayer;
  rp::Color3B color = rp::Color3B::kBlack;
  rp::Sprite* background = nullptr;
  rp::Sprite* background2 = nullptr;
  LevelObject* deathObject = nullptr;
  std::int32_t layerCount = 0;
  std::int32_t startupFrames = 0;
  std::int32_t borderTop = 0;
  std::int32_t borderBottom = 0;
  rp::Size levelSize;
  rp::Size levelSizeInPoints;
  rp::Point cameraPosition;
  rp::Point cameraMin;
  rp::Point cameraMax;
  rp::Point viewCentre;
  rp::Point playerOffset;
  float gravity = -15.0f;
  double timeAccumulator = 0;
  double completeTime = 0;
  bool isComplete = false;
  bool isCompleteSuccess = false;
  bool isPaused = false;
  eSport sport = kSportUnknown;
  // New objects until they reach the object layer, and objects leaving it.
  std::vector<rp::RefPtr<LevelObject>> objectsToAdd;
  std::vector<rp::RefPtr<LevelObject>> objectsToRemove;
  // Objects added inside a world step, queued in objectsToAdd too, with their properties.
  std::vector<std::pair<LevelObject*, rp::RefPtr<rp::Dictionary>>> objectsToSetUp;
  std::vector<b2Body*> tileBodies;
  rp::LabelBMFont* scoreLabel = nullptr;
  // Held by the level as well as by its node; its islands' bodies belong to the world.
  rp::RefPtr<Terrain> terrain;
  rp::Point viewMin;
  rp::Point viewMax;
  rp::Point touchStart;
  b2Vec2 swipe{0, 0};
  bool isTap = false;
  bool isLongPress = false;
  double touchStartTime = 0;
  rp::Point terrainPoints[kMaxTerrainPoints];
  std::int32_t terrainPointCount = 0;
  std::int32_t score = 0;
  bool isEndless = false;
  bool fixedCamera = false;
  bool scrolling = false;
  bool hasTargets = false;
  rp::Point touchPosition;
  bool isTouched = false;
  // The treadmill: the player's x at the last shift and the visible updates since.
  float scrollLastX = 0;
  float scrollFrames = 0;
  LevelEvents events;
  // Every call of update, paused or not: the frame number of the level's events.
  int updateCount = 0;

  // Construction proper; a content error stops it and the constructor tears down what was built.
  void build(const char* path);
  // Takes the children away with their actions and drops the objects and the world.
  void teardown();
  void setUpObject(LevelObject* object, rp::Dictionary* properties);
  // The background of the catalogue's asset `index`, or null when the catalogue names none.
  rp::Sprite* makeBackground(const char* path, int index);
  // Where the hills are built around: the player's x, or without a player the x a player would
  // have for the current view.
  float terrainFocus() const;
};
