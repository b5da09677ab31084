// LevelMapRules: the level map's rules without a scene: how many map panels a level count needs,
// how a level button looks from the stored best score and unlock level, what a finished level
// stores, which level comes next, and the preference keys of a family.
#pragma once
#include <string>

namespace LevelMapRules {

// Panels of four buttons for `totalLevel` levels (rounded up; none for 0 or fewer).
int PanelCount(int totalLevel);

// What the button of level n shows.
struct ButtonState {
  bool Hidden = false;        // n lies beyond the last level
  bool Interactable = false;  // n is at most the unlock level
  bool ShowScore = false;
  bool Finished = false;  // best equals the question count: the finished picture and outline
  std::string LevelText;  // "第n关"
  std::string ScoreText;  // "best/questions"
};
ButtonState Button(int n, int totalLevel, int best, int unlockLevel, int questionCount);

// What a finished level leaves stored.
struct Stored {
  int Best = 0;
  int UnlockLevel = 1;
  bool BestChanged = false;
  bool UnlockChanged = false;
};
// The best only rises; the unlock level becomes at least level + 1 whatever the score.
Stored AfterGameOver(int storedBest, int storedUnlock, int level, int rightCount);

// The level after `level`; after the last one, level 1.
int NextLevel(int level, int totalLevel);

// Keys of a family: prefix + "_Score" + n and prefix + "_UnlockLevel".
std::string ScoreKey(const std::string& prefix, int level);
std::string UnlockKey(const std::string& prefix);

}  // namespace LevelMapRules
