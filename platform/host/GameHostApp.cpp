/*
 * Connects the game to a host: a new surface enters the game through GameEngine, other host calls
 * go to scene_ or the application object, and each frame ends by copying the level's state into
 * JSON members. Since outcome() is built from those copies alone, it still answers once the level
 * is gone. With a watched map, onFrame polls the watcher first, and a settled save goes through
 * reloadMap, which ends with either a new level or the error panel. The map override and the
 * graphics hooks are static settings, put in place by the constructor and withdrawn by the
 * destructor.
 */
#include "host/GameHostApp.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "Game/GameEngine.h"
#include "Game/Level.h"
#include "Game/LevelEvents.h"
#include "Game/LevelLayer.h"
#include "Game/Player.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GraphicsHooks.h"
#include "engine/sprites/TextureCache.h"
#include "host/ContentErrorLayer.h"
#include "host/MapWatcher.h"
#include "kit/KITContentError.h"
#include "render/GLHelpers.h"
#include "render/GLStateCache.h"
#include "render/ShaderCache.h"

namespace rp {
namespace {

// `detail` and `amount` mean something different for each kind, so the switch picks the member
// names: a kFire event with amount 2 gives "left": 2, a kBlast event with the same amount "tiles":
// 2. Kinds without a case give only "frame" and "event".
nlohmann::json eventJson(const LevelEvents::Event& event) {
  nlohmann::json json = {{"frame", event.frame}, {"event", LevelEvents::nameOf(event.kind)}};
  switch (event.kind) {
    case LevelEvents::Kind::kFly:
      if (!event.detail.empty()) json["by"] = event.detail;
      break;
    case LevelEvents::Kind::kPickup:
      json["type"] = event.detail;
      break;
    case LevelEvents::Kind::kScore:
      json["points"] = event.amount;
      break;
    case LevelEvents::Kind::kDeath:
      json["cause"] = event.detail;
      break;
    case LevelEvents::Kind::kComplete:
      json["result"] = event.detail;
      break;
    case LevelEvents::Kind::kFire:
      json["projectile"] = event.detail;
      json["left"] = event.amount;
      break;
    case LevelEvents::Kind::kKill:
      json["enemy"] = event.detail;
      break;
    case LevelEvents::Kind::kBlast:
      json["object"] = event.detail;
      json["tiles"] = event.amount;
      break;
    default:
      break;
  }
  return json;
}

nlohmann::json playerJson(const Player& player) {
  // A player without a body has no velocity to ask for and reports zero.
  const b2Vec2 velocity = player.getBody() ? player.getBody()->GetLinearVelocity() : b2Vec2(0, 0);
  return {{"position", {{"x", player.getPositionX()}, {"y", player.getPositionY()}}},
          {"velocity", {{"x", velocity.x}, {"y", velocity.y}}},
          {"state", Player::kStateAnimationNames[player.getState()]},
          {"alive", player.getHealth() > 0}};
}

// The error panel sits above the game layer and the HUD.
constexpr int kContentErrorZ = 10000;

}  // namespace

GameHostApp::GameHostApp(std::string map, bool watch) : map_(std::move(map)) {
  // The check and the watcher come before the override and the hooks: a constructor that throws
  // runs no destructor, so nothing would withdraw them. `map` has been moved from by now, hence
  // map_.
  if (watch && map_.empty()) throw std::invalid_argument("only a map file can be watched");
  if (watch) watcher_ = std::make_unique<MapWatcher>(map_);
  if (!map_.empty()) LevelLayer::setMapOverride(map_);
  GraphicsHooks::setRebuildResources([this] {
    if (Renderer* renderer = scene_.getRenderer()) {
      renderer->rebuildAfterSurfaceLoss();
      return;
    }
    // No renderer has drawn on the new surface yet; the first one uploads what it draws.
    GLStateCache::shared().invalidate();
    // The state cache was invalidated first because it describes the lost context; a reload
    // relying on it could skip a bind the new context needs.
    ShaderCache::shared().reloadDefaultShaders();
    TextureCache::shared().reloadAllTextures();
  });
  GraphicsHooks::setResetDefaultState([] { resetDefaultGLState(); });
  GraphicsHooks::setMaxTextureSize([] { return maxTextureSize(); });
}

// The error panel is a child of the game's scene, not of this object, so it has to be detached
// explicitly.
GameHostApp::~GameHostApp() {
  hideContentError();
  GraphicsHooks::clear();
  if (!map_.empty()) LevelLayer::setMapOverride("");
}

// hasSurface_ tells a new surface from a resize: 480 × 320 followed by 960 × 640 enters the game
// once and resizes it once, while after onSurfaceDestroyed the next size enters the game again.
void GameHostApp::onSurfaceSize(PixelSize size) {
  if (hasSurface_) {
    scene_.onSurfaceSize(size);
    return;
  }
  hasSurface_ = true;
  enterGame(size);
}

void GameHostApp::enterGame(PixelSize size) {
  // Without a watcher no save can mend the map, so a content error goes straight to the caller.
  if (!watcher_) {
    GameEngine::initSurface(size.width, size.height);
    return;
  }
  try {
    GameEngine::initSurface(size.width, size.height);
  } catch (const KITContentError& error) {
    // Without the application there is no game to show the error in: the app profile itself is
    // broken, which no save of the map mends.
    if (!KITApp::sharedApp()) throw;
    showContentError(error.what());
  }
}

void GameHostApp::onSurfaceDestroyed() {
  scene_.onSurfaceDestroyed();
  hasSurface_ = false;
}

void GameHostApp::onTouches(HostTouchPhase phase, const std::vector<HostTouch>& touches) {
  scene_.onTouches(phase, touches);
}

void GameHostApp::onTilt(float x, float y, float z) { scene_.onTilt(x, y, z); }

void GameHostApp::onBack() { scene_.onBack(); }

void GameHostApp::onBackground() {
  // Before the game has launched there is no application object, and the call does nothing.
  if (KITApp* app = KITApp::sharedApp()) app->applicationDidEnterBackground();
}

void GameHostApp::onForeground() {
  if (KITApp* app = KITApp::sharedApp()) app->applicationWillEnterForeground();
}

// The watcher is polled only while a surface exists, since a reload creates textures. watchLevel
// comes last so that it records what this very update did, including a level that completed in it.
void GameHostApp::onFrame(double dt) {
  // A save is acted on before the frame's update, so the frame shows the new level.
  if (watcher_ && hasSurface_ && watcher_->poll(dt)) reloadMap();
  scene_.onFrame(dt);
  watchLevel();
}

// The old level is unloaded before its textures leave the cache, and both happen before loadLevel,
// which would otherwise find the old images there.
void GameHostApp::reloadMap() {
  ++reloads_;
  LevelLayer* layer = LevelLayer::Instance();
  layer->removeFadeLayer();
  layer->unloadLevel();
  // The texture cache would hand the level its tileset images as they were before the save.
  const std::vector<std::filesystem::path>& files = watcher_->getFiles();
  for (Texture2D* texture : TextureCache::shared().allTextures()) {
    // Comparing paths needs one spelling: "maps/../tiles/a.png" becomes "tiles/a.png". Normalising
    // is purely textual and does not look at the disk.
    const std::filesystem::path source = std::filesystem::path(texture->getSourcePath()).lexically_normal();
    if (std::find(files.begin(), files.end(), source) != files.end()) TextureCache::shared().removeTexture(texture);
  }
  hideContentError();
  try {
    layer->loadLevel("");
    // A director left paused would show the new level without running it. A load that throws skips
    // this line.
    Director::shared()->resume();
    log("reloaded %s", map_.c_str());
  } catch (const KITContentError& error) {
    // The error is shown rather than passed on, so the refresh below also runs after a failed
    // load.
    showContentError(error.what());
  }
  // The saved map may name other tilesets now.
  watcher_->refresh();
}

void GameHostApp::showContentError(const std::string& message) {
  log("%s", ContentErrorLayer::describe(message, map_).c_str());
  // Takes down an earlier panel first, so that at most one is up and error_ refers to it.
  hideContentError();
  Node* scene = LevelLayer::Instance()->getParent();
  ContentErrorLayer* layer = ContentErrorLayer::create(message, map_);
  // With nowhere to show the message it is thrown again; both callers are already inside their
  // catch blocks, so it reaches the host.
  if (!scene || !layer) throw KITContentError(message);
  error_ = layer;
  scene->addChild(layer, kContentErrorZ);
}

void GameHostApp::hideContentError() {
  if (!error_) return;
  // error_ still holds its reference while the panel leaves the scene, and lets go only
  // afterwards.
  error_->removeFromParentAndCleanup(true);
  error_.reset();
}

// Records the level in play until one completes, then follows that one until it is replaced. Say
// level A completes in frame 500: result_ is set and the score is still updated in the frames
// after. When a fresh level appears in frame 530, the flag drops and the early return keeps
// everything recorded from A. Completing the fresh level changes nothing, since result_ is no
// longer "none".
void GameHostApp::watchLevel() {
  LevelLayer* layer = LevelLayer::instance.load();
  const Level* level = layer ? layer->getLevel() : nullptr;
  // Must run before the returns below: having no level, or one not yet complete, shows that the
  // completed one has gone.
  if (!level || !level->getIsComplete()) resultLevelLoaded_ = false;
  if (!level) return;
  // Filled once, so later levels do not replace the first one's name.
  if (level_.is_null()) {
    if (!map_.empty()) {
      level_ = {{"map", map_}};
    } else {
      // A stored name outside the catalogue plays level 1, as the catalogue clamps its numbers.
      const int number = std::max(1, layer->getLevelNumber(nullptr));
      level_ = {{"number", number}, {"name", layer->getLevelNameString(number)}};
    }
  }
  if (result_ == "none") {
    score_ = level->getScore();
    if (level->getIsComplete()) {
      result_ = level->getIsCompleteSuccess() ? "success" : "fail";
      resultLevelLoaded_ = true;
    }
  } else if (resultLevelLoaded_) {
    // Points can still be added after completion, so the score is read again while that level
    // stays loaded.
    score_ = level->getScore();
  } else {
    return;
  }
  if (const Player* player = level->getPlayer()) player_ = playerJson(*player);
  if (level->getIsEndless()) {
    const LevelEvents::ObstacleCounts& obstacles = level->getEvents().getObstacles();
    obstacles_ = {{"generated", obstacles.generated}, {"passed", obstacles.passed}, {"removed", obstacles.removed}};
  }
  const std::vector<LevelEvents::Event>& events = level->getEvents().getEvents();
  if (events_.size() != events.size()) {
    events_ = nlohmann::json::array();
    for (const LevelEvents::Event& event : events) events_.push_back(eventJson(event));
  }
}

void GameHostApp::render(PixelSize size) { scene_.render(size); }

Point GameHostApp::viewPointFromDesign(Point design) const { return scene_.viewPointFromDesign(design); }

nlohmann::json GameHostApp::details() const {
  nlohmann::json details = scene_.details();
  // Replaces any name the scene gave itself.
  details["name"] = "game";
  const LevelLayer* layer = LevelLayer::instance.load();
  details["sport"] = layer && layer->getLevel() ? layer->getLevel()->getSportName() : "none";
  return details;
}

nlohmann::json GameHostApp::outcome() const {
  nlohmann::json outcome = {{"level", level_}, {"result", result_}, {"score", score_}, {"player", player_}, {"events", events_}};
  if (!obstacles_.is_null()) outcome["obstacles"] = obstacles_;
  return outcome;
}

}  // namespace rp
