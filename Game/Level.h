#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Color.h"
#include "engine/scene/Node.h"

namespace rp {
class Layer;
class Sprite;
class String;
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
class Level : public rp::Node {
 public:
  static const char* const kSportNames[kSportUnknown + 1];
  static constexpr int kFullscreenAnimTag = 0x5a11;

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

  eSport getSport() const { return sport; }
  bool getIsComplete() const { return isComplete; }
  bool getIsCompleteSuccess() const { return isCompleteSuccess; }
  rp::Layer* getObjectLayer() const { return objectLayer; }
  virtual bool getIsEndless() const { return isEndless; }
  virtual bool getFixedCamera() const { return fixedCamera; }
  virtual bool getScrolling() const { return scrolling; }
  virtual bool getHasTargets() const { return hasTargets; }

  rp::TMXTiledMap* tileMap = nullptr;
  rp::Layer* objectLayer = nullptr;
  rp::Color3B color = rp::Color3B::kBlack;
  rp::Sprite* background = nullptr;
  rp::Sprite* background2 = nullptr;
  std::int32_t startupFrames = 0;
  std::int32_t borderTop = 0;
  std::int32_t borderBottom = 0;
  rp::Size levelSize;
  rp::Size levelSizeInPoints;
  float gravity = -15.0f;
  bool isComplete = false;
  bool isCompleteSuccess = false;
  eSport sport = kSportUnknown;
  bool isEndless = false;
  bool fixedCamera = false;
  bool scrolling = false;
  bool hasTargets = false;

 private:
  // The background of the catalogue's asset `index`, or null when the catalogue names none.
  rp::Sprite* makeBackground(const char* path, int index);
};
