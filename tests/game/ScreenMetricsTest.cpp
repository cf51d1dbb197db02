/*
 * Launches the game at chosen window sizes and checks what the launch derives from them. The
 * parameterised test sets the frame size on the shared director, runs a new GameEngine and
 * compares the device flags, the design size and the resolution scale with one row of a table. The
 * other tests follow the same launch into doubled content, shutdown, background and foreground,
 * and the run time. Frame size, content root and clock have to be set before run(), since the
 * launch reads them.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "Game/GameEngine.h"
#include "Game/LevelLayer.h"
#include "StartupFixture.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "kit/KITApp.h"
#include "support/TestSupport.h"

namespace {

using StartupTest = StartupFixture;

struct MetricsCase {
  const char* name;
  rp::Size frame;
  bool hd;
  bool iPad;
  bool doubleHD;
  float scaleFactor;
  // The height stays at 320 points and the width follows the frame's aspect: 1280 / 720 × 320 =
  // 568.9, and 2048 / 1536 × 320 = 426.7.
  rp::Size design;
  // The design width over the 480-point target width: 568.9 / 480 = 1.185, and 426.7 / 480 =
  // 0.889.
  float resolutionScaleX;
  const char* logged;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name, not the
// bytes of the struct.
void PrintTo(const MetricsCase& c, std::ostream* out) { *out << c.name; }

class ScreenMetricsTest : public StartupFixture, public testing::WithParamInterface<MetricsCase> {};

// Launching is all of it: no surface entry, so no level is loaded and nothing is drawn.
TEST_P(ScreenMetricsTest, LaunchDerivesFlagsDesignResolutionAndResolutionScale) {
  const MetricsCase& c = GetParam();
  rp::Director* director = rp::Director::shared();
  director->setFrameSize(c.frame.width, c.frame.height);
  rptest::LogCapture log;

  auto* app = new GameEngine();
  EXPECT_TRUE(app->run());

  EXPECT_EQ(KITApp::sharedApp(), app);
  EXPECT_EQ(KITApp::isHD(), c.hd);
  EXPECT_EQ(KITApp::isIPad(), c.iPad);
  EXPECT_EQ(KITApp::isDoubleHD(), c.doubleHD);
  EXPECT_FALSE(KITApp::isRetinaEnabled());
  EXPECT_FLOAT_EQ(KITApp::scaleFactor, c.scaleFactor);
  // The table rounds widths to one decimal, 568.889 to 568.9, so the width needs a tolerance that
  // the height does not.
  EXPECT_NEAR(director->getWinSize().width, c.design.width, 0.05);
  EXPECT_FLOAT_EQ(director->getWinSize().height, c.design.height);
  EXPECT_NEAR(GameEngine::getResolutionScale().width, c.resolutionScaleX, 0.001);
  EXPECT_FLOAT_EQ(GameEngine::getResolutionScale().height, 1);
  EXPECT_TRUE(log.contains(c.logged)) << log.joined();
  EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
  ASSERT_NE(director->getRunningScene(), nullptr);
  EXPECT_EQ(LevelLayer::Instance()->getParent(), static_cast<rp::Node*>(director->getRunningScene()));
  EXPECT_TRUE(LevelLayer::Instance()->isKeypadEnabled());
  EXPECT_EQ(LevelLayer::Instance()->getLevel(), nullptr);
}

// The first two frames share the 16:9 aspect and so the same design size; between them just the
// iPad flag changes.
INSTANTIATE_TEST_SUITE_P(
    Windows, ScreenMetricsTest,
    testing::Values(
        MetricsCase{"hd_wide_1280x720", {1280, 720}, true, true, false, 2, {568.9f, 320}, 1.185f, "screen: 569x320"},
        MetricsCase{"hd_960x540", {960, 540}, true, false, false, 2, {568.9f, 320}, 1.185f, "screen: 569x320"},
        MetricsCase{"double_hd_2048x1536", {2048, 1536}, true, true, true, 2, {426.7f, 320}, 0.889f,
                    "screen: 427x320"},
        MetricsCase{"small_480x320", {480, 320}, false, false, false, 1, {480, 320}, 1, "screen: 480x320"}),
    [](const testing::TestParamInfo<MetricsCase>& info) { return std::string(info.param.name); });

// Both the target and the design size double, so their ratio stays as it was: 1137.8 / 960 =
// 1.185.
TEST_F(StartupTest, DoubleSizeDoublesTheTargetAndThePixelsPerMetre) {
  useRoot(rptest::testData("game/startup/double"));
  rp::Director* director = rp::Director::shared();
  director->setFrameSize(1280, 720);

  (new GameEngine())->run();

  EXPECT_TRUE(LevelLayer::kIsDoubleSize);
  EXPECT_EQ(GameEngine::getTargetScreenSize(), rp::Size(960, 640));
  EXPECT_FLOAT_EQ(GameEngine::getPixelsPerMeter(), 64);
  EXPECT_FLOAT_EQ(director->getWinSize().height, 640);
  EXPECT_NEAR(director->getWinSize().width, 1137.8, 0.05);
  EXPECT_NEAR(GameEngine::getResolutionScale().width, 1.185, 0.001);
}

TEST_F(StartupTest, TheApplicationStopsTheAudioWhenItGoes) {
  auto* app = new GameEngine();
  app->run();
  delete app;
  EXPECT_EQ(KITApp::sharedApp(), nullptr);
  EXPECT_EQ(audio().endCount(), 1);
}

TEST_F(StartupTest, BackgroundStopsTheFrameLoopAndPausesTheMusicUntilForeground) {
  auto* app = new GameEngine();
  app->run();
  rp::Director* director = rp::Director::shared();

  app->applicationDidEnterBackground();
  EXPECT_FALSE(director->isAnimating());
  // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
  // recorded.
  ASSERT_FALSE(audio().musicCalls().empty());
  EXPECT_EQ(audio().musicCalls().back().kind, rp::RecordingAudioBackend::MusicCallKind::kPause);

  app->applicationWillEnterForeground();
  EXPECT_TRUE(director->isAnimating());
  EXPECT_EQ(audio().musicCalls().back().kind, rp::RecordingAudioBackend::MusicCallKind::kResume);
}

TEST_F(StartupTest, RunTimeCountsFromTheLaunchOnTheEngineClock) {
  rp::Clock::useFrameClock(100);
  (new GameEngine())->run();
  rp::Clock::advance(2.5);
  // Read while the frame clock still stands at 102.5, which gives 102.5 - 100 = 2.5; after the
  // switch to real time the difference would be arbitrary.
  const double runTime = KITApp::getAppRunTime();
  rp::Clock::useRealTime();
  EXPECT_DOUBLE_EQ(KITApp::launchTime, 100);
  EXPECT_DOUBLE_EQ(runTime, 2.5);
}

}  // namespace
