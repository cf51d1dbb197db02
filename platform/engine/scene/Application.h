#pragma once

namespace rp {

// The platform a build reports. Ours always reports Android: the desktop host emulates the phone
// the game was made for, so the game sets its design resolution there too.
enum class TargetPlatform { kAndroid };

// The process's one application object. The host creates it and calls run(); the director's frame
// loop then belongs to the host, which calls the background and foreground hooks when the app is
// hidden and shown again.
class Application {
 public:
  // Null until an application is constructed, and again after it is destroyed.
  static Application* sharedApplication();
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // False when the application could not start.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  // Launches the application: calls applicationDidFinishLaunching and returns its answer.
  bool run();
  // The frame pace the host should keep, in seconds.
  void setAnimationInterval(double seconds);
  TargetPlatform getTargetPlatform() const { return TargetPlatform::kAndroid; }
};

}  // namespace rp
