// LayoutElement: overrides the sizes that layout groups and fitters read from an object (values
// below 0 are unset and fall back to the object's graphics and groups); IgnoreLayout takes the
// object out of its parent's layout group.
#pragma once
#include "engine/core/Component.h"

namespace engine {

class LayoutElement : public Component {
 public:
  bool IgnoreLayout = false;
  float MinWidth = -1, MinHeight = -1;
  float PreferredWidth = -1, PreferredHeight = -1;
  float FlexibleWidth = -1, FlexibleHeight = -1;
};

}  // namespace engine
