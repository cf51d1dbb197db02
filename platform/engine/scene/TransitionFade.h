#pragma once

#include <cstdint>

#include "engine/base/RefPtr.h"
#include "engine/scene/Color.h"
#include "engine/scene/Scene.h"

namespace rp {

// A scene that fades from the running scene to `scene` through a colour: for the first half of the
// duration the overlay's opacity rises from 0 to 255 over the outgoing scene, then the incoming
// scene shows and the overlay falls back to 0; at the end the director replaces the transition by
// the incoming scene. Both scenes run during the fade (the outgoing one exits at its end); no input
// is delivered meanwhile, as neither is the running scene.
//
// It has no children: the renderer draws whichever of getOutScene() and getInScene() is visible,
// then the overlay colour at getOverlayOpacity() over the whole window.
class TransitionFade final : public Scene {
 public:
  // Fades away from the scene running now. Null when `scene` is null.
  static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::kBlack);
  TransitionFade(float duration, Scene* inScene, Scene* outScene, const Color3B& color);

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void update(float dt) override;

  Scene* getInScene() const { return inScene_.get(); }
  // Null when no scene ran when the transition was made.
  Scene* getOutScene() const { return outScene_.get(); }
  float getDuration() const { return duration_; }
  const Color3B& getOverlayColor() const { return color_; }
  std::uint8_t getOverlayOpacity() const;
  // From 0 at the start to 1 at the end.
  float getProgress() const;

 private:
  RefPtr<Scene> inScene_;
  RefPtr<Scene> outScene_;
  float duration_;
  Color3B color_;
  double elapsed_ = 0;
  bool switched_ = false;
  bool finished_ = false;
};

}  // namespace rp
