#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Application.h"

namespace rp {
class Scene;
}

// The reusable application shell: launch time, graphics set-up, the screen flags derived from the
// window, scene switching and the background/foreground hooks. A game derives from it and starts
// itself in startApp.
class KITApp : public rp::Application {
 public:
  static KITApp* sharedApp();
  // Records this object as the shared app.
  KITApp();
  // Ends the audio engine and purges the profiles.
  ~KITApp() override;

  bool applicationDidFinishLaunching() override;
  // The frame loop stops and the background music pauses; then pauseApp.
  void applicationDidEnterBackground() override;
  // The frame loop starts and the background music resumes; then resumeApp.
  void applicationWillEnterForeground() override;
  virtual void startApp() {}
  virtual void pauseApp() {}
  virtual void resumeApp() {}

  // Records the launch time, sets up the graphics, then startApp.
  void launch();
  // The frame pace, retina mode and the window's long sides, then the screen flags.
  void setupGraphics();
  // hd, iPad, doubleHD and scaleFactor from the recorded long sides.
  void setupConstants();

  static void fadeToScene(rp::Scene* scene, float duration);
  // Replaces the running scene, or starts running with `scene` when none runs yet.
  static void runScene(rp::Scene* scene);
  // The game reads every file from its resource directory, never from a separate store.
  static bool resourceExists(const std::string& name);
  static bool spriteFrameExists(const std::string& name);
  static bool isHD() { return hd; }
  static bool isIPad() { return iPad; }
  static bool isDoubleHD() { return doubleHD; }
  static bool isRetinaEnabled() { return retinaEnabled; }
  static bool isHDNonRetina() { return hd && !retinaEnabled; }
  // `point` scaled by scaleFactor, as an offset from the centre of the visible screen.
  static rp::Point centralize(rp::Point point);
  static float scale(float value);
  // 0 while nothing that draws has installed its query.
  static int maxTextureSize();
  static double getCurrentTimeInSeconds();
  // Seconds since launch; 0 before it.
  static double getAppRunTime();
  static int getMemoryUsage() { return 0; }

  static double launchTime;
  static bool hd;
  static bool iPad;
  static bool doubleHD;
  static bool retinaEnabled;
  static float scaleFactor;
  static float longSidePixels;
  static float longSidePoints;
};
