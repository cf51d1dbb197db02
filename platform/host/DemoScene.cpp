#include "host/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/sprites/DrawContext.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/Texture2D.h"

namespace rp {
namespace {

constexpr float kPi = 3.14159265f;

struct Rgba8 {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;
};

// A premultiplied texture whose texel (x, y), counted from the top left, is `paint(x, y)`.
Texture2D* paintTexture(int width, int height, const std::function<Rgba8(int, int)>& paint) {
  std::vector<std::uint8_t> pixels;
  pixels.reserve(static_cast<std::size_t>(width * height * 4));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Rgba8 texel = paint(x, y);
      for (float channel : {texel.r, texel.g, texel.b, texel.a}) {
        pixels.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255)));
      }
    }
  }
  Image image(width, height, std::move(pixels));
  image.premultiplyAlpha();
  return Texture2D::create(std::move(image));
}

// How much of the texel at distance `distance` from the centre a disc of `radius` covers, with a
// one-texel soft edge.
float discCoverage(float distance, float radius) { return std::clamp(radius - distance + 0.5f, 0.0f, 1.0f); }

Texture2D* ballTexture() {
  return paintTexture(32, 32, [](int x, int y) {
    float dx = x + 0.5f - 16;
    float dy = y + 0.5f - 16;
    float coverage = discCoverage(std::hypot(dx, dy), 15);
    // Six sectors, so that the spin shows.
    bool red = static_cast<int>(std::floor((std::atan2(dy, dx) + kPi) / (kPi / 3))) % 2 == 0;
    float shade = 1 - 0.35f * std::clamp((dx + dy + 16) / 48, 0.0f, 1.0f);
    return red ? Rgba8{0.9f * shade, 0.15f * shade, 0.1f * shade, coverage} : Rgba8{shade, shade, shade, coverage};
  });
}

Texture2D* sunTexture() {
  return paintTexture(32, 32, [](int x, int y) {
    float distance = std::hypot(x + 0.5f - 16, y + 0.5f - 16);
    float glow = std::clamp(1 - (distance - 10) / 6, 0.0f, 1.0f);
    return Rgba8{1, 0.85f, 0.3f, distance < 10 ? 1 : glow * 0.6f};
  });
}

Texture2D* cloudTexture() {
  return paintTexture(48, 24, [](int x, int y) {
    float dx = (x + 0.5f - 24) / 24;
    float dy = (y + 0.5f - 14) / 10;
    float puff = std::max(1 - std::hypot(dx, dy), 0.0f);
    return Rgba8{1, 1, 1, std::min(1.0f, puff * 2.5f)};
  });
}

Texture2D* crateTexture() {
  return paintTexture(16, 16, [](int x, int y) {
    bool border = x == 0 || y == 0 || x == 15 || y == 15;
    bool brace = x == y || x == 15 - y;
    if (border || brace) return Rgba8{0.35f, 0.2f, 0.08f, 1};
    return Rgba8{0.72f, 0.5f, 0.25f, 1};
  });
}

// 24 × 100: neither side a power of two, so plain GLES2 repeats it along the crest only after
// resampling. Tall enough for the highest crest, so it hangs from the crest without repeating down.
Texture2D* hillTexture() {
  Texture2D* texture = paintTexture(24, 100, [](int x, int y) {
    if (y < 5) return Rgba8{0.3f, 0.75f - 0.05f * static_cast<float>(y), 0.2f, 1};
    bool pebble = (x * 7 + y * 13) % 23 == 0;
    float soil = 0.45f + 0.05f * static_cast<float>((x + y) % 3) - 0.0015f * static_cast<float>(y);
    return pebble ? Rgba8{0.6f, 0.55f, 0.5f, 1} : Rgba8{soil, soil * 0.7f, soil * 0.4f, 1};
  });
  texture->setTexParameters({TexFilter::Linear, TexFilter::Linear, TexWrap::Repeat, TexWrap::ClampToEdge});
  return texture;
}

