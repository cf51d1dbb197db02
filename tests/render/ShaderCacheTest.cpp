/*
 * Checks the cache of GL programs: which programs it holds, which attributes and uniforms they
 * expose, what is logged when one fails to build, and whether they work again after the context is
 * lost. Programs are looked up by string key in the shared cache, and a key with no usable program
 * gives a null pointer. The helper draws a full quad with one of the cached programs and reads a
 * pixel back, which proves that a program really draws and is not merely linked.
 */
#include "render/ShaderCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "GLTestFixture.h"
#include "support/TestSupport.h"

namespace {

using rptest::pixelAt;
using rptest::Rgba;

class ShaderCacheTest : public rptest::GLTest {
 protected:
  // Fills a 2 × 2 target with one colour through "ShaderPositionUColor".
  static Rgba drawWithUColor(float red, float green, float blue) {
    rp::RenderTarget target({2, 2});
    target.bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    rp::GLProgram* program = rp::ShaderCache::shared().programForKey(rp::ShaderCache::kPositionUColor);
    EXPECT_NE(program, nullptr);
    // A fatal assertion needs a function returning void, so the failure is recorded above and this
    // return avoids the null pointer. The empty colour has alpha 0 and matches neither of the
    // opaque colours the callers expect.
    if (!program) return {};
    rp::uploadOrthographicProjection(*program, target.size());
    program->setColor(red, green, blue, 1);
    // Pixel coordinates, as the projection above maps the target's size. The order lower left,
    // lower right, upper left, upper right makes the strip's two triangles cover the whole target.
    const float positions[] = {0, 0, 2, 0, 0, 2, 2, 2};
    // Source × 1 + destination × 0 makes the pixel exactly the uniform colour, whatever blending
    // was set before.
    rp::GLStateCache::shared().blendFunc(GL_ONE, GL_ZERO);
    rp::GLStateCache::shared().enableVertexAttribs(rp::GLStateCache::kVertexAttribFlagPosition);
    // A client-side array: GL reads it during `glDrawArrays`, so it must still exist then, and no
    // array buffer may be bound or the pointer would be taken as an offset into that buffer.
    glVertexAttribPointer(rp::GLProgram::kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    return pixelAt(target.readPixels(), 2, 0, 0);
  }
};

TEST_F(ShaderCacheTest, EachProgramKnowsTheAttributesItReads) {
  using Cache = rp::GLStateCache;
  // The flags are bits joined with OR. The comparison is exact, so a program that reports an
  // attribute too many fails just like one that misses one.
  const std::pair<const char*, unsigned> expected[] = {
      {rp::ShaderCache::kPositionTexture, Cache::kVertexAttribFlagPosition | Cache::kVertexAttribFlagTexCoord},
      {rp::ShaderCache::kPositionTextureColor, Cache::kVertexAttribFlagPosColorTex},
      {rp::ShaderCache::kPositionColor, Cache::kVertexAttribFlagPosition | Cache::kVertexAttribFlagColor},
      {rp::ShaderCache::kPositionUColor, Cache::kVertexAttribFlagPosition},
  };
  for (const auto& [name, flags] : expected) {
    rp::GLProgram* program = rp::ShaderCache::shared().programForKey(name);
    ASSERT_NE(program, nullptr) << name;
    EXPECT_EQ(program->vertexAttribFlags(), flags) << name;
  }
}

TEST_F(ShaderCacheTest, HoldsEveryDefaultProgramLinked) {
  const char* names[] = {rp::ShaderCache::kPositionTexture, rp::ShaderCache::kPositionTextureColor,
                         rp::ShaderCache::kPositionColor, rp::ShaderCache::kPositionUColor,
                         rp::ShaderCache::kPositionTextureA8Color};
  for (const char* name : names) {
    rp::GLProgram* program = rp::ShaderCache::shared().programForKey(name);
    ASSERT_NE(program, nullptr) << name;
    EXPECT_TRUE(program->isLinked()) << name;
    EXPECT_EQ(program->name(), name);
    // GL gives −1 for a uniform that is absent or that the linker dropped as unused, so 0 or more
    // means the matrix can be set.
    EXPECT_GE(program->mvpMatrixLocation(), 0) << name;
  }
  // An unknown key gives null rather than some fallback program.
  EXPECT_EQ(rp::ShaderCache::shared().programForKey("ShaderPositionTexture_uColor"), nullptr);
}

TEST_F(ShaderCacheTest, TheTerrainProgramUsesTheDocumentedNamesAndSlots) {
  // The key and the names below are written out as literals, so renaming one in the engine fails
  // here even if its constant changes along with it.
  rp::GLProgram* program = rp::ShaderCache::shared().programForKey("ShaderPositionTexture");
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(glGetAttribLocation(program->handle(), "a_position"), 0);
  // Vertex arrays are set up by slot number, so a moved slot would feed the shader the wrong data
  // without any GL error.
  EXPECT_EQ(glGetAttribLocation(program->handle(), "a_texCoord"), 2);
  EXPECT_GE(program->uniformLocation("u_MVPMatrix"), 0);
  EXPECT_GE(program->uniformLocation("u_texture"), 0);
}

TEST_F(ShaderCacheTest, ACompileErrorIsLoggedWithTheProgramNameAndGLsReason) {
  // Must exist before `link()` runs, so that it catches the messages.
  rptest::LogCapture log;
  auto broken = std::make_unique<rp::GLProgram>("BrokenProgram", "void main() { gl_Position = undefinedThing; }",
                                                "void main() { gl_FragColor = vec4(1.0); }");
  EXPECT_FALSE(broken->link());
  EXPECT_FALSE(broken->isLinked());
  // One line has to carry the program's name, the failing stage and the driver's reason; a failed
  // vertex stage must not bring further messages after it.
  ASSERT_EQ(log.lines().size(), 1u) << log.joined();
  EXPECT_TRUE(log.contains("BrokenProgram")) << log.joined();
  EXPECT_TRUE(log.contains("vertex shader failed to compile")) << log.joined();
  EXPECT_TRUE(log.contains("undefinedThing")) << log.joined();

  // The cache takes ownership, so `broken` is empty from here on. Adding a program that never
  // linked must not make it available to callers.
  rp::ShaderCache::shared().addProgram("BrokenProgram", std::move(broken));
  EXPECT_EQ(rp::ShaderCache::shared().programForKey("BrokenProgram"), nullptr);
}

TEST_F(ShaderCacheTest, ALinkErrorIsLoggedWithTheProgramName) {
  rptest::LogCapture log;
  // The fragment stage reads a varying the vertex stage never writes with that type.
  rp::GLProgram program("MismatchedProgram",
                        "attribute vec4 a_position; varying vec2 v_value;"
                        " void main() { v_value = a_position.xy; gl_Position = a_position; }",
                        "precision mediump float; varying vec3 v_value; void main() { gl_FragColor = vec4(v_value, 1.0); }");
  // Both stages are valid on their own; the vec2 and vec3 declarations of `v_value` clash only
  // when they are joined, so this reaches the link step that the previous test never gets to.
  EXPECT_FALSE(program.link());
  EXPECT_TRUE(log.contains("MismatchedProgram: link failed")) << log.joined();
}

TEST_F(ShaderCacheTest, ReloadAfterTheContextIsLostKeepsTheProgramObjectsAndDrawsAgain) {
  rp::GLProgram* before = rp::ShaderCache::shared().programForKey(rp::ShaderCache::kPositionUColor);
  ASSERT_NE(before, nullptr);
  // Shows that the program works before the loss, so a failure further down points to the reload.
  EXPECT_EQ(drawWithUColor(0, 1, 0), (Rgba{0, 255, 0, 255}));

  // The surface goes away with every GL object in it; a new context knows none of the old names.
  context_.reset();
  context_ = std::make_unique<rp::EglHeadlessContext>();
  // What the state cache remembers describes the context that is gone. It is cleared before the
  // reload so that no call is skipped as already done.
  rp::GLStateCache::shared().invalidate();
  ASSERT_TRUE(rp::ShaderCache::shared().reloadDefaultShaders());
  rp::resetDefaultGLState();

  rp::GLProgram* after = rp::ShaderCache::shared().programForKey(rp::ShaderCache::kPositionUColor);
  // The same object must come back with a new handle inside, so code that kept the pointer needs
  // no new lookup.
  EXPECT_EQ(after, before);
  ASSERT_NE(after, nullptr);
  EXPECT_TRUE(glIsProgram(after->handle()));
  // A colour different from the first draw, so a leftover result could not pass.
  EXPECT_EQ(drawWithUColor(1, 0, 1), (Rgba{255, 0, 255, 255}));
}

}  // namespace
