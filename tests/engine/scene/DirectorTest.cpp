/*
 * Drives the director by hand and checks its window metrics, coordinate conversion, projection,
 * frame loop and scene changes. The metric tests set a frame size and usually a design resolution,
 * then read back sizes, the viewport or converted points. The loop and scene tests step time with
 * frames() and then look at counters, the autorelease pool and node state. A scene replacement
 * takes effect at the end of a frame, so checks on the new running scene follow a frames() call.
 */
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "ProbeAction.h"
#include "SceneFixture.h"
#include "support/TestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/TransitionFade.h"

using rp::Director;
using rp::Point;
using rp::RefPtr;
using rp::ResolutionPolicy;
using rp::Scene;
using rp::Size;

namespace {

class DirectorTest : public scenetest::SceneFixture {};

// One row of the table: frame and design are the inputs, viewport is the expected rectangle in
// frame pixels. The name becomes part of the test's name.
struct DesignCase {
  const char* name;
  Size frame;
  Size design;
  rp::Rect viewport;
};

class DesignResolution : public DirectorTest, public ::testing::WithParamInterface<DesignCase> {};

// Show all: one scale, min(frame / design) per axis, the design area centred and letterboxed.
const DesignCase kDesignCases[] = {
    {"WideScreenFollowsItsAspect", {1280, 720}, {320 * 1280 / 720.0f, 320}, {0, 0, 1280, 720}},
    {"PillarBoxed", {1280, 720}, {480, 320}, {100, 0, 1080, 720}},
    {"ExactDouble", {960, 640}, {480, 320}, {0, 0, 960, 640}},
    {"LetterBoxed", {1024, 768}, {480, 320}, {0, 42.666668f, 1024, 682.66667f}},
};

}  // namespace

// For PillarBoxed the scale is min(1280 / 480, 720 / 320) = 2.25, so the area is 480 × 2.25 = 1080
// wide and the spare 200 pixels split into 100 on each side. For LetterBoxed it is min(2.1333,
// 2.4) = 2.1333, which gives a height of 682.67 and bars of 42.67.
TEST_P(DesignResolution, ShowAllFitsTheWholeDesignArea) {
  const DesignCase& c = GetParam();
  director()->setFrameSize(c.frame.width, c.frame.height);
  director()->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::kShowAll);
  // Fitting the whole area means nothing of the design is cut off, so the visible rectangle equals
  // the design and starts at the origin. The frame keeps its own pixel size.
  EXPECT_EQ(director()->getWinSize(), c.design);
  EXPECT_EQ(director()->getVisibleSize(), c.design);
  EXPECT_EQ(director()->getVisibleOrigin(), Point());
  EXPECT_EQ(director()->getFrameSize(), c.frame);
  const rp::Rect viewport = director()->getViewportRect();
  EXPECT_NEAR(viewport.origin.x, c.viewport.origin.x, 1e-3);
  EXPECT_NEAR(viewport.origin.y, c.viewport.origin.y, 1e-3);
  EXPECT_NEAR(viewport.size.width, c.viewport.size.width, 1e-3);
  EXPECT_NEAR(viewport.size.height, c.viewport.size.height, 1e-3);
  // The frame's top-left and bottom-right corners of the design area map to its corners.
  const Point topLeft = director()->convertToGL({c.viewport.origin.x, c.viewport.origin.y});
  // convertToGL takes frame pixels with y growing downwards and returns design points with y
  // growing upwards. That is why the top-left corner yields the full design height and the
  // bottom-right one yields y = 0.
  const Point bottomRight = director()->convertToGL({c.viewport.getMaxX(), c.viewport.getMaxY()});
  EXPECT_NEAR(topLeft.x, 0, 1e-3);
  EXPECT_NEAR(topLeft.y, c.design.height, 1e-3);
  EXPECT_NEAR(bottomRight.x, c.design.width, 1e-3);
  EXPECT_NEAR(bottomRight.y, 0, 1e-3);
}

