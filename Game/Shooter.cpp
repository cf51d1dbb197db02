#include "Game/Shooter.h"

const char* Shooter::className() const { return "Shooter"; }
