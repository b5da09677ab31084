// The choose games' level map (plus or minus within 100 and 10, the cashier, clock reading): the
// shared skeleton with keys formed from the active scene's name, so each of the four scenes
// keeps its own scores and unlock level; 30 questions a level; the level title on the results
// panel. ChooseLetterPath and ChooseLetterBtnLevel are its panel and level button.
#pragma once
#include <string>

#include "app/learning/LevelMap/LevelMapBtnLevel.h"
#include "app/learning/LevelMap/LevelMapManager.h"
#include "app/learning/LevelMap/LevelMapPath.h"

class ChooseLetterUIManager : public LevelMapManager {
 public:
  static inline int CurLevelIndex = 0;
  static inline bool _isStart = false;
  engine::Handle<engine::GameObject> OtherImg;

  ChooseLetterUIManager() { QuestionCount = 30; }
  // The active scene's name at the time of the access.
  std::string KeyPrefix() const override;
  int& LevelIndex() override { return CurLevelIndex; }
  bool& IsStart() override { return _isStart; }
  bool HasResultTitle() const override { return true; }
  engine::Color FullScoreOutline() const override;
};

class ChooseLetterPath : public LevelMapPath {};

class ChooseLetterBtnLevel : public LevelMapBtnLevel {
 public:
  // The scene whose keys the button was set up with.
  const std::string& SceneName() const { return KeyPrefix(); }
};