// The lambda names each instance after its row. Names must be unique and made of letters and
// digits, as gtest rejects duplicates and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, DesignResolution, ::testing::ValuesIn(kDesignCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The game's launch on a 1280 × 720 window: metrics read before the design resolution, then a
// design height of 320 whose width follows the aspect ratio.
TEST_F(DirectorTest, WindowOf1280x720GivesADesignOf568Point9x320) {
  director()->setFrameSize(1280, 720);
  EXPECT_FALSE(director()->enableRetinaDisplay(false));
  EXPECT_EQ(director()->getWinSizeInPixels(), Size(1280, 720));
  EXPECT_EQ(director()->getWinSize(), Size(1280, 720));

  // The aspect is 1280 / 720 = 1.7778, so the design width becomes 320 × 1.7778 = 568.89. Both
  // axes then scale by 2.25 and no bars appear.
  const Size pixels = director()->getWinSizeInPixels();
  const float aspect = pixels.width / pixels.height;
  director()->setDesignResolutionSize(320 * aspect, 320, ResolutionPolicy::kShowAll);

  EXPECT_NEAR(director()->getWinSize().width, 568.9, 0.05);
  EXPECT_FLOAT_EQ(director()->getWinSize().height, 320);
  EXPECT_NEAR(director()->getVisibleSize().width, 568.9, 0.05);
  char logged[32];
  // "%.f" prints no decimals and rounds, so 568.89 is written as 569.
  std::snprintf(logged, sizeof logged, "screen: %.fx%.f", director()->getWinSize().width, director()->getWinSize().height);
  EXPECT_STREQ(logged, "screen: 569x320");
  // The middle of the frame lands on the middle of the design: 640 / 2.25 = 284.44 and (720 − 360)
  // / 2.25 = 160.
  const Point centre = director()->convertToGL({640, 360});
  EXPECT_NEAR(centre.x, 284.44, 0.01);
  EXPECT_NEAR(centre.y, 160, 0.01);
}

TEST_F(DirectorTest, PointsArePixelsOverTheContentScaleFactorUntilADesignIsSet) {
  EXPECT_EQ(director()->getFrameSize(), Director::kDefaultFrameSize);
  director()->setFrameSize(1280, 720);
  // With no design set, a factor of 2 halves the point size to 640 × 360 and leaves the pixel size
  // alone. The point (200, 100) becomes x = 200 / 2 = 100 and y = 360 − 100 / 2 = 310.
  director()->setContentScaleFactor(2);
  EXPECT_EQ(director()->getWinSize(), Size(640, 360));
  EXPECT_EQ(director()->getWinSizeInPixels(), Size(1280, 720));
  const Point p = director()->convertToGL({200, 100});
  EXPECT_FLOAT_EQ(p.x, 100);
  EXPECT_FLOAT_EQ(p.y, 310);

  // Once a design is set, the size in pixels is the design times the content scale factor, 480 × 2
  // by 320 × 2, and no longer the frame size.
  director()->setDesignResolutionSize(480, 320, ResolutionPolicy::kShowAll);
  EXPECT_EQ(director()->getWinSizeInPixels(), Size(960, 640));
}

TEST_F(DirectorTest, ImpossibleSizesAreIgnored) {
  rptest::LogCapture log;
  // Each call carries one value that is zero or negative. The whole call is dropped, including its
  // valid half, so the 720 and the 480 must not show up in the sizes read below.
  director()->setFrameSize(0, 720);
  director()->setDesignResolutionSize(480, -1, ResolutionPolicy::kShowAll);
  director()->setContentScaleFactor(0);
  director()->setAnimationInterval(0);
  EXPECT_EQ(director()->getFrameSize(), Director::kDefaultFrameSize);
  EXPECT_EQ(director()->getWinSize(), Director::kDefaultFrameSize);
  EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), 1);
  EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
  EXPECT_TRUE(log.contains("frame size 0x720 ignored"));
  EXPECT_TRUE(log.contains("design resolution 480x-1 ignored"));
}

TEST_F(DirectorTest, ProjectionMapsTheDesignAreaToClipSpace) {
  director()->setFrameSize(1280, 720);
  director()->setDesignResolutionSize(480, 320, ResolutionPolicy::kShowAll);
  director()->setProjection(rp::Projection::k2D);
  const Director::Matrix4 m = director()->getProjectionMatrix();
  // Applies the matrix to a point with z = 0 and w = 1. The matrix is column-major, so elements 12
  // and 13 hold the translation. The w row is left out of the sum.
  const auto clip = [&](float x, float y) {
    return Point(m[0] * x + m[4] * y + m[12], m[1] * x + m[5] * y + m[13]);
  };
  // Each axis maps as 2 · x / size − 1: for a width of 480, x = 0 gives −1, 240 gives 0 and 480
  // gives 1.
  EXPECT_EQ(clip(0, 0), Point(-1, -1));
  EXPECT_EQ(clip(480, 320), Point(1, 1));
  EXPECT_EQ(clip(240, 160), Point(0, 0));
  EXPECT_FLOAT_EQ(m[10], -1 / 1024.0f);
  EXPECT_FLOAT_EQ(m[15], 1);
}