float hillHeight(float x) { return 70 + 18 * std::sin(x / 60) + 8 * std::sin(x / 23 + 1); }

// A band from the bottom of the screen up to a wavy crest, its texture hanging from the crest and
// repeating along it, drawn as one triangle strip as the game's terrain is.
class DemoHill final : public Node {
 public:
  static DemoHill* create() { return initialized(new DemoHill()); }

  DemoHill() : texture_(hillTexture()) {
    const float wide = static_cast<float>(texture_->getPixelsWide());
    const float high = static_cast<float>(texture_->getPixelsHigh());
    const int columns = static_cast<int>(DemoScene::kDesignSize.width) / 8;
    for (int column = 0; column <= columns; ++column) {
      const float x = static_cast<float>(column * 8);
      const float top = hillHeight(x);
      vertices_.push_back({x, 0, x / wide, top / high});
      vertices_.push_back({x, top, x / wide, 0});
    }
  }

  void draw(DrawContext& context) override {
    context.drawTriangleStrip("ShaderPositionTexture", texture_.get(), vertices_.data(), vertices_.size(),
                              BlendFunc::kAlphaPremultiplied);
  }

 private:
  RefPtr<Texture2D> texture_;
  std::vector<DrawVertex> vertices_;
};

}  // namespace

Scene* DemoScene::create() {
  Scene* scene = Scene::create();
  const Size size = kDesignSize;
  scene->addChild(LayerColor::create({120, 180, 235, 255}, size.width, size.height), -10);

  Sprite* sun = Sprite::createWithTexture(sunTexture());
  sun->setPosition(400, 260);
  sun->setScale(1.5f);
  sun->runAction(RepeatForever::create(Sequence::create({ScaleTo::create(1.5f, 1.7f), ScaleTo::create(1.5f, 1.5f)})));
  scene->addChild(sun, -5);

  Texture2D* cloud = cloudTexture();
  const Point cloudStarts[] = {{60, 250}, {250, 280}, {-120, 220}};
  for (std::size_t i = 0; i < std::size(cloudStarts); ++i) {
    Sprite* puff = Sprite::createWithTexture(cloud);
    puff->setPosition(cloudStarts[i]);
    puff->setScale(1.5f + 0.5f * static_cast<float>(i));
    puff->setOpacity(220);
    const float travel = size.width + 200 - cloudStarts[i].x;
    puff->runAction(RepeatForever::create(Sequence::create(
        {MoveBy::create(travel / 20, {travel, 0}), MoveBy::create(0, {-(size.width + 320), 0}),
         MoveBy::create((size.width + 320 - travel) / 20, {size.width + 320 - travel, 0})})));
    scene->addChild(puff, -4);
  }

  scene->addChild(DemoHill::create(), 1);

  Texture2D* crate = crateTexture();
  const float crateX[] = {90, 122, 106};
  const float crateLift[] = {16, 16, 48};
  for (std::size_t i = 0; i < std::size(crateX); ++i) {
    Sprite* box = Sprite::createWithTexture(crate);
    box->setScale(2);
    box->setPosition(crateX[i], hillHeight(106) - 4 + crateLift[i]);
    scene->addChild(box, 2);
  }

  // The carrier moves the ball to and fro; the ball itself bounces and spins, so each action has a
  // node of its own to move.
  Node* carrier = Node::create();
  carrier->setPosition(180, 0);
  carrier->runAction(RepeatForever::create(
      Sequence::create({MoveBy::create(2.5f, {200, 0}), MoveBy::create(2.5f, {-200, 0})})));
  Sprite* ball = Sprite::createWithTexture(ballTexture());
  ball->setPosition(0, 150);
  ball->runAction(RepeatForever::create(
      Sequence::create({MoveBy::create(0.6f, {0, 60}), MoveBy::create(0.6f, {0, -60})})));
  ball->runAction(RepeatForever::create(RotateBy::create(1.25f, 360)));
  carrier->addChild(ball);
  scene->addChild(carrier, 3);
  return scene;
}

}  // namespace rp
