#include <cmath>
#include <numbers>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

// The game's terrain and tiles need 16-vertex polygons; Debian's packaged Box2D stops at 8.
TEST(Box2DSettings, SixteenVertexPolygonFixtureFallsAndRests) {
  ASSERT_EQ(b2_maxPolygonVertices, 16);

  b2World world(b2Vec2(0.0f, -15.0f));

  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  b2PolygonShape groundBox;
  groundBox.SetAsBox(20.0f, 0.5f);
  ground->CreateFixture(&groundBox, 0.0f);

  b2Vec2 ring[16];
  for (int i = 0; i < 16; ++i) {
    float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 16.0f;
    ring[i].Set(std::cos(angle), std::sin(angle));
  }
  b2PolygonShape wheel;
  wheel.Set(ring, 16);
  ASSERT_EQ(wheel.m_count, 16);

  b2BodyDef bodyDef;
  bodyDef.type = b2_dynamicBody;
  bodyDef.position.Set(0.0f, 5.0f);
  b2Body* body = world.CreateBody(&bodyDef);
  b2Fixture* fixture = body->CreateFixture(&wheel, 1.0f);
  ASSERT_NE(fixture, nullptr);
  EXPECT_NEAR(body->GetMass(), 16.0f * 0.5f * std::sin(2.0f * std::numbers::pi_v<float> / 16.0f), 1e-3f);

  for (int step = 0; step < 240; ++step) world.Step(1.0f / 60.0f, 8, 1);

  // Resting on the ground's top (y = 0.5) with the polygon's unit radius, less the polygon skin.
  EXPECT_NEAR(body->GetPosition().y, 1.5f, 0.05f);
  EXPECT_LT(std::fabs(body->GetLinearVelocity().y), 0.05f);
}
