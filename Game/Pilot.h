#pragma once

#include "Game/Flier.h"

// The player of the piloting sport: stick steering and firing. It keeps the flier's class name,
// and so the flier's profile.
class Pilot : public Flier {};
