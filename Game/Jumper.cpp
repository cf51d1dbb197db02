#include "Game/Jumper.h"

const char* Jumper::className() const { return "Jumper"; }

const char* Jumper::getProfileName() {
  const char* name = Runner::getProfileName();
  // Identity, not text: an app-profile entry that happens to read "Jumper" is used as it is.
  return name == className() ? "Runner" : name;
}
