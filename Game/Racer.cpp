#include "Game/Racer.h"

const char* Racer::className() const { return "Racer"; }
