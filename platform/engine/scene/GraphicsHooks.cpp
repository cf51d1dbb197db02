/*
 * Keeps one process-wide set of callbacks through which the engine reaches the graphics library. A
 * setter replaces its slot, and the matching call runs whatever the slot holds at that moment.
 */
#include "engine/scene/GraphicsHooks.h"

#include <utility>

namespace rp {
namespace {

struct Hooks {
  std::function<void()> rebuildResources;
  std::function<void()> resetDefaultState;
  std::function<int()> maxTextureSize;
  std::function<void()> drawFrame;
};

// A function-local static is built on first use, so hooks can be installed even during another
// unit's static initialisation.
Hooks& hooks() {
  static Hooks installed;
  return installed;
}

void call(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

void GraphicsHooks::setRebuildResources(std::function<void()> hook) { hooks().rebuildResources = std::move(hook); }

void GraphicsHooks::setResetDefaultState(std::function<void()> hook) { hooks().resetDefaultState = std::move(hook); }

void GraphicsHooks::setMaxTextureSize(std::function<int()> hook) { hooks().maxTextureSize = std::move(hook); }

void GraphicsHooks::setDrawFrame(std::function<void()> hook) { hooks().drawFrame = std::move(hook); }

void GraphicsHooks::rebuildResources() { call(hooks().rebuildResources); }

void GraphicsHooks::resetDefaultState() { call(hooks().resetDefaultState); }

int GraphicsHooks::maxTextureSize() { return hooks().maxTextureSize ? hooks().maxTextureSize() : 0; }

void GraphicsHooks::drawFrame() { call(hooks().drawFrame); }

// Assigning a fresh set also destroys the old callables with whatever they captured.
void GraphicsHooks::clear() { hooks() = Hooks{}; }

}  // namespace rp
