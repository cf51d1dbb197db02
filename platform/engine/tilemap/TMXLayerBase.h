#pragma once

#include <string>

#include <pugixml.hpp>

#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/StringPool.h"

namespace rp {

class TMXDocument;

// What tile layers and object groups have in common: Tiled's layer id, name, properties,
// visibility, opacity and offset. Group layers are flattened away when a map is read, so these
// values already include every group the layer sat in: offsets add up, opacities multiply, and a
// layer is visible only when it and all its groups are. A group's own properties stay with the
// group and are not copied into its layers.
class TMXLayerBase : public Ref {
 public:
  // The combined state of the groups around a layer while a map is read.
  struct Group {
    Point offset;
    float opacity = 1;
    bool visible = true;
  };

  // `parent` combined with the <group> element `node`.
  static Group enterGroup(const TMXDocument& document, const pugi::xml_node& node, const Group& parent);

  int getId() const { return id_; }
  const std::string& getName() const { return name_; }
  // Never null; the entries are Strings, class-typed properties nested dictionaries.
  Dictionary* getProperties() const { return properties_.get(); }
  bool isVisible() const { return visible_; }
  float getOpacity() const { return opacity_; }
  // In map pixels with y pointing down, as Tiled has it.
  Point getOffset() const { return offset_; }

 protected:
  TMXLayerBase() = default;
  void readCommon(const TMXDocument& document, const pugi::xml_node& node, const Group& group, StringPool& strings);

 private:
  int id_ = 0;
  std::string name_;
  RefPtr<Dictionary> properties_ = makeRef<Dictionary>();
  bool visible_ = true;
  float opacity_ = 1;
  Point offset_;
};

}  // namespace rp
