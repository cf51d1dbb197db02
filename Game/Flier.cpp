#include "Game/Flier.h"

const char* Flier::className() const { return "Flier"; }