TEST_F(DirectorTest, FrameLoopStepsOnlyWhileAnimatingAndNotPaused) {
  Scene* scene = runNewScene();
  int updates = 0;
  scene->schedule([&](float) { ++updates; }, "count");
  EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
  director()->setAnimationInterval(1.0 / 30);
  EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30);

  frames(2);
  EXPECT_EQ(updates, 2);

  director()->pause();
  EXPECT_TRUE(director()->isPaused());
  // Nothing holds this node but the autorelease pool, so the pool's size tells whether a frame
  // drained it. A paused director skips the update but still drains.
  rp::Node::create();
  EXPECT_EQ(rp::AutoreleasePool::shared().size(), 1u);
  frames(2);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(rp::AutoreleasePool::shared().size(), 0u);
  director()->resume();

  director()->stopAnimation();
  EXPECT_FALSE(director()->isAnimating());
  // While animation is stopped a frame does nothing at all: no update runs and the node stays in
  // the pool.
  rp::Node::create();
  frames(3);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(rp::AutoreleasePool::shared().size(), 1u);
  director()->startAnimation();
  frames(1);
  EXPECT_EQ(updates, 3);
  // Two normal frames, two paused ones and the one after the restart make 5. Paused frames count,
  // the three stopped ones do not.
  EXPECT_EQ(director()->getTotalFrames(), 5u);
}

TEST_F(DirectorTest, FlagsAndTheEndRequest) {
  EXPECT_FALSE(director()->isDisplayStats());
  director()->setDisplayStats(true);
  EXPECT_TRUE(director()->isDisplayStats());
  EXPECT_FALSE(director()->enableRetinaDisplay(true));
  EXPECT_FALSE(director()->takeEndRequest());
  director()->end();
  // Taking the request also clears it, so one call to end() is reported once and the second take
  // returns false.
  EXPECT_TRUE(director()->takeEndRequest());
  EXPECT_FALSE(director()->takeEndRequest());
}

TEST_F(DirectorTest, ReplacedSceneLeavesAtTheEndOfTheFrameWithItsActionsStopped) {
  Scene* first = runNewScene();
  EXPECT_EQ(director()->getRunningScene(), first);
  EXPECT_TRUE(first->isRunning());
  RefPtr<Scene> second(Scene::create());
  auto action = rp::makeRef<scenetest::ProbeAction>(0);
  first->runAction(action.get());
  // Starts as true so that the check after the frame fails if the callback never runs.
  bool secondRanDuringTheFrame = true;
  // The interval and repeat count of 0 make the callback run once, on the next frame. Inside it
  // the replacement is only requested: the first scene is still the running one and the second has
  // not entered.
  first->schedule(
      [&](float) {
        director()->replaceScene(second.get());
        secondRanDuringTheFrame = second->isRunning();
        EXPECT_EQ(director()->getRunningScene(), first);
      },
      "switch", 0, 0);
  frames(1);
  EXPECT_FALSE(secondRanDuringTheFrame);
  EXPECT_EQ(director()->getRunningScene(), second.get());
  EXPECT_TRUE(second->isRunning());
  // Leaving for good cleans the first scene up, which detaches the action. The count of 1 shows
  // that the action still got its step in the frame that requested the change.
  EXPECT_EQ(action->getTarget(), nullptr);
  EXPECT_EQ(action->stepped(), 1);
}

