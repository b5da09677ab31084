// LevelMapManager: the skeleton every levelled practice game shares: the map of numbered levels
// (panels of four buttons, the highest first), the game panel, and the results panel that stores
// the level's best score and unlocks the next level. A family is a thin policy over it: its key
// prefix, where its process-wide level number and start-at-once flag live (they survive the
// reload of the scene), whether the results panel names the level, and its full-score outline.
// The last manager created is Instance. Restart and next level reload the scene at the end of
// the frame; until then further presses of either are ignored.
#pragma once
#include <string>

#include "app/framework/tools/BehaviourSingleton.h"
#include "app/learning/LevelMap/LevelGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

class LevelMapPath;

class LevelMapManager : public BehaviourSingleton<LevelMapManager> {
 public:
  engine::Handle<LevelGame> GameManager;
  engine::Handle<LevelMapPath> PathItem;
  engine::Handle<engine::GameObject> PathParent;
  engine::Handle<engine::GameObject> MainPanel;
  engine::Handle<engine::GameObject> GamePanel;
  engine::Handle<engine::GameObject> OverPanel;
  engine::Handle<engine::Text> RightCountText;
  engine::Handle<engine::Text> WrongCountText;
  // The level title of the results panel, in families that have one.
  engine::Handle<engine::Text> LevelText;
  int TotalLevel = 32;
  int QuestionCount = 10;

  // First frame: the level kept from before a restart at once, else the map.
  void OnStart() override;
  virtual void InitMainPanel();
  virtual void StartGame();
  // The controller's report after the last question; counts only once per load.
  virtual void GameOver(int rightCount, int wrongCount);
  void BtnRestart(bool isRestart);
  void BtnNextLevel();
  void BackBtnOnClick();

  // The family's policy.
  virtual std::string KeyPrefix() const = 0;
  virtual int& LevelIndex() = 0;
  virtual bool& IsStart() = 0;
  virtual bool HasResultTitle() const { return false; }
  virtual engine::Color FullScoreOutline() const;

  std::string ScoreKey(int level) const;
  std::string UnlockKey() const;
  int StoredBest(int level) const;
  int StoredUnlockLevel() const;
  // How many reports GameOver took in this load (0 or 1).
  int GameOverCount() const { return _gameOverCount; }
  bool IsReloading() const { return _reloading; }

 protected:
  // The results panel's title and counts, before the panel is shown.
  virtual void ShowResults(int rightCount, int wrongCount);

 private:
  bool _reloading = false;
  int _gameOverCount = 0;
};
