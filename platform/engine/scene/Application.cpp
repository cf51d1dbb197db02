/*
 * Registers the application object for global lookup and passes the frame pace to the director.
 */
#include "engine/scene/Application.h"

#include "engine/scene/Director.h"

namespace rp {
namespace {

Application* sSharedApplication = nullptr;

}  // namespace

Application* Application::sharedApplication() { return sSharedApplication; }

Application::Application() { sSharedApplication = this; }

Application::~Application() {
  // An older application destroyed after a newer one registered leaves the newer pointer in place.
  if (sSharedApplication == this) sSharedApplication = nullptr;
}

bool Application::run() { return applicationDidFinishLaunching(); }

void Application::setAnimationInterval(double seconds) { Director::shared()->setAnimationInterval(seconds); }

}  // namespace rp
