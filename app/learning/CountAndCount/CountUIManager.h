// The count game's level map: the shared skeleton under the keys "Count_Score" + n and
// "Count_UnlockLevel", with the level title on the results panel. CountPath and CountBtnLevel
// are its map panel and level button.
#pragma once
#include <string>

#include "app/learning/LevelMap/LevelMapBtnLevel.h"
#include "app/learning/LevelMap/LevelMapManager.h"
#include "app/learning/LevelMap/LevelMapPath.h"

class CountUIManager : public LevelMapManager {
 public:
  static inline bool _isStart = false;

  std::string KeyPrefix() const override { return "Count"; }
  int& LevelIndex() override;
  bool& IsStart() override { return _isStart; }
  bool HasResultTitle() const override { return true; }
};

class CountPath : public LevelMapPath {};
class CountBtnLevel : public LevelMapBtnLevel {};
