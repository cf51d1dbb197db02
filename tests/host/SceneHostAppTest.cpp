/*
 * Checks that the scene app connects a host to the director: surface size, input, frames,
 * background and the end of the run. Tests prepare the director and its running scene first, then
 * either let the headless host drive the app or call it directly. Input starts in design points,
 * is turned into view pixels for the host and comes back to the layer in design points. The
 * director is one shared object, so its state has to be cleared around each test.
 */
#include "host/SceneHostApp.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HeadlessOptions.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Image.h"
#include "host/DemoScene.h"
#include "host/HeadlessHost.h"
#include "support/TestSupport.h"

namespace {

// A layer that notes the input the director hands it, in design points.
class InputLayer final : public rp::Layer {
 public:
  static InputLayer* create() { return initialized(new InputLayer()); }

  // A layer has to ask for each kind of input. Without these switches the director would not pass
  // it on and the lists below would stay empty.
  bool init() override {
    setTouchEnabled(true);
    setAccelerometerEnabled(true);
    setKeypadEnabled(true);
    return true;
  }
  void ccTouchesBegan(const rp::TouchSet& touches, rp::Event*) override {
    for (rp::Touch* touch : touches) began.push_back(touch->getLocation());
  }
  void ccTouchesEnded(const rp::TouchSet& touches, rp::Event*) override { ended += touches.size(); }
  void didAccelerate(const rp::Acceleration& acceleration) override { tiltX.push_back(acceleration.x); }
  void keyBackClicked() override { ++backs; }

  std::vector<rp::Point> began;
  std::size_t ended = 0;
  std::vector<double> tiltX;
  int backs = 0;
};

class SceneHostAppTest : public testing::Test {
 protected:
  // Reset on both sides: before, so that nothing left by an earlier test counts, and after, so
  // that no scene or design size reaches the next one.
  void SetUp() override { rp::Director::shared()->reset(); }
  void TearDown() override { rp::Director::shared()->reset(); }

  rp::HostOptions options(int frames, rp::PixelSize size) const {
    return rptest::headlessOptions(directory_, frames, size);
  }

