/*
 * Checks how a Level makes, updates, searches and drops its objects. Some tests load a map and
 * inspect what its typed objects and tiles became; others add ProbeObjects, which count the calls
 * they get. An added object waits in a queue until addAndRemoveObjects() runs, either called
 * directly or at the end of updateObjects(), and a removal is likewise only marked until then.
 * Tests that look in the object layer therefore empty the queue first.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Game/Chest.h"
#include "Game/CollisionCategories.h"
#include "Game/Cycler.h"
#include "LevelFixture.h"
#include "LevelProbe.h"
#include "ProbeObject.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace {

using WorldTest = LevelFixture;

// Matches the exact name an object reports, so a Chest does not count as a LevelObject although it
// derives from it. The std::string makes the comparison one of text, not of pointers.
int countOf(const std::vector<LevelObject*>& objects, const char* className) {
  return static_cast<int>(std::count_if(objects.begin(), objects.end(), [className](LevelObject* object) {
    return std::string(object->className()) == className;
  }));
}

TEST_F(WorldTest, EveryTypedMapObjectBecomesAnObjectOfItsClass) {
  Level& level = load("registry");
  const std::vector<LevelObject*> made = objects(level);
  ASSERT_NE(dynamic_cast<Cycler*>(level.getPlayer()), nullptr);
  EXPECT_EQ(level.getPlayer()->getTag(), kTagPlayer);
  EXPECT_EQ(countOf(made, "Chest"), 1) << "a chest with \"death\" is the death object, not a chest";
  // The death object, the sign, the coin and the crate; the untyped trigger and "BigEnemy" make
  // nothing.
  EXPECT_EQ(countOf(made, "LevelObject"), 4);
  // The player, the chest and the four plain objects: 1 + 1 + 4. Anything made from an unknown
  // type would raise the total.
  EXPECT_EQ(made.size(), 6u);
  EXPECT_EQ(LevelProbe::queuedAdditions(level), 0u);
}

TEST_F(WorldTest, DeathAreasShareOneBodyAtTheOriginWithABoxEach) {
  Level& level = load("registry");
  LevelObject* death = level.getDeathObject();
  ASSERT_NE(death, nullptr);
  EXPECT_TRUE(death->getIsDeath());
  EXPECT_FALSE(death->getIsDestructible());
  // With the body at the origin and unrotated, its local coordinates equal world coordinates, so
  // each box can be placed by its map position alone.
  EXPECT_EQ(death->getPosition(), rp::Point());
  b2Body* body = death->getBody();
  EXPECT_EQ(body->GetType(), b2_staticBody);
  EXPECT_EQ(body->GetPosition(), b2Vec2(0, 0));
  // The chest area, the pit and the two death tiles of the ground layer.
  int boxes = 0;
  for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    ++boxes;
    EXPECT_FALSE(fixture->IsSensor());
    // The user data holds the tag itself as an integer, not an address, and must not be
    // dereferenced.
    EXPECT_EQ(fixture->GetUserData().pointer, static_cast<std::uintptr_t>(kFixtureTagSolid));
  }
  EXPECT_EQ(boxes, 4);
  // The newest box is the pit: 64 x 16 at map (128, 0) from the top of a 128-point map, so its
  // centre is (160, 120).
  EXPECT_TRUE(body->GetFixtureList()->TestPoint(b2Vec2(160.0f / 32, 120.0f / 32)));
  // The pit covers y from 112 to 128, so a point at 100 is just below it.
  EXPECT_FALSE(body->GetFixtureList()->TestPoint(b2Vec2(160.0f / 32, 100.0f / 32)));
}

TEST_F(WorldTest, TriggersAndPickupsAreStaticSensorsAndADestructibleStandsAlone) {
  Level& level = load("registry");
  LevelObject* sign = nullptr;
  LevelObject* coin = nullptr;
  LevelObject* crate = nullptr;
  // Each search keeps the last match, which is enough because the map yields one of each. The
  // shared death object is not destructible, so it cannot be taken for the crate.
  for (LevelObject* object : objects(level)) {
    if (object->getIsTrigger()) sign = object;
    if (object->isPickup()) coin = object;
    if (object->getIsDestructible()) crate = object;
  }
  ASSERT_TRUE(sign && coin && crate);
  for (LevelObject* sensor : {sign, coin}) {
    EXPECT_EQ(sensor->getBody()->GetType(), b2_staticBody);
    EXPECT_TRUE(sensor->getBody()->GetFixtureList()->IsSensor());
    EXPECT_EQ(sensor->getBody()->GetFixtureList()->GetUserData().pointer,
              static_cast<std::uintptr_t>(kFixtureTagSensor));
    EXPECT_FALSE(sensor->isSolid());
  }
  EXPECT_EQ(coin->getPickupType(), kPickupFeather);
  EXPECT_EQ(coin->getPosition(), rp::Point(232, 88));
  EXPECT_NE(crate, level.getDeathObject());
  // A destructible kills as other death areas do, yet it needs a body of its own: a box in the
  // shared one could not be removed as an object.
  EXPECT_TRUE(crate->getIsDeath());
  EXPECT_FLOAT_EQ(crate->getWidth(), 16) << "\"size\" scales a destructible";
  EXPECT_TRUE(crate->isSolid());
}

TEST_F(WorldTest, PickupAndDeathTilesBecomeObjectsWithTheirOwnTile) {
  Level& level = load("objects");
  std::vector<LevelObject*> pickups;
  std::vector<LevelObject*> destructibles;
  for (LevelObject* object : objects(level)) {
    if (object->isPickup()) pickups.push_back(object);
    if (object->getIsDestructible()) destructibles.push_back(object);
  }
  ASSERT_EQ(pickups.size(), 2u);
  // Indexing by position relies on objects() listing the pickups in a stable order, column 2
  // before column 3.
  EXPECT_EQ(pickups[0]->getTileX(), 2);
  EXPECT_EQ(pickups[1]->getTileX(), 3);
  // The centre of its tile, at 32 points a tile: 3 * 32 + 16 = 112 across and 32 + 16 = 48 up.
  EXPECT_EQ(pickups[1]->getPosition(), rp::Point(112, 48));
  ASSERT_EQ(destructibles.size(), 2u) << "each destructible tile is an object of its own";
  EXPECT_EQ(destructibles[1]->getTileY(), 1);
}

// Additions made while the pass is running are held back so that the list being walked does not
// change. The spawned object joins when the pass ends, with no update yet, and gets its first one
// in the next pass.
TEST_F(WorldTest, AnObjectAddedDuringAPassIsUpdatedFromTheNextPass) {
  Level& level = load("layers");
  std::vector<std::string> journal;
  auto* first = new ProbeObject(&journal, "first");
  level.addObject(first, nullptr);
  EXPECT_EQ(first->getParent(), nullptr) << "queued, not yet in the layer";
  level.addAndRemoveObjects();
  EXPECT_EQ(first->getParent(), level.getObjectLayer());

  auto* later = new ProbeObject(&journal, "later");
  // Made during the pass, as a projectile would be.
  struct Spawner : ProbeObject {
    Spawner(Level* owner, LevelObject* child) : ProbeObject(nullptr, "spawner"), owner(owner), child(child) {}
    void update(float dt) override {
      ProbeObject::update(dt);
      // The exchange clears the pointer as it hands the child over, so later updates do not add
      // the same object again.
      if (child) owner->addObject(std::exchange(child, nullptr), nullptr);
    }
    Level* owner;
    LevelObject* child;
  };
  level.addObject(new Spawner(&level, later), nullptr);
  level.addAndRemoveObjects();

  level.updateObjects(1.0f / 60);
  EXPECT_EQ(later->updates, 0);
  EXPECT_EQ(later->getParent(), level.getObjectLayer()) << "joined at the end of the pass";
  level.updateObjects(1.0f / 60);
  EXPECT_EQ(later->updates, 1);
  EXPECT_FLOAT_EQ(later->lastDt, 1.0f / 60);
}

TEST_F(WorldTest, AnObjectMarkedForRemovalLeavesAtTheEndOfThatPass) {
  Level& level = load("layers");
  auto* doomed = new ProbeObject();
  // Keeps the object alive after the level lets go of it, so that its parent and counter can still
  // be read; the release at the end balances this.
  doomed->retain();
  level.addObject(doomed, nullptr);
  level.addAndRemoveObjects();
  // Only marks the object. It stays in the layer and takes part in one more update before it goes.
  doomed->removeFromLevel();
  EXPECT_EQ(doomed->getParent(), level.getObjectLayer()) << "removal waits for the object update";
  level.updateObjects(1.0f / 60);
  EXPECT_EQ(doomed->getParent(), nullptr);
  EXPECT_EQ(doomed->updates, 1) << "it was still updated in the pass that removed it";
  doomed->release();
}

TEST_F(WorldTest, AfterCompletionOnlyPlayersAndEnemiesUpdateButAllBodiesFollow) {
  Level& level = load("layers");
  auto* plain = new ProbeObject();
  auto* enemy = new ProbeObject();
  auto* cannon = new ProbeObject();
  level.addObject(plain, nullptr);
  level.addObject(enemy, nullptr);
  level.addObject(cannon, nullptr);
  // The three probes are of one class, so the tag alone decides which of them still updates.
  enemy->setTag(kTagEnemy);
  cannon->setTag(kTagCannon);
  level.addAndRemoveObjects();
  // Sets the flags directly, which keeps the effects of a real completion out of the counts.
  LevelProbe::setComplete(level, true, false);
  level.updateObjects(1.0f / 60);
  EXPECT_EQ(plain->updates, 0);
  EXPECT_EQ(cannon->updates, 0);
  EXPECT_EQ(enemy->updates, 1);
  // Bodies are followed in every case, so objects whose own update has stopped still get their
  // body update.
  for (ProbeObject* object : {plain, enemy, cannon}) EXPECT_EQ(object->bodyUpdates, 1);
}

TEST_F(WorldTest, ObjectAtFindsAnotherOverlappingObjectOfTheSameSolidity) {
  Level& level = load("layers");
  // Each object gets a box for its solidity and a radius set by hand. The search goes by the
  // radius, so the box size does not matter to the distances below.
  const auto place = [&level](rp::Point at, float radius, bool sensor) {
    auto* object = new ProbeObject();
    object->setPosition(at);
    level.addObject(object, nullptr);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    object->createFixture(&box)->SetSensor(sensor);
    object->setRadius(radius);
    return object;
  };
  ProbeObject* asker = place({100, 100}, 10, false);
  place({130, 100}, 20, false);  // exactly touching: 30 = 10 + 20
  ProbeObject* sensor = place({105, 100}, 10, true);
  ProbeObject* overlapping = place({125, 100}, 20, false);
  level.addAndRemoveObjects();

  // Overlap means a centre distance below the sum of the radii: 25 is less than 10 + 20, whereas
  // the object at 130 is exactly 30 away and does not count. The sensor is nearer, but of the
  // other solidity.
  EXPECT_EQ(level.objectAt(asker, true), overlapping);
  EXPECT_EQ(level.objectAt(asker, false), sensor);
  // The object at 130 overlaps this one too, 5 points away, so the result also depends on the
  // asker, added first, being found first.
  EXPECT_EQ(level.objectAt(overlapping, true), asker) << "never the object asked about";
}

TEST_F(WorldTest, ObjectsHeldBeyondTheirLevelLeaveItsGoneWorldAlone) {
  Level& level = load("layers");
  auto* placed = new ProbeObject();
  level.addObject(placed, nullptr);
  level.addAndRemoveObjects();
  auto* queued = new ProbeObject();
  level.addObject(queued, nullptr);
  // These references outlast the level, so both objects are destroyed after the world. One is in
  // the layer and the other still queued, because the level has to detach both kinds.
  const rp::RefPtr<LevelObject> keptPlaced(placed);
  const rp::RefPtr<LevelObject> keptQueued(queued);
  ASSERT_NE(placed->getBody(), nullptr);

  // Destroying the world frees its bodies. A pointer left in an object would dangle, and the
  // reference `level` must not be used from here on.
  level_.reset();
  EXPECT_EQ(placed->getBody(), nullptr) << "the world took the body with it";
  EXPECT_EQ(queued->getBody(), nullptr);
}

TEST_F(WorldTest, RemovingTheDeathObjectForgetsIt) {
  Level& level = load("registry");
  level.removeDeath();
  // removeDeath() takes effect in this pass. The level's own pointer has to be cleared with it, or
  // it would refer to an object that has left.
  level.updateObjects(1.0f / 60);
  EXPECT_EQ(level.getDeathObject(), nullptr);
  // One fewer than the four the map makes: the sign, the coin and the crate remain.
  EXPECT_EQ(countOf(objects(level), "LevelObject"), 3);
}

TEST_F(WorldTest, ObjectsOnLevelCompleteTellsOnlyTheLayer) {
  Level& level = load("layers");
  auto* joined = new ProbeObject();
  level.addObject(joined, nullptr);
  level.addAndRemoveObjects();
  auto* waiting = new ProbeObject();
  level.addObject(waiting, nullptr);
  // The argument reaches the objects as given, once each. The waiting one is not told later within
  // this call, so an object still queued at completion misses the news.
  level.objectsOnLevelComplete(false);
  EXPECT_EQ(joined->completions, std::vector<bool>{false});
  EXPECT_TRUE(waiting->completions.empty());
}

}  // namespace
