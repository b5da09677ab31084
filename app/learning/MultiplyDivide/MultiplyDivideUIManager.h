// The multiply and divide game's level map: the shared skeleton under the keys
// "MultiplyDivide_Score" + n and "MultiplyDivide_UnlockLevel", with the level title on the
// results panel. MultiplyDividePath and MultiplyDivideBtnLevel are its panel and level button.
#pragma once
#include <string>

#include "app/learning/LevelMap/LevelMapBtnLevel.h"
#include "app/learning/LevelMap/LevelMapManager.h"
#include "app/learning/LevelMap/LevelMapPath.h"

class MultiplyDivideUIManager : public LevelMapManager {
 public:
  static inline bool _isStart = false;

  std::string KeyPrefix() const override { return "MultiplyDivide"; }
  int& LevelIndex() override;
  bool& IsStart() override { return _isStart; }
  bool HasResultTitle() const override { return true; }
};

class MultiplyDividePath : public LevelMapPath {};
class MultiplyDivideBtnLevel : public LevelMapBtnLevel {};
