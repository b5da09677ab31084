/*
 * Plain calculations on the values passed in, with no state of their own; the manager and the
 * buttons handle the preferences themselves.
 */
#include "app/learning/LevelMap/LevelMapRules.h"

#include "app/framework/tools/StringUtility.h"

namespace LevelMapRules {

int PanelCount(int totalLevel) {
  if (totalLevel <= 0) return 0;
  // Adding 3 rounds up: 32 levels give 8 panels, 33 give 9.
  return (totalLevel + 3) / 4;
}

ButtonState Button(int n, int totalLevel, int best, int unlockLevel, int questionCount) {
  ButtonState s;
  if (n > totalLevel) {
    s.Hidden = true;
    return s;
  }
  s.LevelText = UtilityTool::StringUtility::Format("第{0}关", n);
  s.ScoreText = UtilityTool::StringUtility::Format("{0}/{1}", best, questionCount);
  s.Finished = best == questionCount;
  s.Interactable = n <= unlockLevel;
  s.ShowScore = s.Interactable;
  return s;
}

Stored AfterGameOver(int storedBest, int storedUnlock, int level, int rightCount) {
  Stored s{storedBest, storedUnlock, false, false};
  if (storedBest < rightCount) {
    s.Best = rightCount;
    s.BestChanged = true;
  }
  // Finishing level 3 raises an unlock level of 3 to 4 but leaves 5 as it is.
  if (storedUnlock < level + 1) {
    s.UnlockLevel = level + 1;
    s.UnlockChanged = true;
  }
  return s;
}

int NextLevel(int level, int totalLevel) {
  int next = level + 1;
  // With 32 levels, 31 leads to 32 and 32 back to 1.
  return next > totalLevel ? 1 : next;
}

std::string ScoreKey(const std::string& prefix, int level) {
  return prefix + "_Score" + std::to_string(level);
}

std::string UnlockKey(const std::string& prefix) {
  return prefix + "_UnlockLevel";
}

}  // namespace LevelMapRules
