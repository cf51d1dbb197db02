// The entries the Android host drives the game with: its renderer's surface entry
// (com.quorix.ridgeplay.engine.GameRenderer) and the frame, input and lifecycle calls
// (com.quorix.ridgeplay.engine.GameLib). All run on the host's renderer thread.

#include <jni.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Game/GameEngine.h"
#include "JniBridge.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/GraphicsHooks.h"
#include "render/GLHelpers.h"
#include "render/Renderer.h"

namespace {

// Values cross JNI as a plain int, so the order is a contract with the Java caller: 0 began, 1
// moved, 2 ended, 3 cancelled. Reordering these would send touches to the wrong handler without an
// error.
enum TouchPhase { kTouchBegan, kTouchMoved, kTouchEnded, kTouchCancelled };

// Made by the first frame, on the surface the host's renderer thread draws in. Until then no GL
// object exists, so a new surface has nothing to rebuild.
std::unique_ptr<rp::Renderer> sRenderer;

// The lambdas capture nothing and look at sRenderer when they run, not when they are installed.
// Hooks set before the first frame therefore do nothing at first and take effect once the renderer
// exists.
void installGraphicsHooks() {
  rp::GraphicsHooks::setRebuildResources([] {
    if (sRenderer) sRenderer->rebuildAfterSurfaceLoss();
  });
  rp::GraphicsHooks::setResetDefaultState([] {
    if (sRenderer) rp::resetDefaultGLState();
  });
  // Has no check of sRenderer, unlike the two hooks above, so it also answers before the first
  // frame.
  rp::GraphicsHooks::setMaxTextureSize([] { return rp::maxTextureSize(); });
  rp::GraphicsHooks::setDrawFrame([] {
    // Once made here, the renderer is kept for later frames; from then on the rebuild and reset
    // hooks have something to act on.
    if (!sRenderer) sRenderer = std::make_unique<rp::Renderer>();
    rp::Director* director = rp::Director::shared();
    const rp::Size frame = director->getFrameSize();
    // The casts drop any fraction of the frame size: 1079.9 becomes 1079.
    sRenderer->render(director->getRunningScene(),
                      rp::PixelSize{static_cast<int>(frame.width), static_cast<int>(frame.height)});
  });
}

// Joins three parallel Java arrays into points by index. The shortest array sets the count, so 3
// ids with 2 xs and 2 ys give 2 points; a null array gives an empty list.
std::vector<rp::Director::TouchPoint> touchPoints(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
  if (!ids || !xs || !ys) return {};
  const jsize count = std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys)});
  std::vector<jint> idValues(static_cast<std::size_t>(count));
  std::vector<jfloat> xValues(idValues.size());
  std::vector<jfloat> yValues(idValues.size());
  // The region calls copy into native vectors, so no Java array stays pinned and there is nothing
  // to release.
  env->GetIntArrayRegion(ids, 0, count, idValues.data());
  env->GetFloatArrayRegion(xs, 0, count, xValues.data());
  env->GetFloatArrayRegion(ys, 0, count, yValues.data());
  std::vector<rp::Director::TouchPoint> points;
  points.reserve(idValues.size());
  for (std::size_t i = 0; i < idValues.size(); ++i) points.push_back({idValues[i], xValues[i], yValues[i]});
  return points;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_quorix_ridgeplay_engine_GameRenderer_nativeInit(JNIEnv* env, jobject, jint width,
                                                                                jint height) {
  rp::jni::guarded(env, [width, height] {
    // The hooks go in before the surface is set up, so they are already in place for whatever
    // initSurface triggers.
    installGraphicsHooks();
    GameEngine::initSurface(width, height);
  });
}

JNIEXPORT jboolean JNICALL Java_com_quorix_ridgeplay_engine_GameLib_nativeFrame(JNIEnv* env, jclass, jfloat dt) {
  // The braces make the neutral value a jboolean, which fixes the result type of guarded. If a
  // step throws, Java gets false with a RuntimeException pending.
  return rp::jni::guarded(env, jboolean{JNI_FALSE}, [dt] {
    rp::Director* director = rp::Director::shared();
    // The step runs before the drawing, so the picture shows this frame's state. The end request
    // is read last, so one raised during the step or the drawing is returned by this same call.
    director->mainLoop(dt);
    rp::GraphicsHooks::drawFrame();
    return director->takeEndRequest() ? jboolean{JNI_TRUE} : jboolean{JNI_FALSE};
  });
}

JNIEXPORT void JNICALL Java_com_quorix_ridgeplay_engine_GameLib_nativeTouches(JNIEnv* env, jclass, jint phase,
                                                                             jintArray ids, jfloatArray xs,
                                                                             jfloatArray ys) {
  rp::jni::guarded(env, [env, phase, ids, xs, ys] {
    const std::vector<rp::Director::TouchPoint> points = touchPoints(env, ids, xs, ys);
    rp::Director* director = rp::Director::shared();
    switch (phase) {
      case kTouchBegan: director->handleTouchesBegan(points); break;
      case kTouchMoved: director->handleTouchesMoved(points); break;
      case kTouchEnded: director->handleTouchesEnded(points); break;
      case kTouchCancelled: director->handleTouchesCancelled(points); break;
      // A phase outside 0 … 3 drops the touches without an error.
      default: break;
    }
  });
}

JNIEXPORT void JNICALL Java_com_quorix_ridgeplay_engine_GameLib_nativeTilt(JNIEnv* env, jclass, jfloat x, jfloat y,
                                                                          jfloat z) {
  // Java passes no time with the sample, so it is stamped with the native clock on arrival.
  rp::jni::guarded(env, [x, y, z] { rp::Director::shared()->handleAcceleration(x, y, z, rp::Clock::nowSeconds()); });
}

JNIEXPORT void JNICALL Java_com_quorix_ridgeplay_engine_GameLib_nativeBack(JNIEnv* env, jclass) {
  rp::jni::guarded(env, [] { rp::Director::shared()->handleKeyBack(); });
}

JNIEXPORT void JNICALL Java_com_quorix_ridgeplay_engine_GameLib_nativePause(JNIEnv* env, jclass) {
  rp::jni::guarded(env, [] {
    // Without an app object yet, the call does nothing.
    if (KITApp* app = KITApp::sharedApp()) app->applicationDidEnterBackground();
  });
}

JNIEXPORT void JNICALL Java_com_quorix_ridgeplay_engine_GameLib_nativeResume(JNIEnv* env, jclass) {
  rp::jni::guarded(env, [] {
    if (KITApp* app = KITApp::sharedApp()) app->applicationWillEnterForeground();
  });
}

}  // extern "C"
