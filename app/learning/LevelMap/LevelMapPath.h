// LevelMapPath: one panel of the level map, four level buttons. InitPanel(p) gives button i
// level 4p + i + 1 and shows the panel.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class LevelMapBtnLevel;

class LevelMapPath : public engine::Component {
 public:
  std::vector<engine::Handle<LevelMapBtnLevel>> BtnLevels;

  void InitPanel(int p);
};
