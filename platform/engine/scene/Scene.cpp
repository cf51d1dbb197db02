/*
 * Sizes each scene to the director's window, so getWinSize() must be valid before construction.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace rp {

Scene* Scene::create() { return initialized(new Scene()); }

Scene::Scene() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::shared()->getWinSize());
}

}  // namespace rp
