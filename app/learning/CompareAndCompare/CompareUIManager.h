// The compare game's level map: the shared skeleton under the keys "Compare_Score" + n and
// "Compare_UnlockLevel", with no level title on the results panel. ComparePath and
// CompareBtnLevel are its map panel and level button.
#pragma once
#include <string>

#include "app/learning/LevelMap/LevelMapBtnLevel.h"
#include "app/learning/LevelMap/LevelMapManager.h"
#include "app/learning/LevelMap/LevelMapPath.h"

class CompareUIManager : public LevelMapManager {
 public:
  static inline bool _isStart = false;

  std::string KeyPrefix() const override { return "Compare"; }
  int& LevelIndex() override;
  bool& IsStart() override { return _isStart; }
};

class ComparePath : public LevelMapPath {};
class CompareBtnLevel : public LevelMapBtnLevel {};
