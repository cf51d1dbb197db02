/*
 * Default behaviour for actions: startWithTarget and stop keep the target; update does nothing.
 */
#include "engine/scene/Action.h"

namespace rp {

void Action::startWithTarget(Node* target) { target_ = target; }

void Action::stop() { target_ = nullptr; }

void Action::update(float) {}

}  // namespace rp
