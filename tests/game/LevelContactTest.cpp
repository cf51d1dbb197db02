/*
 * Checks whom the level tells about a contact. Overlapping bodies are placed, the Box2D world is
 * stepped to make real contacts, and these are then passed to the level's BeginContact and
 * EndContact by hand. For that the level is taken off as the world's listener after loading, so
 * that a step reports nothing by itself; the last test puts it back to follow the whole path
 * through update. Recording objects keep what they are told.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Game/CollisionCategories.h"
#include "Game/Player.h"
#include "LevelFixture.h"
#include "ProbeObject.h"

namespace {

// A player that records the contacts the level hands it.
class ProbePlayer : public Player {
 public:
  // Records only and does not call the base class, so a contact sets off none of the player's own
  // reactions.
  void beginContact(LevelObject* other, b2Contact*) override { partners.push_back(other); }
  void beginContact(b2Contact*) override { ++tileContacts; }
  void endContact(b2Contact*) override { ++endedContacts; }

  std::vector<LevelObject*> partners;
  int tileContacts = 0;
  int endedContacts = 0;
};

// Two overlapping objects with one solid box each, on a level without tiles near them, and the
// contact the world made between them.
class LevelContactTest : public LevelFixture {
 protected:
  template <typename Object>
  Object* place(Object* object, rp::Point at) {
    object->setPosition(at);
    level_->addObject(object, nullptr);
    b2PolygonShape box;
    // Half a metre each way gives a box of 32 points at 32 points per metre, so two objects 10
    // points apart overlap by 22.
    box.SetAsBox(0.5f, 0.5f);
    object->createFixture(&box);
    object->getBody()->SetGravityScale(0);
    return object;
  }

  // The touching contact between the two bodies, with fixture A on `a`'s side.
  b2Contact* contactBetween(LevelObject* a, LevelObject* b) {
    // Box2D makes and updates contacts during a step. The list also holds pairs whose bounding
    // boxes merely overlap, hence the IsTouching test below.
    level_->getWorld()->Step(1.0f / 60, 8, 1);
    for (b2Contact* contact = level_->getWorld()->GetContactList(); contact; contact = contact->GetNext()) {
      if (!contact->IsTouching()) continue;
      b2Body* bodyA = contact->GetFixtureA()->GetBody();
      b2Body* bodyB = contact->GetFixtureB()->GetBody();
      if (bodyA == a->getBody() && bodyB == b->getBody()) return contact;
      if (bodyA == b->getBody() && bodyB == a->getBody()) {
        // Box2D chose the other order; the test wants A on `a`'s side, so it swaps its objects.
        swapped_ = true;
        return contact;
      }
    }
    return nullptr;
  }

  void SetUp() override {
    LevelFixture::SetUp();
    load("layers");
    level_->getWorld()->SetContactListener(nullptr);
  }

  bool swapped_ = false;
};

TEST_F(LevelContactTest, BetweenTwoObjectsOneIsToldProjectilesOnlyOnSideA) {
  struct Case {
    int tagA;
    int tagB;
    bool aIsTold;
  };
  for (const Case& c : {Case{-1, -1, false}, Case{kTagProjectile, -1, true}, Case{-1, kTagProjectile, false},
                        Case{kTagProjectile, kTagProjectile, true}, Case{kTagEnemy, -1, false}}) {
    auto* a = place(new ProbeObject(), {200, 300});
    auto* b = place(new ProbeObject(), {210, 300});
    level_->addAndRemoveObjects();
    // contactBetween sets the flag but does not clear it, so it is cleared before each call.
    swapped_ = false;
    b2Contact* contact = contactBetween(a, b);
    ASSERT_NE(contact, nullptr);
    ProbeObject* sideA = swapped_ ? b : a;
    ProbeObject* sideB = swapped_ ? a : b;
    // Side A is told when it is a projectile, and side B otherwise, even if B is the projectile.
    // Tags are given after the contact exists, because only then is it known which object is on
    // side A.
    sideA->setTag(c.tagA);
    sideB->setTag(c.tagB);

    level_->BeginContact(contact);
    ProbeObject* told = c.aIsTold ? sideA : sideB;
    ProbeObject* silent = c.aIsTold ? sideB : sideA;
    ASSERT_EQ(told->contactsFrom.size(), 1u) << c.tagA << " " << c.tagB;
    EXPECT_EQ(told->contactsFrom[0], c.aIsTold ? sideB : sideA);
    EXPECT_TRUE(silent->contactsFrom.empty());
    // Both must be gone before the next pair is placed at the same spot, or the old bodies would
    // touch the new ones.
    a->removeFromLevel();
    b->removeFromLevel();
    level_->updateObjects(1.0f / 60);
  }
}

TEST_F(LevelContactTest, ThePlayerIsToldOfEveryContactOfItsOwn) {
  auto* player = place(new ProbePlayer(), {200, 300});
  auto* other = place(new ProbeObject(), {210, 300});
  level_->addAndRemoveObjects();
  other->setTag(kTagProjectile);
  b2Contact* contact = contactBetween(player, other);
  ASSERT_NE(contact, nullptr);
  level_->BeginContact(contact);
  EXPECT_EQ(player->partners, std::vector<LevelObject*>{other}) << "even against a projectile";
  EXPECT_TRUE(other->contactsFrom.empty());
  level_->EndContact(contact);
  EXPECT_EQ(player->endedContacts, 1);
}

TEST_F(LevelContactTest, ContactsWithTilesReachOnlyThePlayer) {
  // Both on the solid tile of "layers" (map column 1, bottom row: centre (48, 16)).
  auto* player = place(new ProbePlayer(), {48, 16});
  level_->addAndRemoveObjects();
  level_->getWorld()->Step(1.0f / 60, 8, 1);
  int told = 0;
  for (b2ContactEdge* edge = player->getBody()->GetContactList(); edge; edge = edge->next) {
    if (!edge->contact->IsTouching()) continue;
    level_->BeginContact(edge->contact);
    level_->EndContact(edge->contact);
    ++told;
  }
  // Guards against an empty pass: without a touching contact the counts below would match at 0.
  ASSERT_GT(told, 0);
  EXPECT_EQ(player->tileContacts, told);
  EXPECT_EQ(player->endedContacts, told);
  EXPECT_TRUE(player->partners.empty());

  // The player leaves first, so that the object put on the same tile touches tiles alone.
  player->removeFromLevel();
  level_->updateObjects(1.0f / 60);
  auto* object = place(new ProbeObject(), {48, 16});
  level_->addAndRemoveObjects();
  level_->getWorld()->Step(1.0f / 60, 8, 1);
  int touching = 0;
  for (b2ContactEdge* edge = object->getBody()->GetContactList(); edge; edge = edge->next) {
    touching += edge->contact->IsTouching() ? 1 : 0;
    level_->BeginContact(edge->contact);
  }
  ASSERT_GT(touching, 0);
  EXPECT_TRUE(object->contactsFrom.empty());
}

TEST_F(LevelContactTest, TheWorldStepDeliversContactsThroughTheLevel) {
  level_->getWorld()->SetContactListener(level_.get());
  auto* player = place(new ProbePlayer(), {300, 300});
  auto* other = place(new ProbeObject(), {305, 300});
  level_->addAndRemoveObjects();
  // Delivery happens inside the world step, so the frame must be long enough for the level to take
  // one.
  level_->update(1.0f / 50);
  // One contact for each of the player's two fixtures, its body circle and the test's box.
  EXPECT_EQ(player->partners, (std::vector<LevelObject*>{other, other}));
}

}  // namespace
