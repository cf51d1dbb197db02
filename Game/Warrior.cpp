#include "Game/Warrior.h"

const char* Warrior::className() const { return "Warrior"; }
