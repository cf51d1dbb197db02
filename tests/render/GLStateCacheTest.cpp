/*
 * Compares what the shared state cache passes on to GL with what GL itself reports. The tests
 * change state through the cache, sometimes alter it behind the cache's back with direct GL calls,
 * and then query the real value. The cache trusts its own record until invalidate is called, so
 * code that mixes in direct calls must invalidate before it relies on the cache again.
 */
#include "render/GLStateCache.h"

#include <gtest/gtest.h>

#include "GLTestFixture.h"

namespace {

class GLStateCacheTest : public rptest::GLTest {
 protected:
  static GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
  }
  static bool attribEnabled(GLuint slot) {
    GLint enabled = 0;
    glGetVertexAttribiv(slot, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    return enabled != 0;
  }
  rp::GLStateCache& cache() { return rp::GLStateCache::shared(); }
};

TEST_F(GLStateCacheTest, SkipsARepeatedProgramUntilInvalidated) {
  GLuint program = rp::ShaderCache::shared().programForKey(rp::ShaderCache::kPositionColor)->handle();
  cache().useProgram(program);
  EXPECT_EQ(integer(GL_CURRENT_PROGRAM), static_cast<GLint>(program));

  // This direct call goes unseen by the cache, so the next useProgram with the same name is
  // skipped and GL stays at program 0.
  glUseProgram(0);
  cache().useProgram(program);
  EXPECT_EQ(integer(GL_CURRENT_PROGRAM), 0) << "the cache believed the program was still in use";

  cache().invalidate();
  cache().useProgram(program);
  EXPECT_EQ(integer(GL_CURRENT_PROGRAM), static_cast<GLint>(program));
}

TEST_F(GLStateCacheTest, BindsPerTextureUnit) {
  GLuint textures[2];
  glGenTextures(2, textures);
  cache().bindTexture2DN(0, textures[0]);
  cache().bindTexture2DN(3, textures[1]);
  // GL reports the binding of the active unit only, so each unit is selected before it is queried.
  glActiveTexture(GL_TEXTURE0);
  EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(textures[0]));
  glActiveTexture(GL_TEXTURE3);
  EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(textures[1]));
  // The direct glActiveTexture calls above left the cache's idea of the active unit out of date.
  cache().invalidate();
  cache().deleteTexture(textures[0]);
  cache().deleteTexture(textures[1]);
}

TEST_F(GLStateCacheTest, AReusedNameOfADeletedTextureIsBoundForReal) {
  GLuint first = 0;
  glGenTextures(1, &first);
  cache().bindTexture2D(first);
  cache().deleteTexture(first);
  // Deleting a bound texture makes GL bind 0 in its place, and the cache has to follow that
  // change.
  EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0);
  // GL hands out freed names again; the cache must not think the new texture is already bound.
  GLuint second = 0;
  glGenTextures(1, &second);
  cache().bindTexture2D(second);
  EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(second));
  cache().deleteTexture(second);
}

TEST_F(GLStateCacheTest, OneZeroBlendingSwitchesBlendingOff) {
  cache().blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
  EXPECT_EQ(integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
  // One times the source plus zero times the destination is a plain overwrite, so blending can be
  // off. The next call must switch it on again as well as set the factors.
  cache().blendFunc(GL_ONE, GL_ZERO);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  cache().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_ONE);
}

TEST_F(GLStateCacheTest, EnablesExactlyTheAttributesAsked) {
  struct Case {
    unsigned flags;
    bool position, color, texCoord;
  };
  // Each case starts from the state the previous one left, so the second must switch colour off
  // and the third must swap both others for colour.
  const Case cases[] = {
      {rp::GLStateCache::kVertexAttribFlagPosColorTex, true, true, true},
      {rp::GLStateCache::kVertexAttribFlagPosition | rp::GLStateCache::kVertexAttribFlagTexCoord, true, false, true},
      {rp::GLStateCache::kVertexAttribFlagColor, false, true, false},
      {rp::GLStateCache::kVertexAttribFlagNone, false, false, false},
  };
  for (const Case& c : cases) {
    cache().enableVertexAttribs(c.flags);
    EXPECT_EQ(attribEnabled(rp::GLProgram::kVertexAttribPosition), c.position) << c.flags;
    EXPECT_EQ(attribEnabled(rp::GLProgram::kVertexAttribColor), c.color) << c.flags;
    EXPECT_EQ(attribEnabled(rp::GLProgram::kVertexAttribTexCoord), c.texCoord) << c.flags;
  }
}

TEST_F(GLStateCacheTest, AttributesChangedBehindTheCacheAreRepairedAfterInvalidate) {
  cache().enableVertexAttribs(rp::GLStateCache::kVertexAttribFlagPosition);
  // GL now has colour enabled instead of position, the reverse of what the cache recorded. After
  // invalidate, the same request must both enable the one and disable the other.
  glDisableVertexAttribArray(rp::GLProgram::kVertexAttribPosition);
  glEnableVertexAttribArray(rp::GLProgram::kVertexAttribColor);
  cache().invalidate();
  cache().enableVertexAttribs(rp::GLStateCache::kVertexAttribFlagPosition);
  EXPECT_TRUE(attribEnabled(rp::GLProgram::kVertexAttribPosition));
  EXPECT_FALSE(attribEnabled(rp::GLProgram::kVertexAttribColor));
}

}  // namespace
