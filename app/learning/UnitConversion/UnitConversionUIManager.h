// UnitConversionUIManager: the unit conversion scene: a family-select panel (length, weight,
// time) in front of the shared level map, then the map of the chosen family under its own keys
// "UnitConversion_" + family + "_Score" + n and "_UnlockLevel". Restart and next level reload the
// scene and play at once with the same family; back to the map shows the select panel again.
// Family numbers from a button or the scene setting are checked: 0 length, 1 weight, 2 time.
#pragma once
#include <string>

#include "app/learning/LevelMap/LevelMapBtnLevel.h"
#include "app/learning/LevelMap/LevelMapManager.h"
#include "app/learning/LevelMap/LevelMapPath.h"

class UnitConversionUIManager : public LevelMapManager {
 public:
  static inline bool _isStart = false;

  engine::Handle<engine::GameObject> SelectPanel;
  // The map's title, set to the chosen family's name.
  engine::Handle<engine::Text> MapTitleText;
  int GameTypeIndex = 0;

  void OnStart() override;
  void OnGameTypeButtonClick(int typeIndex);
  void InitMainPanel() override;
  void StartGame() override;
  std::string GetGameTypePrefix() const;
  // The map title of a family ("长度单位换算", ...).
  static std::string FamilyTitle(int typeIndex);

  std::string KeyPrefix() const override { return "UnitConversion_" + GetGameTypePrefix(); }
  int& LevelIndex() override;
  bool& IsStart() override { return _isStart; }
};

class UnitConversionPath : public LevelMapPath {};

class UnitConversionBtnLevel : public LevelMapBtnLevel {
 public:
  std::string GetGameTypePrefix() const;
};