TEST_F(DirectorTest, TransitionFadeFadesOutThroughTheColourThenIn) {
  Scene* first = runNewScene();
  RefPtr<Scene> second(Scene::create());
  // A fade without an incoming scene is refused with a null result, so callers have to check what
  // create returns.
  EXPECT_EQ(rp::TransitionFade::create(1.0f, nullptr), nullptr);
  // The reference keeps the fade alive after the director has moved on, because its state is read
  // again at the end. The outgoing scene is taken from the director at creation, so a scene must
  // already be running.
  RefPtr<rp::TransitionFade> fade(rp::TransitionFade::create(1.0f, second.get(), {10, 20, 30}));
  ASSERT_TRUE(fade);
  EXPECT_EQ(fade->getOutScene(), first);
  EXPECT_EQ(fade->getOverlayColor(), (rp::Color3B{10, 20, 30}));
  director()->replaceScene(fade.get());
  // This frame only installs the fade at its end, so progress is still 0. Both scenes run from
  // here on, but just the outgoing one is visible.
  frames(1, 0.1f);
  EXPECT_EQ(director()->getRunningScene(), fade.get());
  EXPECT_TRUE(first->isRunning());
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(second->isRunning());
  EXPECT_FALSE(second->isVisible());
  EXPECT_EQ(fade->getOverlayOpacity(), 0);

  // Two steps of 0.1 bring progress to 0.2. In the first half the overlay's opacity is progress /
  // 0.5 × 255, here 0.4 × 255 = 102.
  frames(2, 0.1f);
  EXPECT_NEAR(fade->getProgress(), 0.2f, 1e-6);
  EXPECT_EQ(fade->getOverlayOpacity(), 102);
  // At progress 0.6 the halfway point has passed, so the visible scene has switched and the
  // overlay is clearing: (1 − 0.6) / 0.5 × 255 = 204.
  frames(4, 0.1f);
  EXPECT_FALSE(first->isVisible());
  EXPECT_TRUE(second->isVisible());
  EXPECT_EQ(fade->getOverlayOpacity(), 204);
  // Progress reaches 1 and the fade hands over to the second scene. The first scene gets its
  // visibility back although it no longer runs, so it can be shown again later.
  frames(4, 0.1f);
  EXPECT_EQ(director()->getRunningScene(), second.get());
  EXPECT_FALSE(first->isRunning());
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(second->isRunning());
  EXPECT_FALSE(fade->isRunning());
}

TEST_F(DirectorTest, TransitionReplacedBeforeItsEndTakesBothScenesDown) {
  RefPtr<Scene> first(runNewScene());
  RefPtr<Scene> second(Scene::create());
  RefPtr<Scene> third(Scene::create());
  director()->replaceScene(rp::TransitionFade::create(1.0f, second.get()));
  // The first frame installs the fade and the second advances it to 0.1, well before the halfway
  // switch. The second scene is therefore running but hidden when the fade is replaced, and must
  // come out visible again.
  frames(2, 0.1f);
  director()->replaceScene(third.get());
  frames(1, 0.1f);
  EXPECT_EQ(director()->getRunningScene(), third.get());
  EXPECT_FALSE(first->isRunning());
  EXPECT_FALSE(second->isRunning());
  EXPECT_TRUE(second->isVisible());
}

TEST_F(DirectorTest, LayersTakeTheWindowSizeAndColourLayersTheirColour) {
  // The sizes are set before any node is made, because layers and scenes take the window size when
  // they are created.
  director()->setFrameSize(1280, 720);
  director()->setDesignResolutionSize(480, 320, ResolutionPolicy::kShowAll);
  rp::Layer* layer = rp::Layer::create();
  EXPECT_EQ(layer->getContentSize(), Size(480, 320));
  EXPECT_EQ(layer->getAnchorPoint(), Point(0, 0));
  EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
  Scene* scene = Scene::create();
  EXPECT_EQ(scene->getContentSize(), Size(480, 320));

  // The fourth component ends up as the layer's opacity and the first three as its colour.
  rp::LayerColor* visible = rp::LayerColor::create({1, 2, 3, 4});
  EXPECT_EQ(visible->getContentSize(), Size(480, 320));
  EXPECT_EQ(visible->getColor(), (rp::Color3B{1, 2, 3}));
  EXPECT_EQ(visible->getOpacity(), 4);
  // The fade overlay: 1.1 windows, scaled about its centre.
  rp::LayerColor* overlay = rp::LayerColor::create({0, 0, 0, 255}, 528, 352);
  // The centre of the 528 × 352 layer is (264, 176). Doubling about it moves the lower-left corner
  // to 264 − 528 = −264 and 176 − 352 = −176, and the width to 1056.
  overlay->setScale(2);
  const rp::Rect box = overlay->boundingBox();
  EXPECT_FLOAT_EQ(box.origin.x, -264);
  EXPECT_FLOAT_EQ(box.origin.y, -176);
  EXPECT_FLOAT_EQ(box.size.width, 1056);
}
