/*
 * Combines a layer's own visibility, opacity and offset with those of the groups around it, group
 * by group on the way down, so that the finished layer needs no link to its groups.
 */
#include "engine/tilemap/TMXLayerBase.h"

#include <algorithm>

#include "engine/tilemap/TMXDocument.h"

namespace rp {
namespace {

// Clamping each factor keeps products within 0 to 1 too.
float readOpacity(const TMXDocument& document, const pugi::xml_node& node) {
  return static_cast<float>(std::clamp(document.readDouble(node, "opacity", 1.0), 0.0, 1.0));
}

Point readOffset(const TMXDocument& document, const pugi::xml_node& node) {
  return {static_cast<float>(document.readDouble(node, "offsetx", 0)),
          static_cast<float>(document.readDouble(node, "offsety", 0))};
}

}  // namespace

TMXLayerBase::Group TMXLayerBase::enterGroup(const TMXDocument& document, const pugi::xml_node& node,
                                             const Group& parent) {
  // Two nested groups at opacity 0.5 give 0.25, and a hidden parent keeps everything inside it
  // hidden.
  Group group;
  group.offset = parent.offset + readOffset(document, node);
  group.opacity = parent.opacity * readOpacity(document, node);
  group.visible = parent.visible && document.readFlag(node, "visible", true);
  return group;
}

void TMXLayerBase::readCommon(const TMXDocument& document, const pugi::xml_node& node, const Group& group,
                              StringPool& strings) {
  // Missing attributes take neutral defaults: opacity 1, offset 0, visible.
  id_ = document.readInt(node, "id", 0);
  name_ = node.attribute("name").value();
  document.readProperties(node, strings, properties_);
  visible_ = group.visible && document.readFlag(node, "visible", true);
  opacity_ = group.opacity * readOpacity(document, node);
  offset_ = group.offset + readOffset(document, node);
}

}  // namespace rp
