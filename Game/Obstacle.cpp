/*
 * Notices when the player's x has gone beyond the obstacle's own, counts the pass and asks for the
 * score, and keeps the static settings that reset fills in before obstacles use them.
 */
#include "Game/Obstacle.h"

#include "Game/Block.h"
#include "Game/GameEngine.h"
#include "Game/Level.h"
#include "Game/LevelEvents.h"
#include "Game/LevelLayer.h"
#include "Game/Player.h"

int Obstacle::sUnitSize = 32;
int Obstacle::sOpening = 4;
int Obstacle::sTreeClearCount = 0;

int Obstacle::reset() {
  // Cleared before the spacing check, so the count restarts even when reset returns -1.
  sTreeClearCount = 0;
  LevelLayer* layer = LevelLayer::Instance();
  const int spacing = layer->getDictionaryAttributeInt("obstacles", "spacing");
  if (spacing == -1) return -1;
  Level::kObstacleSpacing = spacing;
  sUnitSize = static_cast<int>(GameEngine::getPixelsPerMeter());
  sOpening = layer->getDictionaryAttributeInt("obstacles", "opening") + (LevelLayer::kDoUpsize ? 1 : 0);
  return 0;
}

Obstacle* Obstacle::create(rp::Point point) {
  Obstacle* obstacle = new Block();
  obstacle->setPosition(point);
  return obstacle;
}

int Obstacle::getMetric(int which) { return which == 2 ? sTreeClearCount : -1; }

Obstacle::Obstacle() = default;

Obstacle::~Obstacle() {
  removeAllChildrenWithCleanup(true);
  // The sprite went with the children above; clearing the pointer keeps the base destructor from
  // removing it again.
  sprite = nullptr;
}

const char* Obstacle::className() const { return ""; }

void Obstacle::update(float dt) {
  LevelObject::update(dt);
  if (scored) return;
  const Player* player = level->getPlayer();
  if (!player || player->getPositionX() <= getPositionX()) return;
  // Guards the count separately, because an onScore override that leaves `scored` false is called
  // again on later updates.
  if (!passed) {
    passed = true;
    level->getEvents().countObstacle(LevelEvents::ObstacleStage::kPassed);
  }
  onScore();
}

void Obstacle::onScore() {
  scored = true;
  level->onScore(points);
}

bool Obstacle::attackedBy(LevelObject* attacker) {
  auto* player = dynamic_cast<Player*>(attacker);
  // The roles are swapped: the obstacle becomes the attacker.
  return player ? player->attackedBy(this) : false;
}

void Obstacle::handleOffscreen() { removeOnUpdate = true; }
