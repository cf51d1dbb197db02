#include "Game/Runner.h"

const char* Runner::className() const { return "Runner"; }
