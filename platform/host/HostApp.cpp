/*
 * Optional callbacks do nothing by default, and the JSON ones return empty objects, not null, so
 * callers can merge them.
 */
#include "host/HostApp.h"

namespace rp {

HostApp::~HostApp() = default;

void HostApp::onSurfaceDestroyed() {}

void HostApp::onKey(HostKey) {}

bool HostApp::isFinished() const { return false; }

nlohmann::json HostApp::details() const { return nlohmann::json::object(); }

nlohmann::json HostApp::drawing() const { return nlohmann::json::object(); }

nlohmann::json HostApp::outcome() const { return nlohmann::json::object(); }

}  // namespace rp
