#include "render/GLContext.h"

namespace rp {

GLContext::~GLContext() = default;

}  // namespace rp