  rptest::TempDir directory_;
};

// 480 × 320 shown in 1280 × 720: scale 2.25, 100-pixel bars left and right.
TEST_F(SceneHostAppTest, PlaysTheRunningSceneWithItsInputInDesignPoints) {
  rp::Director* director = rp::Director::shared();
  director->setDesignResolutionSize(480, 320, rp::ResolutionPolicy::kShowAll);
  rp::Scene* scene = rp::Scene::create();
  scene->addChild(rp::LayerColor::create({30, 140, 60, 255}, 480, 320));
  InputLayer* layer = InputLayer::create();
  scene->addChild(layer);
  // Holds the layer past the run, so that its notes can still be read even if the scene has let go
  // of it.
  rp::RefPtr<InputLayer> keep = layer;
  director->runWithScene(scene);

  // Each line gives a frame, an action and its values, with touch positions as id, x and y in
  // design points. The positions pass through two conversions in floating point, hence the
  // tolerance of 0.01 below.
  auto script = directory_.write("input.txt",
                                 "2 began 0 240 160\n"
                                 "2 began 1 10 300\n"
                                 "3 ended 0 240 160\n"
                                 "3 tilt 0.5 0 -1\n"
                                 "4 back\n");
  rp::HostOptions run = options(5, {1280, 720});
  run.inputFile = script.string();
  run.screenshot = directory_.file("scene.png").string();
  rp::SceneHostApp app;
  nlohmann::json summary = rp::HeadlessHost(run).run(app);

  ASSERT_EQ(layer->began.size(), 2u);
  EXPECT_NEAR(layer->began[0].x, 240, 0.01);
  EXPECT_NEAR(layer->began[0].y, 160, 0.01);
  EXPECT_NEAR(layer->began[1].x, 10, 0.01);
  EXPECT_NEAR(layer->began[1].y, 300, 0.01);
  EXPECT_EQ(layer->ended, 1u);
  EXPECT_EQ(layer->tiltX, (std::vector<double>{0.5}));
  EXPECT_EQ(layer->backs, 1);
  EXPECT_EQ(summary["app"]["name"], "scene");
  EXPECT_EQ(summary["app"]["frames"], 5);
  // Only the colour layer draws; the input layer has nothing to show.
  EXPECT_EQ(summary["drawing"]["drawCalls"], 1);
  EXPECT_EQ(summary["drawing"]["framesDrawn"], 5);
  EXPECT_EQ(app.getRenderer(), nullptr) << "the renderer went with the surface";

  std::optional<rp::Image> image = rp::Image::load(run.screenshot);
  ASSERT_TRUE(image);
  // The scene is 1080 pixels wide (480 × 2.25), which leaves 200 for the two bars. Column 99 is
  // thus the last of the left bar and column 100 the first of the scene, so an error of one pixel
  // fails here.
  const std::uint8_t* bar = image->pixelAt(99, 360);
  const std::uint8_t* inside = image->pixelAt(100, 360);
  EXPECT_EQ((std::vector<int>{bar[0], bar[1], bar[2]}), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ((std::vector<int>{inside[0], inside[1], inside[2]}), (std::vector<int>{30, 140, 60}));
}

TEST_F(SceneHostAppTest, TheRunEndsAfterTheFrameInWhichTheGameEndsTheDirector) {
  rp::Scene* scene = rp::Scene::create();
  int updates = 0;
  scene->schedule(
      [&updates](float) {
        // Ending the director in the third update must stop a run that was asked for 50 frames,
        // with that third frame still counted.
        if (++updates == 3) rp::Director::shared()->end();
      },
      "end");
  rp::Director::shared()->runWithScene(scene);
  rp::SceneHostApp app;
  nlohmann::json summary = rp::HeadlessHost(options(50, {32, 24})).run(app);
  EXPECT_EQ(summary["frames"], 3);
  EXPECT_TRUE(app.isFinished());
}

TEST_F(SceneHostAppTest, TheBackgroundStopsTheFrameLoopUntilTheForeground) {
  rp::Director* director = rp::Director::shared();
  director->runWithScene(rp::Scene::create());
  rp::SceneHostApp app;
  app.onFrame(1 / 60.0);
  app.onBackground();
  // This frame comes while the app is in the background and must not reach the director, whose
  // count stays at 1.
  app.onFrame(1 / 60.0);
  EXPECT_FALSE(director->isAnimating());
  EXPECT_EQ(director->getTotalFrames(), 1u);
  app.onForeground();
  app.onFrame(1 / 60.0);
  EXPECT_EQ(director->getTotalFrames(), 2u);
}

TEST_F(SceneHostAppTest, MapsDesignPointsToViewPixelsAsTheDirectorMapsThemBack) {
  rp::Director* director = rp::Director::shared();
  director->setDesignResolutionSize(480, 320, rp::ResolutionPolicy::kShowAll);
  rp::SceneHostApp app;
  app.onSurfaceSize({1280, 720});
  // The design origin is at the bottom left, while view pixels count down from the top. It
  // therefore lands at the left bar's edge in the bottom row, and the opposite corner at 100 +
  // 1080 = 1180 in the top row.
  EXPECT_EQ(app.viewPointFromDesign({0, 0}), (rp::Point{100, 720}));
  EXPECT_EQ(app.viewPointFromDesign({480, 320}), (rp::Point{1180, 0}));
  // Now the width decides the scale: 960 / 480 = 2 is less than 1000 / 320. The scene is 640
  // pixels high with bars of 180 above and below, so the way back is also tried with a vertical
  // offset.
  app.onSurfaceSize({960, 1000});
  for (rp::Point design : {rp::Point{0, 0}, rp::Point{123, 45}, rp::Point{480, 320}}) {
    rp::Point back = director->convertToGL(app.viewPointFromDesign(design));
    EXPECT_NEAR(back.x, design.x, 1e-3);
    EXPECT_NEAR(back.y, design.y, 1e-3);
  }
}

// The demo at half its design size: the sky at the top, the hill below, the same frames every run.
TEST_F(SceneHostAppTest, TheDemoSceneDrawsTheSameFramesEveryRun) {
  auto runDemo = [this](const std::string& shot) {
    // Each run starts from a fresh director, or the second would go on from the state of the first
    // and its picture could differ.
    rp::Director::shared()->reset();
    rp::Director::shared()->setDesignResolutionSize(rp::DemoScene::kDesignSize.width,
                                                    rp::DemoScene::kDesignSize.height, rp::ResolutionPolicy::kShowAll);
    rp::Director::shared()->runWithScene(rp::DemoScene::create());
    rp::HostOptions run = options(30, {240, 160});
    run.screenshot = directory_.file(shot).string();
    rp::SceneHostApp app;
    nlohmann::json summary = rp::HeadlessHost(run).run(app);
    EXPECT_GE(summary["drawing"]["spritesDrawn"].get<int>(), 1);
    return rptest::readText(run.screenshot);
  };
  std::string first = runDemo("first.png");
  // The two screenshots are compared as whole files, byte for byte, after 30 frames each.
  EXPECT_EQ(runDemo("second.png"), first);

  std::optional<rp::Image> image = rp::Image::load(directory_.file("first.png").string());
  ASSERT_TRUE(image);
  // Image rows count from the top, so row 2 of 160 is sky and row 158 is ground. The sky's blue is
  // 235, far above the limit of 100 set for the ground.
  const std::uint8_t* sky = image->pixelAt(120, 2);
  EXPECT_EQ((std::vector<int>{sky[0], sky[1], sky[2]}), (std::vector<int>{120, 180, 235}));
  const std::uint8_t* ground = image->pixelAt(120, 158);
  EXPECT_LT(ground[2], 100) << "the hill's soil, not the sky";
}

}  // namespace
