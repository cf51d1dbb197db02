#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "GLTestFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"
#include "render/Renderer.h"

namespace rptest {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

// Channel by channel within `tolerance`, for colours that went through blending or filtering.
inline bool near(const Rgba& actual, const Rgba& expected, int tolerance) {
  for (std::size_t i = 0; i < 4; ++i) {
    if (std::abs(int(actual[i]) - int(expected[i])) > tolerance) return false;
  }
  return true;
}

// A rendered frame, read back. Pixels are addressed as GL and the design screen count them: x from
// the left, y from the bottom.
struct Frame {
  rp::PixelSize size;
  std::vector<std::uint8_t> pixels;

  Rgba at(int x, int y) const { return pixelAt(pixels, size.width, x, size.height - 1 - y); }
  bool operator==(const Frame&) const = default;
};

// Premultiplied in-memory textures with nearest filtering, so every texel lands on the screen as it is.
inline rp::Texture2D* makeTexture(int width, int height, const std::vector<Rgba>& texels) {
  std::vector<std::uint8_t> data;
  for (const Rgba& texel : texels) data.insert(data.end(), texel.begin(), texel.end());
  rp::Image image(width, height, std::move(data));
  image.premultiplyAlpha();
  rp::Texture2D* texture = rp::Texture2D::create(std::move(image));
  texture->setAliasTexParameters();
  return texture;
}

inline rp::Texture2D* solidTexture(const Rgba& colour, int width = 4, int height = 4) {
  return makeTexture(width, height, std::vector<Rgba>(static_cast<std::size_t>(width * height), colour));
}

// Red and green on the image's top row, blue and white below them.
inline rp::Texture2D* quadrantTexture() { return makeTexture(2, 2, {kRed, kGreen, kBlue, kWhite}); }

inline rp::Sprite* spriteAt(rp::Texture2D* texture, float x, float y, float scale = 1) {
  rp::Sprite* sprite = rp::Sprite::createWithTexture(texture);
  sprite->setPosition(x, y);
  sprite->setScale(scale);
  return sprite;
}

// A renderer drawing into an offscreen target whose size the director takes as its frame; no
// design resolution, so design points are pixels.
class RendererTest : public GLTest {
 protected:
  static constexpr rp::PixelSize kSize{64, 48};

  void SetUp() override {
    GLTest::SetUp();
    if (HasFatalFailure()) return;
    rp::Director::shared()->reset();
    resize(kSize);
    renderer_ = std::make_unique<rp::Renderer>();
  }

  void TearDown() override {
    rp::Director::shared()->reset();
    renderer_.reset();
    target_.reset();
    rp::TextureCache::shared().removeAllTextures();
    GLTest::TearDown();
  }

  void resize(rp::PixelSize size) {
    target_ = std::make_unique<rp::RenderTarget>(size);
    rp::Director::shared()->setFrameSize(static_cast<float>(size.width), static_cast<float>(size.height));
  }

  Frame draw(rp::Node* root) {
    target_->bind();
    renderer_->render(root, target_->size());
    EXPECT_TRUE(rp::checkGLError("test frame"));
    return {target_->size(), target_->readPixels()};
  }

  std::unique_ptr<rp::RenderTarget> target_;
  std::unique_ptr<rp::Renderer> renderer_;
};

// A renderer test that draws a tree of its own under `root_`.
class RootedRendererTest : public RendererTest {
 protected:
  rp::RefPtr<rp::Node> root_ = rp::Node::create();
};

}  // namespace rptest
