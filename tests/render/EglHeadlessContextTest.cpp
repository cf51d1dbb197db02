/*
 * Creates headless EGL contexts directly, without the shared fixture, and checks that they become
 * current, work for drawing and leave nothing current once destroyed.
 */
#include "render/EglHeadlessContext.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "render/GLHelpers.h"
#include "render/RenderTarget.h"
#include "GLTestFixture.h"

namespace {

TEST(EglHeadlessContext, ComesUpCurrentWithAGlesRenderer) {
  rp::EglHeadlessContext context;
  EXPECT_NE(eglGetCurrentContext(), EGL_NO_CONTEXT);
  std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // rfind with start position 0 can only match at the very beginning, so this is a prefix test.
  EXPECT_EQ(version.rfind("OpenGL ES ", 0), 0u) << version;
  EXPECT_EQ(context.drawableSize(), (rp::PixelSize{0, 0}));
  EXPECT_GE(rp::maxTextureSize(), 64);
}

TEST(EglHeadlessContext, OutlivingAnotherContextKeepsTheDisplayUsable) {
  auto first = std::make_unique<rp::EglHeadlessContext>();
  auto second = std::make_unique<rp::EglHeadlessContext>();
  second.reset();
  // Constructing the second context made that one current, so the first must be selected again
  // before GL is called.
  ASSERT_TRUE(first->makeCurrent());
  rp::RenderTarget target({2, 2});
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(rptest::pixelAt(target.readPixels(), 2, 1, 1), (rptest::Rgba{0, 255, 0, 255}));
}

TEST(EglHeadlessContext, ReleasesTheCurrentContextWhenDestroyed) {
  { rp::EglHeadlessContext context; }
  EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

}  // namespace
