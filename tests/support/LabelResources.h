#pragma once

#include "engine/text/BMFontConfiguration.h"
#include "support/ResourceRoot.h"
#include "support/TestSupport.h"

namespace rptest {

// tests/data/text/label as the resource root, with the shared BMFont cache empty on both ends so
// that no test sees another's fonts.
class LabelResources {
 public:
  LabelResources() : root_(testData("text/label")) { rp::BMFontConfiguration::purgeCachedData(); }
  ~LabelResources() { rp::BMFontConfiguration::purgeCachedData(); }
  LabelResources(const LabelResources&) = delete;
  LabelResources& operator=(const LabelResources&) = delete;

 private:
  ResourceRoot root_;
};

}  // namespace rptest
