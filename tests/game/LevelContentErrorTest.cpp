#include <string>

#include <gtest/gtest.h>

#include "Game/Level.h"
#include "LevelFixture.h"
#include "kit/KITContentError.h"
#include "support/TestSupport.h"

namespace {

class LevelContentErrorTest : public LevelFixture {
 protected:
  LevelContentErrorTest() : LevelFixture("game/startup") {}
};

struct GravityCase {
  const char* map;
  const char* value;
};

// strtod reads all three as numbers that Box2D cannot step with: NaN, an infinity, and a value too
// large for a float.
TEST_F(LevelContentErrorTest, AGravityThatIsNotAFiniteNumberStopsTheLevel) {
  const GravityCase cases[] = {{"gravityNan", "nan"}, {"gravityInfinite", "-inf"}, {"gravityOverflow", "1e39"}};
  for (const GravityCase& c : cases) {
    rptest::LogCapture log;
    EXPECT_EQ(failureOf(c.map), std::string("ERROR! Map property 'gravity' is '") + c.value + "', not a finite number.")
        << c.map;
  }
  EXPECT_FLOAT_EQ(load("meadow").getGravity(), -9.5f) << "a finite gravity is read as before";
}

// The log keeps the assertion's own text; the error that reaches the host names the map first.
TEST_F(LevelContentErrorTest, TheErrorNamesTheMapAndTheLogKeepsTheAssertion) {
  rptest::LogCapture log;
  std::string message;
  try {
    load("noPlayer");
  } catch (const KITContentError& error) {
    message = error.what();
  }
  EXPECT_EQ(message, "levels/noPlayer.tmx: Player is null");
  EXPECT_TRUE(log.contains("*** Assertion failure: Player is null")) << log.joined();
}

}  // namespace
