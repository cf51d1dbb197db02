#include "Game/Cycler.h"

const char* Cycler::className() const { return "Cycler"; }
