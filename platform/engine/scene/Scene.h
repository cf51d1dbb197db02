#pragma once

#include "engine/scene/Node.h"

namespace rp {

// The root of what the director runs: the size of the window (design points), centred on it, its
// position placing its lower-left corner.
class Scene : public Node {
 public:
  static Scene* create();
  Scene();
};

}  // namespace rp
